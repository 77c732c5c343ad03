// A serial port that records every operation in order, answers reads from queued replies, and fails
// the operations a test tells it to.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/serial_port.h"

namespace lumivane::testing {

class FakeSerialPort final : public platform::SerialPort {
 public:
  // Operations as "open /dev/ttyUSB0", "close", "mode mark", "mode space", "speed 250000",
  // "byte 80", "write 46", "drain", "read 513", "timeouts 60 0".
  enum class Op { Open, Mode, Speed, WriteByte, Write, Drain, Read };

  void Open(const std::string& path) override;
  void Close() override;
  bool IsOpen() const override { return open_; }
  bool SetLineMode(platform::NinthBit ninth) override;
  void SetSpeed(unsigned baud) override;
  void WriteByte(std::uint8_t value) override;
  void Write(std::span<const std::uint8_t> bytes) override;
  void Drain() override;
  std::size_t Read(std::span<std::uint8_t> buffer) override;
  void SetReadTimeouts(std::chrono::milliseconds total, std::chrono::milliseconds between) override;

  // The operations since the last call, and every byte written by Write since the last call.
  std::vector<std::string> TakeOps();
  std::vector<std::vector<std::uint8_t>> TakeWrites();
  const std::vector<std::string>& Ops() const { return ops_; }

  // The next Read returns these bytes (a Read with none queued returns 0 bytes).
  void QueueReply(std::vector<std::uint8_t> bytes) { replies_.push_back(std::move(bytes)); }
  // A port that loses the ninth bit as a pseudo-terminal does: SetLineMode returns false.
  void LoseNinthBit() { holds_ninth_bit_ = false; }
  // The next call of `op` throws SerialPortError with this text (once).
  void FailNext(Op op, std::string reason) { failures_[op] = std::move(reason); }

 private:
  void MaybeFail(Op op);

  bool open_ = false;
  bool holds_ninth_bit_ = true;
  std::vector<std::string> ops_;
  std::vector<std::vector<std::uint8_t>> writes_;
  std::deque<std::vector<std::uint8_t>> replies_;
  std::map<Op, std::string> failures_;
};

}  // namespace lumivane::testing
