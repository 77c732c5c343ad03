#include "headless/script_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <system_error>

#include "platform/unique_fd.h"

namespace lumivane::headless {

namespace {
std::string SystemReason(int error) { return std::generic_category().message(error); }
}  // namespace

bool ReadScriptFile(const std::filesystem::path& path, std::string& text, std::string& reason) {
  // Non-blocking, so that a FIFO given as the script is refused instead of holding the start for good;
  // the checks then look at the descriptor that is read, not at whatever the name points to later.
  const platform::UniqueFd file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (!file.IsValid()) {
    reason = SystemReason(errno);
    return false;
  }
  struct stat status {};
  if (::fstat(file.Get(), &status) != 0) {
    reason = SystemReason(errno);
    return false;
  }
  if (S_ISDIR(status.st_mode)) {
    reason = SystemReason(EISDIR);
    return false;
  }
  if (!S_ISREG(status.st_mode)) {
    reason = "not a regular file";
    return false;
  }
  text.clear();
  std::array<char, 4096> buffer{};
  while (true) {
    const ssize_t got = ::read(file.Get(), buffer.data(), buffer.size());
    if (got == 0) return true;
    if (got < 0) {
      if (errno == EINTR) continue;
      reason = SystemReason(errno);
      return false;
    }
    text.append(buffer.data(), static_cast<std::size_t>(got));
  }
}

}  // namespace lumivane::headless
