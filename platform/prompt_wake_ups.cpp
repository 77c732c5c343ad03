#include "platform/prompt_wake_ups.h"

#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdint>

namespace platform {

namespace {

// The kernel's struct sched_attr, its first version (48 bytes): enough to set a normal thread's turn.
struct SchedAttr {
  std::uint32_t size;
  std::uint32_t sched_policy;
  std::uint64_t sched_flags;
  std::int32_t sched_nice;
  std::uint32_t sched_priority;
  std::uint64_t sched_runtime;  // for a normal thread: the length of its turn
  std::uint64_t sched_deadline;
  std::uint64_t sched_period;
};
static_assert(sizeof(SchedAttr) == 48);

std::optional<SchedAttr> OwnAttributes() {
  SchedAttr attr{};
  if (::syscall(SYS_sched_getattr, 0, &attr, sizeof attr, 0) != 0) return std::nullopt;
  return attr;
}

}  // namespace

bool AskForPromptWakeUps(std::chrono::microseconds slice) {
  std::optional<SchedAttr> attr = OwnAttributes();
  // Only a normal thread: a real-time one is run promptly already, and a batch or idle one asked not to be.
  if (!attr || attr->sched_policy != SCHED_OTHER) return false;
  attr->size = sizeof(SchedAttr);
  constexpr std::uint64_t kResetOnFork = 0x01;  // kept as it was; the others need a longer attribute
  attr->sched_flags &= kResetOnFork;
  attr->sched_runtime = static_cast<std::uint64_t>(std::chrono::nanoseconds(slice).count());
  return ::syscall(SYS_sched_setattr, 0, &*attr, 0) == 0;
}

std::optional<std::chrono::nanoseconds> OwnTimeSlice() {
  const std::optional<SchedAttr> attr = OwnAttributes();
  if (!attr) return std::nullopt;
  return std::chrono::nanoseconds(static_cast<std::int64_t>(attr->sched_runtime));
}

}  // namespace platform
