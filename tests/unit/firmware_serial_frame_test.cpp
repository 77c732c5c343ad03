// The serial link's command frame and the reply read back.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "firmware/hex_text.h"
#include "firmware/serial_frame.h"

namespace {

using namespace lumivane::firmware;
using Frame = std::array<std::uint8_t, 46>;

// Checks the 46-byte command frame byte for byte, then the fields parsed back from a reply. The
// expected frames all start from the write frame below. The last two bytes hold the sum of the 44
// before them, so each changed byte moves the checksum too. Replies come from one template whose
// command class and length vary, which lets the parser's limits be probed one byte at a time.
const SerialSettings kExample{{2, 168, 1, 168}, {255, 0, 0, 0}, {2, 0, 0, 1}, 0, 0};

// Write of 2.168.1.168 / 255.0.0.0 / 2.0.0.1, universe 0, static.
constexpr Frame kWriteFrame{0xCC, 0x01, 0x2C,  // start code, sub-start code, message length 44
                            0x66, 0x66, 0x00, 0x00, 0x00, 0x01,  // destination UID
                            0x88, 0x88, 0x00, 0x00, 0x00, 0x01,  // source UID
                            0x01, 0x01, 0x00, 0x00, 0x00,  // transaction, port, message count, sub-device
                            0x30, 0x86, 0x85, 0x14,        // SET, PID 0x8685, 20 bytes of parameter data
                            0x02, 0xA8, 0x01, 0xA8,        // IP address
                            0xFF, 0x00, 0x00, 0x00,        // mask
                            0x02, 0x00, 0x00, 0x01,        // gateway
                            0x00, 0x00,                    // universe
                            0x00, 0x00,                    // static address, no factory reset
                            0x00, 0x00, 0x00, 0x00,        // reserved
                            0x06, 0x7D};                   // checksum

TEST(SerialFrame, TheWorkedWriteFrame) {
  EXPECT_EQ(SerialFrameBytes(SerialCommandKind::Write, kExample), kWriteFrame);
}

// The universe goes out high byte first: 300 is 0x012C. From 0x067D the sum loses 0x10 for the
// command class and gains 0x01 and 0x2C, giving 0x069A.
TEST(SerialFrame, AReadOfUniverse300IsAGetWithItsChecksum) {
  SerialSettings settings = kExample;
  settings.universe = 300;
  Frame expected = kWriteFrame;
  expected[20] = 0x20;
  expected[36] = 0x01;
  expected[37] = 0x2C;
  expected[44] = 0x06;
  expected[45] = 0x9A;
  EXPECT_EQ(SerialFrameBytes(SerialCommandKind::Read, settings), expected);
}

// Still command class 0x30; the flag's 0xFF lifts the sum from 0x067D to 0x077C.
TEST(SerialFrame, AFactoryResetIsASetWithTheFlag) {
  Frame expected = kWriteFrame;
  expected[39] = 0xFF;
  expected[44] = 0x07;
  expected[45] = 0x7C;
  EXPECT_EQ(SerialFrameBytes(SerialCommandKind::FactoryReset, kExample), expected);
}

// Returns exactly size bytes: a zero break byte, then the frame moved up by one, so the command
// class lands at index 21. A small size cuts off the tail; 48 leaves one zero after the frame.
std::vector<std::uint8_t> Reply(std::uint8_t command_class, std::size_t size) {
  std::vector<std::uint8_t> read(size, 0x00);
  const std::vector<std::uint8_t> frame{
      0xCC, 0x01, 0x2C, 0x88, 0x88,          0x00, 0x00, 0x00, 0x01, 0x66, 0x66, 0x00, 0x00, 0x00, 0x01, 0x01,
      0x01, 0x00, 0x00, 0x00, command_class, 0x86, 0x85, 0x14, 0x0A, 0x00, 0x00, 0x07, 0xFF, 0xFF, 0x00, 0x00,
      0x0A, 0x00, 0x00, 0x01, 0x01,          0x2C, 0x01, 0x00, 0x01, 0x02, 0x03, 0x04, 0x02, 0x9B};
  // Written as i + 1 < size because size - 1 would wrap round for a size of 0.
  for (std::size_t i = 0; i < frame.size() && i + 1 < size; ++i) read[i + 1] = frame[i];
  return read;
}

TEST(SerialReply, AGetResponseAfterTheBreakByteGivesEveryField) {
  const auto reply = ParseSerialReply(Reply(0x21, 48));
  ASSERT_TRUE(reply.has_value());
  EXPECT_EQ(reply->command_class, 0x21);
  EXPECT_EQ(reply->parameter_id, 0x8685);
  EXPECT_EQ(DottedText(reply->settings.ip), "10.0.0.7");
  EXPECT_EQ(DottedText(reply->settings.mask), "255.255.0.0");
  EXPECT_EQ(DottedText(reply->settings.gateway), "10.0.0.1");
  EXPECT_EQ(reply->settings.universe, 300);
  EXPECT_EQ(reply->settings.address_mode, 1);
  EXPECT_EQ(reply->version, (std::array<std::uint8_t, 4>{1, 2, 3, 4}));
}

// The version ends at index 44, so 45 bytes suffice and the checksum after it need not have
// arrived. 0x20, the class a read command itself carries, is not taken for a reply.
TEST(SerialReply, UsedOnlyWithEveryFieldPresentAndAResponseCommandClass) {
  EXPECT_TRUE(ParseSerialReply(Reply(0x31, 45)).has_value());
  EXPECT_FALSE(ParseSerialReply(Reply(0x21, 44)).has_value());  // the version's last byte missing
  EXPECT_FALSE(ParseSerialReply(Reply(0x11, 48)).has_value());
  EXPECT_FALSE(ParseSerialReply(Reply(0x20, 48)).has_value());
  EXPECT_FALSE(ParseSerialReply({}).has_value());
}

TEST(HexDump, EachByteTwoUpperCaseDigitsAndABlank) {
  EXPECT_EQ(HexDump(std::vector<std::uint8_t>{0x0A, 0xFF, 0x00}), "0A FF 00 ");
  EXPECT_EQ(HexDump({}), "");
}

}  // namespace
