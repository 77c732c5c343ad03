// The termios2 serial port on a pseudo-terminal: the speed read back, the bytes both ways, the read that
// gathers a reply arriving in pieces until its deadline, and what is not a serial port. A pseudo-terminal
// carries no parity (its driver clears PARENB): the port sees the ninth bit lost and says so, and goes on.
#include <asm/termbits.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "platform/serial_port.h"
#include "platform/unique_fd.h"

namespace platform {
namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;

class PseudoTerminal : public ::testing::Test {
 protected:
  void SetUp() override {
    master_.Reset(::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC));
    ASSERT_TRUE(master_.IsValid());
    ASSERT_EQ(::grantpt(master_.Get()), 0);
    ASSERT_EQ(::unlockpt(master_.Get()), 0);
    path_ = ::ptsname(master_.Get());
  }

  // What the port wrote, as the device end of the line receives it.
  Bytes ReadAtDevice(std::size_t n) {
    Bytes got;
    while (got.size() < n) {
      pollfd ready{master_.Get(), POLLIN, 0};
      if (::poll(&ready, 1, 5000) <= 0) break;
      std::array<std::uint8_t, 512> buffer{};
      const ssize_t r = ::read(master_.Get(), buffer.data(), buffer.size());
      if (r <= 0) break;
      got.insert(got.end(), buffer.begin(), buffer.begin() + r);
    }
    return got;
  }
  void WriteAtDevice(const Bytes& bytes) {
    ASSERT_EQ(::write(master_.Get(), bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }

  UniqueFd master_;
  std::string path_;
  TermiosSerialPort port_;
};

TEST(LineSettings, HoldTheNinthBitOnlyWithStuckParityAtTheLevelAsked) {
  struct Case {
    unsigned cflag;
    bool mark, space;
  };
  const std::vector<Case> cases = {
      {CS8 | PARENB | CMSPAR | PARODD, true, false},  // stuck at 1
      {CS8 | PARENB | CMSPAR, false, true},           // stuck at 0
      {CS8, false, false},                            // no parity: what a pseudo-terminal keeps
      {CS8 | PARENB | PARODD, false, false},          // odd parity: the ninth bit follows the data
      {CS8 | PARENB, false, false},                   // even parity
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LineSettingsHoldNinthBit(c.cflag, NinthBit::Mark), c.mark) << std::oct << c.cflag;
    EXPECT_EQ(LineSettingsHoldNinthBit(c.cflag, NinthBit::Space), c.space) << std::oct << c.cflag;
  }
}

TEST_F(PseudoTerminal, LosesTheNinthBitAndSaysSoWithoutFailing) {
  port_.Open(path_);
  EXPECT_FALSE(port_.SetLineMode(NinthBit::Mark));
  EXPECT_FALSE(port_.SetLineMode(NinthBit::Space));
  port_.WriteByte(0x55);
  EXPECT_EQ(ReadAtDevice(1), Bytes{0x55});
}

TEST_F(PseudoTerminal, TheSpeedsOfTheLinkAreSetAndReadBack) {
  port_.Open(path_);
  port_.SetLineMode(NinthBit::Mark);
  for (const unsigned baud : {250'000u, 57'600u, 250'000u}) {
    port_.SetSpeed(baud);
    EXPECT_EQ(port_.ReportedSpeed(), baud);
  }
  port_.SetLineMode(NinthBit::Space);
  EXPECT_EQ(port_.ReportedSpeed(), 250'000u);
}

TEST_F(PseudoTerminal, BytesGoOutRawAndAReplyInPiecesIsGatheredUntilTheDeadline) {
  port_.Open(path_);
  port_.SetLineMode(NinthBit::Mark);
  port_.SetSpeed(57'600);
  port_.WriteByte(0x80);
  port_.Drain();
  port_.SetSpeed(250'000);
  // Bytes a terminal would translate or take as control characters, unchanged.
  const Bytes frame = {0xCC, 0x01, 0x0A, 0x0D, 0x03, 0x11, 0x13, 0x7F, 0xFF, 0x00};
  port_.Write(frame);
  EXPECT_EQ(ReadAtDevice(1 + frame.size()),
            (Bytes{0x80, 0xCC, 0x01, 0x0A, 0x0D, 0x03, 0x11, 0x13, 0x7F, 0xFF, 0x00}));

  port_.SetReadTimeouts(std::chrono::milliseconds(400), std::chrono::milliseconds(0));
  std::thread device([this] {
    WriteAtDevice({0x00, 0xCC, 0x01});
    std::this_thread::sleep_for(30ms);
    WriteAtDevice({0x2C, 0x88, 0x88});
  });
  std::array<std::uint8_t, 513> reply{};
  const std::size_t n = port_.Read(reply);
  device.join();
  EXPECT_EQ(Bytes(reply.begin(), reply.begin() + static_cast<std::ptrdiff_t>(n)),
            (Bytes{0x00, 0xCC, 0x01, 0x2C, 0x88, 0x88}));
}

TEST_F(PseudoTerminal, AWriteDiscardsInputNoOneReadSoTheNextReadIsTheAnswer) {
  port_.Open(path_);
  WriteAtDevice({0x01, 0x02, 0x03});
  std::this_thread::sleep_for(50ms);  // the stale bytes are in the input queue
  port_.Write(Bytes{0x55});
  ReadAtDevice(1);
  port_.SetReadTimeouts(std::chrono::milliseconds(60), std::chrono::milliseconds(0));
  std::array<std::uint8_t, 16> buffer{};
  EXPECT_EQ(port_.Read(buffer), 0u);
}

TEST_F(PseudoTerminal, WhatIsNotASerialPortIsReportedByPath) {
  try {
    port_.Open("/dev/null");
    FAIL() << "opened /dev/null as a serial port";
  } catch (const SerialPortError& error) {
    EXPECT_EQ(std::string(error.what()).rfind("/dev/null: not a serial port", 0), 0u) << error.what();
  }
  EXPECT_FALSE(port_.IsOpen());
  EXPECT_THROW(port_.Open("/nonexistent/ttyUSB9"), SerialPortError);
  EXPECT_THROW(port_.Write(Bytes{1}), SerialPortError);
}

TEST_F(PseudoTerminal, ADeviceEndThatGoesAwayFailsTheRead) {
  port_.Open(path_);
  master_.Reset();
  port_.SetReadTimeouts(std::chrono::milliseconds(200), std::chrono::milliseconds(0));
  std::array<std::uint8_t, 16> buffer{};
  EXPECT_THROW(port_.Read(buffer), SerialPortError);
}

}  // namespace
}  // namespace platform
