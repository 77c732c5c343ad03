// One serial port as the serial link drives it: the operations it needs, and the Linux one on termios2.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>

#include "platform/unique_fd.h"

namespace platform {

// A failure of the port, with the device's path and the system's reason in what().
class SerialPortError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The ninth bit of every character: held at 1 (the DMX512 frame, 8 data bits and in effect two stop
// bits) or at 0.
enum class NinthBit { Mark, Space };

// Whether line settings as read back (termios c_cflag) hold the ninth bit as asked: parity on, stuck
// (CMSPAR), at 1 for mark and at 0 for space.
bool LineSettingsHoldNinthBit(unsigned cflag, NinthBit ninth);

class SerialPort {
 public:
  virtual ~SerialPort() = default;
  // Every operation but Close and IsOpen throws SerialPortError on failure; the port stays open then
  // until Close.
  virtual void Open(const std::string& path) = 0;
  virtual void Close() = 0;
  virtual bool IsOpen() const = 0;
  // 8 data bits, the ninth bit, one stop bit; raw bytes both ways. The settings are read back, as the
  // speed is: a port that does not hold the ninth bit throws, except a pseudo-terminal, which carries no
  // parity at all: there the ninth bit is lost, the call returns false and the port goes on.
  virtual bool SetLineMode(NinthBit ninth) = 0;
  // Sets the speed in baud and reads it back: a port that cannot reach it is an error.
  virtual void SetSpeed(unsigned baud) = 0;
  virtual void WriteByte(std::uint8_t value) = 0;
  // Discards unread input first, so that what a later Read returns answers these bytes.
  virtual void Write(std::span<const std::uint8_t> bytes) = 0;
  // Returns once every byte written has left the line.
  virtual void Drain() = 0;
  // Reads until the buffer is full or the total time-out has passed (or, with a time-out between bytes,
  // until that long without a byte once some came). Returns the number of bytes read.
  virtual std::size_t Read(std::span<std::uint8_t> buffer) = 0;
  virtual void SetReadTimeouts(std::chrono::milliseconds total, std::chrono::milliseconds between) = 0;
};

// A tty device through termios2: any speed (BOTHER), the ninth bit as mark or space parity (CMSPAR),
// no wait for carrier (O_NONBLOCK, CLOCAL), never the controlling terminal (O_NOCTTY). Breaks and
// parity errors are not marked or checked, so a reply's leading break arrives as a 0 byte.
class TermiosSerialPort final : public SerialPort {
 public:
  void Open(const std::string& path) override;
  void Close() override;
  bool IsOpen() const override { return fd_.IsValid(); }
  bool SetLineMode(NinthBit ninth) override;
  void SetSpeed(unsigned baud) override;
  void WriteByte(std::uint8_t value) override;
  void Write(std::span<const std::uint8_t> bytes) override;
  void Drain() override;
  std::size_t Read(std::span<std::uint8_t> buffer) override;
  void SetReadTimeouts(std::chrono::milliseconds total, std::chrono::milliseconds between) override;

  // The speed the port reported after the last SetSpeed.
  unsigned ReportedSpeed() const { return reported_speed_; }

 private:
  [[noreturn]] void Fail(const std::string& what) const;
  void RequireOpen() const;
  void WriteAll(std::span<const std::uint8_t> bytes);

  UniqueFd fd_;
  std::string path_;
  std::chrono::milliseconds total_timeout_{0};
  std::chrono::milliseconds between_timeout_{0};
  unsigned reported_speed_ = 0;
};

}  // namespace platform
