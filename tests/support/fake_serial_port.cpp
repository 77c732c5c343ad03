/*
 * Answers a serial port's calls from memory and keeps a text record of them. Operations that can
 * fail are recorded first and then checked for a planned failure, so a call that throws still
 * appears in the list but has no further effect. Reads use up queued replies, and blocks given to
 * Write are also kept as bytes until a test takes them.
 */
#include "tests/support/fake_serial_port.h"

#include <algorithm>
#include <utility>

#include "firmware/hex_text.h"

namespace lumivane::testing {

void FakeSerialPort::MaybeFail(Op op) {
  const auto failure = failures_.find(op);
  if (failure == failures_.end()) return;
  // Moved out before the erase, which destroys the map's entry.
  const std::string reason = std::move(failure->second);
  failures_.erase(failure);
  throw platform::SerialPortError(reason);
}

void FakeSerialPort::Open(const std::string& path) {
  ops_.push_back("open " + path);
  MaybeFail(Op::Open);
  open_ = true;
}

void FakeSerialPort::Close() {
  ops_.push_back("close");
  open_ = false;
}

bool FakeSerialPort::SetLineMode(platform::NinthBit ninth) {
  ops_.push_back(ninth == platform::NinthBit::Mark ? "mode mark" : "mode space");
  MaybeFail(Op::Mode);
  return holds_ninth_bit_;
}

void FakeSerialPort::SetSpeed(unsigned baud) {
  ops_.push_back("speed " + std::to_string(baud));
  MaybeFail(Op::Speed);
}

void FakeSerialPort::WriteByte(std::uint8_t value) {
  ops_.push_back("byte " + firmware::HexByteText(value));
  MaybeFail(Op::WriteByte);
}

void FakeSerialPort::Write(std::span<const std::uint8_t> bytes) {
  ops_.push_back("write " + std::to_string(bytes.size()));
  MaybeFail(Op::Write);
  // Reached only when no failure was planned, so a failed block is in the operations but not here.
  writes_.emplace_back(bytes.begin(), bytes.end());
}

void FakeSerialPort::Drain() {
  ops_.push_back("drain");
  MaybeFail(Op::Drain);
}

// One call uses up one whole reply: with 10 bytes queued and a buffer of 4, it returns 4 and drops
// the other 6.
std::size_t FakeSerialPort::Read(std::span<std::uint8_t> buffer) {
  ops_.push_back("read " + std::to_string(buffer.size()));
  MaybeFail(Op::Read);
  if (replies_.empty()) return 0;
  const std::vector<std::uint8_t> reply = std::move(replies_.front());
  replies_.pop_front();
  const std::size_t n = std::min(reply.size(), buffer.size());
  std::copy_n(reply.begin(), n, buffer.begin());
  return n;
}

void FakeSerialPort::SetReadTimeouts(std::chrono::milliseconds total, std::chrono::milliseconds between) {
  ops_.push_back("timeouts " + std::to_string(total.count()) + " " + std::to_string(between.count()));
}

std::vector<std::string> FakeSerialPort::TakeOps() { return std::exchange(ops_, {}); }

std::vector<std::vector<std::uint8_t>> FakeSerialPort::TakeWrites() { return std::exchange(writes_, {}); }

}  // namespace lumivane::testing
