/*
 * Runs a simulated serial device behind a pseudo-terminal until a stop signal comes. Both ends are
 * opened here: the loop reads and writes the master end, and the open device end only keeps the
 * line up. Bytes read go to SerialDevice::Feed, and one second of silence after them goes to
 * SerialDevice::Quiet. Either call hands back lines to print and perhaps a reply to write.
 */
#include "nodesim/serial_pty.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/signalfd.h>
#include <termios.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>

#include "nodesim/serial_device.h"

namespace nodesim {

namespace {

// Blocks of an upgrade come every 40 ms; a line quiet for this long has lost the rest.
constexpr int kQuietMs = 1000;
constexpr std::array<std::uint8_t, 4> kFirmwareVersion{1, 0, 3, 5};

// Flushed at once, because a stream that goes to a pipe or a file would otherwise hold the ready
// line back in its buffer.
void PrintLine(std::FILE* out, const std::string& text) {
  std::fprintf(out, "%s\n", text.c_str());
  std::fflush(out);
}

// The master end is non-blocking, so a write may take only part of the bytes or fail with EAGAIN.
// The span shrinks by what was taken, and a full line is waited for in steps of 100 ms. EINTR just
// tries again; any other failure returns false and leaves errno for the caller's message.
bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n > 0) {
      bytes = bytes.subspan(static_cast<std::size_t>(n));
    } else if (n < 0 && errno == EAGAIN) {
      pollfd ready{fd, POLLOUT, 0};
      ::poll(&ready, 1, 100);
    } else if (!(n < 0 && errno == EINTR)) {
      return false;
    }
  }
  return true;
}

}  // namespace

int RunSerialDevice(UniqueFd stop_signals, std::FILE* out) {
  UniqueFd master(::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
  if (!master.Valid() || ::grantpt(master.Get()) != 0 || ::unlockpt(master.Get()) != 0) {
    std::fprintf(stderr, "lumivane-nodesim: no pseudo-terminal: %s\n", std::strerror(errno));
    return 1;
  }
  const char* name = ::ptsname(master.Get());
  if (name == nullptr) {
    std::fprintf(stderr, "lumivane-nodesim: no pseudo-terminal name: %s\n", std::strerror(errno));
    return 1;
  }
  // Copied because ptsname returns storage that a later call may overwrite.
  const std::string path = name;
  // Holding the device end open ourselves keeps the line up while the tool closes and reopens it;
  // otherwise every read here would fail with EIO in between.
  UniqueFd device_end(::open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC));
  termios raw{};
  if (!device_end.Valid() || ::tcgetattr(device_end.Get(), &raw) != 0) {
    std::fprintf(stderr, "lumivane-nodesim: cannot open %s: %s\n", path.c_str(), std::strerror(errno));
    return 1;
  }
  // Raw until the tool sets the line up: nothing echoed back, no byte translated.
  ::cfmakeraw(&raw);
  ::tcsetattr(device_end.Get(), TCSANOW, &raw);

  SerialDevice device(DeviceSettings{}, kFirmwareVersion);
  PrintLine(out, "ready: serial device " + path + ", " + SettingsText(device.Settings()));
  std::array<std::uint8_t, 4096> buffer{};
  // Starts true so that a line that has carried nothing yet is not reported as quiet. After bytes
  // at 0 s the wait runs out at 1 s and calls Quiet once; the one that runs out at 2 s is skipped.
  bool quiet_reported = true;
  for (;;) {
    std::array<pollfd, 2> fds{{{stop_signals.Get(), POLLIN, 0}, {master.Get(), POLLIN, 0}}};
    const int ready = ::poll(fds.data(), fds.size(), kQuietMs);
    // After EINTR the revents are still the zeros set above, so the pass falls through to the last
    // branch and polls again.
    if (ready < 0 && errno != EINTR) break;
    // Tested before the line is read, so steady traffic cannot put off a stop.
    if (fds[0].revents != 0) break;
    SerialReaction reaction;
    if (ready == 0) {
      if (quiet_reported) continue;
      reaction = device.Quiet();
      quiet_reported = true;
    } else if ((fds[1].revents & POLLIN) != 0) {
      const ssize_t n = ::read(master.Get(), buffer.data(), buffer.size());
      if (n <= 0) continue;
      reaction = device.Feed(std::span<const std::uint8_t>(buffer.data(), static_cast<std::size_t>(n)));
      quiet_reported = false;
    } else {
      continue;
    }
    for (const std::string& line : reaction.lines) PrintLine(out, "device: " + line);
    if (!reaction.reply.empty() && !WriteAll(master.Get(), reaction.reply)) {
      PrintLine(out, "device: the reply could not be written: " + std::string(std::strerror(errno)));
    }
  }
  PrintLine(out, "stopped");
  return 0;
}

}  // namespace nodesim
