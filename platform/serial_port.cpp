// termios2 comes from the kernel's headers, which cannot be mixed with the C library's <termios.h>:
// this file uses the ioctls alone.
#include "platform/serial_port.h"

#include <asm/termbits.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;

// How far a speed read back may lie from the one asked for: a UART's divisor rarely hits it exactly,
// and a receiver tolerates a few per cent.
constexpr unsigned kSpeedTolerancePercent = 2;
// Writes wait at most this long for room in the output buffer.
constexpr auto kWriteTimeout = std::chrono::seconds(2);
// Some USB adapters report their buffer drained while the last byte is still on the line.
constexpr auto kDrainMargin = std::chrono::milliseconds(1);

int RemainingMs(Clock::time_point deadline) {
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

}  // namespace

void TermiosSerialPort::Fail(const std::string& what) const {
  throw SerialPortError(path_ + ": " + what + ": " + std::strerror(errno));
}

void TermiosSerialPort::RequireOpen() const {
  if (!fd_.IsValid()) throw SerialPortError("the serial port is not open");
}

void TermiosSerialPort::Open(const std::string& path) {
  Close();
  path_ = path;
  UniqueFd fd(::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
  if (!fd.IsValid()) Fail("cannot open");
  termios2 settings{};
  if (::ioctl(fd.Get(), TCGETS2, &settings) != 0) Fail("not a serial port");
  settings.c_iflag = 0;  // no IGNBRK, BRKINT, PARMRK, INPCK, ISTRIP or translation
  settings.c_oflag = 0;
  settings.c_lflag = 0;
  settings.c_cflag = (settings.c_cflag & ~(CSIZE | CSTOPB | PARENB | PARODD | CMSPAR | CRTSCTS | CBAUD)) |
                     CS8 | CREAD | CLOCAL | BOTHER;
  settings.c_cc[VMIN] = 0;
  settings.c_cc[VTIME] = 0;
  if (::ioctl(fd.Get(), TCSETS2, &settings) != 0) Fail("cannot set raw mode");
  fd_ = std::move(fd);
}

void TermiosSerialPort::Close() { fd_.Reset(); }

bool LineSettingsHoldNinthBit(unsigned cflag, NinthBit ninth) {
  const unsigned wanted = PARENB | CMSPAR | (ninth == NinthBit::Mark ? PARODD : 0u);
  return (cflag & (PARENB | CMSPAR | PARODD)) == wanted;
}

namespace {

const char* ParityText(unsigned cflag) {
  if ((cflag & PARENB) == 0) return "no parity";
  if ((cflag & CMSPAR) == 0) return (cflag & PARODD) != 0 ? "odd parity" : "even parity";
  return (cflag & PARODD) != 0 ? "mark parity" : "space parity";
}

// The system's pseudo-terminal slaves: the Unix 98 ones (majors 136 to 143) and the old BSD ones (3).
bool IsPseudoTerminal(int fd) {
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISCHR(info.st_mode)) return false;
  const unsigned device_major = major(info.st_rdev);
  return (device_major >= 136 && device_major <= 143) || device_major == 3;
}

}  // namespace

bool TermiosSerialPort::SetLineMode(NinthBit ninth) {
  RequireOpen();
  termios2 settings{};
  if (::ioctl(fd_.Get(), TCGETS2, &settings) != 0) Fail("cannot read the line settings");
  settings.c_cflag &= ~(CSIZE | CSTOPB | PARODD);
  settings.c_cflag |= CS8 | PARENB | CMSPAR | CLOCAL | CREAD;
  if (ninth == NinthBit::Mark) settings.c_cflag |= PARODD;  // with CMSPAR: the parity bit is always 1
  if (::ioctl(fd_.Get(), TCSETS2, &settings) != 0) Fail("cannot set the line mode");
  termios2 now{};
  if (::ioctl(fd_.Get(), TCGETS2, &now) != 0) Fail("cannot read the line mode back");
  if (LineSettingsHoldNinthBit(now.c_cflag, ninth)) return true;
  // A pseudo-terminal's driver clears PARENB whatever is asked: simulators and tests run there.
  if (IsPseudoTerminal(fd_.Get())) return false;
  throw SerialPortError(path_ + ": cannot hold the ninth bit at " + (ninth == NinthBit::Mark ? "1" : "0") +
                        " (" + (ninth == NinthBit::Mark ? "mark" : "space") + " parity): the port reports " +
                        ParityText(now.c_cflag));
}

void TermiosSerialPort::SetSpeed(unsigned baud) {
  RequireOpen();
  termios2 settings{};
  if (::ioctl(fd_.Get(), TCGETS2, &settings) != 0) Fail("cannot read the line settings");
  settings.c_cflag = (settings.c_cflag & ~(CBAUD | (CBAUD << IBSHIFT))) | BOTHER | (BOTHER << IBSHIFT);
  settings.c_ispeed = baud;
  settings.c_ospeed = baud;
  if (::ioctl(fd_.Get(), TCSETS2, &settings) != 0) Fail("cannot set " + std::to_string(baud) + " baud");
  termios2 now{};
  if (::ioctl(fd_.Get(), TCGETS2, &now) != 0) Fail("cannot read the speed back");
  reported_speed_ = now.c_ospeed;
  const unsigned difference = now.c_ospeed > baud ? now.c_ospeed - baud : baud - now.c_ospeed;
  if (difference * 100 > baud * kSpeedTolerancePercent) {
    throw SerialPortError(path_ + ": cannot run at " + std::to_string(baud) + " baud (the port reports " +
                          std::to_string(now.c_ospeed) + ")");
  }
}

void TermiosSerialPort::WriteAll(std::span<const std::uint8_t> bytes) {
  const auto deadline = Clock::now() + kWriteTimeout;
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd_.Get(), bytes.data(), bytes.size());
    if (n > 0) {
      bytes = bytes.subspan(static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN) Fail("cannot write");
    pollfd ready{fd_.Get(), POLLOUT, 0};
    const int waited = ::poll(&ready, 1, RemainingMs(deadline));
    if (waited < 0 && errno != EINTR) Fail("cannot write");
    if (waited == 0) {
      errno = ETIMEDOUT;
      Fail("cannot write");
    }
  }
}

void TermiosSerialPort::WriteByte(std::uint8_t value) {
  RequireOpen();
  WriteAll(std::span<const std::uint8_t>(&value, 1));
}

void TermiosSerialPort::Write(std::span<const std::uint8_t> bytes) {
  RequireOpen();
  if (::ioctl(fd_.Get(), TCFLSH, TCIFLUSH) != 0) Fail("cannot discard the input");
  WriteAll(bytes);
}

void TermiosSerialPort::Drain() {
  RequireOpen();
  // TCSBRK with a non-zero argument is tcdrain.
  while (::ioctl(fd_.Get(), TCSBRK, 1) != 0) {
    if (errno != EINTR) Fail("cannot drain");
  }
  std::this_thread::sleep_for(kDrainMargin);
}

std::size_t TermiosSerialPort::Read(std::span<std::uint8_t> buffer) {
  RequireOpen();
  const auto total_deadline = Clock::now() + total_timeout_;
  std::size_t got = 0;
  while (got < buffer.size()) {
    auto deadline = total_deadline;
    if (got > 0 && between_timeout_.count() > 0)
      deadline = std::min(deadline, Clock::now() + between_timeout_);
    pollfd ready{fd_.Get(), POLLIN, 0};
    const int waited = ::poll(&ready, 1, RemainingMs(deadline));
    if (waited < 0) {
      if (errno == EINTR) continue;
      Fail("cannot read");
    }
    if (waited == 0) break;
    const ssize_t n = ::read(fd_.Get(), buffer.data() + got, buffer.size() - got);
    if (n > 0) {
      got += static_cast<std::size_t>(n);
    } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
      if (n == 0) errno = EIO;
      Fail("cannot read");
    }
  }
  return got;
}

void TermiosSerialPort::SetReadTimeouts(std::chrono::milliseconds total, std::chrono::milliseconds between) {
  total_timeout_ = total;
  between_timeout_ = between;
}

}  // namespace platform
