// ArtRdm packed from a request's fields and read back from a reply's bytes.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "rdm/art_rdm.h"

namespace {

using namespace lumivane::rdm;
using Bytes = std::vector<std::uint8_t>;

// clang-format off
// GET DEVICE_INFO to 1234:56789ABC on Port-Address 0x0123, transaction 0: the 49 bytes up to the
// checksum.
const Bytes kGetDeviceInfo = {
    'A', 'r', 't', '-', 'N', 'e', 't', 0,           // 0 ID
    0x00, 0x83,                                     // 8 OpCode 0x8300, low byte first
    0x00, 0x0E,                                     // 10 ProtVerHi, ProtVerLo 14
    0x01,                                           // 12 RdmVer
    0, 0, 0, 0, 0, 0, 0, 0,                         // 13 Filler2, Spare1..7
    0x01,                                           // 21 Net
    0x00,                                           // 22 Command: ArProcess
    0x23,                                           // 23 Address (Sub-Net 2, Universe 3)
    0x01,                                           // 24 sub-start code
    0x18,                                           // 25 message length 24
    0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC,             // 26 destination UID
    0x88, 0x88, 0x00, 0x00, 0x00, 0x01,             // 32 source UID: the controller
    0x00,                                           // 38 transaction
    0x01,                                           // 39 port ID
    0x00,                                           // 40 message count
    0x00, 0x00,                                     // 41 sub-device
    0x20,                                           // 43 GET_COMMAND
    0x00, 0x60,                                     // 44 DEVICE_INFO
    0x00,                                           // 46 PDL
    0x04, 0xE1,                                     // 47 checksum: 0xCC + the 23 bytes above = 0x04E1
};

// SET DMX_START_ADDRESS 17 to the same device, transaction 5: 51 bytes.
const Bytes kSetStartAddress17 = {
    'A', 'r', 't', '-', 'N', 'e', 't', 0,           // 0 ID
    0x00, 0x83,                                     // 8 OpCode 0x8300
    0x00, 0x0E,                                     // 10 ProtVer 14
    0x01,                                           // 12 RdmVer
    0, 0, 0, 0, 0, 0, 0, 0,                         // 13 Filler2, Spare1..7
    0x01, 0x00, 0x23,                               // 21 Net, Command, Address
    0x01, 0x1A,                                     // 24 sub-start code, message length 26
    0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC,             // 26 destination UID
    0x88, 0x88, 0x00, 0x00, 0x00, 0x01,             // 32 source UID
    0x05, 0x01, 0x00, 0x00, 0x00,                   // 38 transaction 5, port ID, message count, sub-device
    0x30, 0x00, 0xF0, 0x02,                         // 43 SET_COMMAND, DMX_START_ADDRESS, PDL 2
    0x00, 0x11,                                     // 47 address 17
    0x05, 0x9B,                                     // 49 checksum
};

// GET_COMMAND_RESPONSE DEVICE_LABEL "Dim" from 0D0A:00000123, transaction 7, ACK: 52 bytes.
const Bytes kLabelReply = {
    'A', 'r', 't', '-', 'N', 'e', 't', 0,           // 0 ID
    0x00, 0x83,                                     // 8 OpCode 0x8300
    0x00, 0x0E,                                     // 10 ProtVer 14
    0x01,                                           // 12 RdmVer
    0, 0, 0, 0, 0, 0, 0, 0,                         // 13 Filler2, Spare1..7
    0x81, 0x00, 0x45,                               // 21 Net 1 (top bit set), Command, Address 0x45
    0x01, 0x1B,                                     // 24 sub-start code, message length 27
    0x88, 0x88, 0x00, 0x00, 0x00, 0x01,             // 26 destination UID: the controller
    0x0D, 0x0A, 0x00, 0x00, 0x01, 0x23,             // 32 source UID
    0x07, 0x00, 0x02, 0x00, 0x04,                   // 38 transaction 7, ACK, message count 2, sub-device 4
    0x21, 0x00, 0x82, 0x03,                         // 43 GET_COMMAND_RESPONSE, DEVICE_LABEL, PDL 3
    'D', 'i', 'm',                                  // 47 parameter data
    0x04, 0x01,                                     // 50 checksum: 0xCC + bytes 24..49 = 0x0401
};
// clang-format on

ArtRdmRequest DeviceRequest(CommandClass command_class, std::uint16_t pid, std::span<const std::uint8_t> data,
                            std::uint8_t transaction) {
  ArtRdmRequest r;
  r.destination_uid = 0x123456789ABC;
  r.command_class = command_class;
  r.pid = pid;
  r.data = data;
  r.transaction = transaction;
  r.port_address = 0x0123;
  return r;
}

Bytes Packed(const ArtRdmRequest& request, ArtRdmLength length, std::size_t buffer_bytes = 530) {
  Bytes out(buffer_bytes, 0xEE);  // what an earlier packet left
  const std::size_t n = PackArtRdm(request, length, out);
  out.resize(n);
  return out;
}

TEST(PackArtRdm, ExactFormEndsAtTheChecksum) {
  EXPECT_EQ(Packed(DeviceRequest(CommandClass::Get, 0x0060, {}, 0), ArtRdmLength::Exact), kGetDeviceInfo);
  const std::array<std::uint8_t, 2> address{0x00, 0x11};
  EXPECT_EQ(Packed(DeviceRequest(CommandClass::Set, 0x00F0, address, 5), ArtRdmLength::Exact),
            kSetStartAddress17);
}

TEST(PackArtRdm, PaddedFormIs304BytesWithZerosAfterTheChecksumAndLeavesTheRestOfTheBuffer) {
  Bytes out(530, 0xEE);
  ASSERT_EQ(PackArtRdm(DeviceRequest(CommandClass::Get, 0x0060, {}, 0), ArtRdmLength::Padded, out), 304u);
  Bytes expected = kGetDeviceInfo;
  expected.resize(304, 0x00);
  expected.resize(530, 0xEE);
  EXPECT_EQ(out, expected);
}

TEST(PackArtRdm, RefusesDataLongerThanE120AllowsAndABufferTooSmall) {
  const Bytes longest(231, 0x41);
  EXPECT_EQ(Packed(DeviceRequest(CommandClass::Set, 0x0082, longest, 0), ArtRdmLength::Exact).size(), 280u);
  EXPECT_EQ(Packed(DeviceRequest(CommandClass::Set, 0x0082, longest, 0), ArtRdmLength::Padded).size(), 304u);
  const Bytes too_long(232, 0x41);
  Bytes out(530, 0xEE);
  EXPECT_EQ(PackArtRdm(DeviceRequest(CommandClass::Set, 0x0082, too_long, 0), ArtRdmLength::Exact, out), 0u);
  EXPECT_EQ(out, Bytes(530, 0xEE));
  Bytes small(48, 0xEE);
  EXPECT_EQ(PackArtRdm(DeviceRequest(CommandClass::Get, 0x0060, {}, 0), ArtRdmLength::Exact, small), 0u);
  EXPECT_EQ(small, Bytes(48, 0xEE));
}

TEST(ParseArtRdm, ReadsEveryFieldOfAReply) {
  const ArtRdmReply r = ParseArtRdm(kLabelReply);
  EXPECT_EQ(r.length, 52u);
  EXPECT_EQ(r.port_address, 0x0145);
  EXPECT_EQ(r.message_length, 27);
  EXPECT_EQ(r.destination_uid, 0x888800000001u);
  EXPECT_EQ(r.source_uid, 0x0D0A00000123u);
  EXPECT_EQ(r.transaction, 7);
  EXPECT_EQ(r.response_type, 0x00);
  EXPECT_EQ(r.message_count, 2);
  EXPECT_EQ(r.sub_device, 4);
  EXPECT_EQ(r.command_class, 0x21);
  EXPECT_EQ(r.pid, 0x0082);
  EXPECT_EQ(r.pdl, 3);
  EXPECT_TRUE(r.data_held);
  EXPECT_EQ(Bytes(r.data.begin(), r.data.end()), (Bytes{'D', 'i', 'm'}));
  EXPECT_EQ(r.checksum, 0x0401);
  EXPECT_TRUE(r.checksum_valid);
  EXPECT_TRUE(r.lengths_agree);
}

TEST(ParseArtRdm, ChecksumValidityAndWhatTheDatagramHolds) {
  struct Case {
    const char* what;
    std::size_t at;  // byte to set, or npos
    std::uint8_t value;
    std::size_t length;  // datagram cut or padded to this
    bool checksum_valid, data_held, lengths_agree;
  };
  constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  const Case cases[] = {
      {"whole", kNone, 0, 52, true, true, true},
      {"padded with zeros as the windows send", kNone, 0, 304, true, true, true},
      {"last checksum byte wrong", 51, 0x02, 52, false, true, true},
      {"a message byte changed", 40, 0x03, 52, false, true, true},
      {"ends inside the checksum", kNone, 0, 51, false, true, true},
      {"ends inside the data", kNone, 0, 49, false, false, true},
      {"PDL beyond the datagram", 46, 0x40, 52, false, false, false},
      {"message length 0 puts no checksum before the message", 25, 0x00, 52, false, true, false},
      {"message length shorter than the fixed fields", 25, 0x17, 52, false, true, false},
      {"message length past the datagram", 25, 0xFF, 52, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes datagram = kLabelReply;
    if (c.at != kNone) datagram[c.at] = c.value;
    datagram.resize(c.length, 0x00);
    const ArtRdmReply r = ParseArtRdm(datagram);
    EXPECT_EQ(r.length, c.length);
    EXPECT_EQ(r.checksum_valid, c.checksum_valid);
    EXPECT_EQ(r.data_held, c.data_held);
    EXPECT_EQ(r.lengths_agree, c.lengths_agree);
  }
}

TEST(ParseArtRdm, FieldsPastTheEndOfAShortDatagramReadZero) {
  const Bytes header(kLabelReply.begin(), kLabelReply.begin() + 40);
  const ArtRdmReply r = ParseArtRdm(header);
  EXPECT_EQ(r.length, 40u);
  EXPECT_EQ(r.source_uid, 0x0D0A00000123u);
  EXPECT_EQ(r.message_count, 0);
  EXPECT_EQ(r.command_class, 0);
  EXPECT_EQ(r.pid, 0);
  EXPECT_EQ(r.pdl, 0);
  EXPECT_FALSE(r.data_held);  // 47 bytes are needed even for no data
  EXPECT_FALSE(r.checksum_valid);
}

}  // namespace
