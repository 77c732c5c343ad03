// The Art-Net packets of node discovery and configuration packed from their fields and read back from
// their bytes: ArtPoll, ArtPollReply, ArtAddress, ArtIpProg and ArtIpProgReply.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "artnet/art_node_config.h"
#include "artnet/art_poll.h"
#include "tests/unit/artnet_golden_packets.h"

namespace {

using namespace lumivane::artnet;
using Bytes = std::vector<std::uint8_t>;

Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// A text field of n bytes: the text, then zeros.
Bytes Text(const std::string& text, std::size_t n) {
  Bytes field(text.begin(), text.end());
  field.resize(n, 0);
  return field;
}

template <std::size_t N>
Bytes Of(const std::array<std::uint8_t, N>& a) {
  return Bytes(a.begin(), a.end());
}

// clang-format off
// A 239-byte ArtPollReply with a value of its own in every field.
const Bytes kFullReply = Cat({
    {'A', 'r', 't', '-', 'N', 'e', 't', 0},  // 0 ID
    {0x00, 0x21},                            // 8 OpCode 0x2100, low byte first
    {0x0A, 0x00, 0x00, 0x05},                // 10 IP Address 10.0.0.5
    {0x36, 0x19},                            // 14 Port 6454, low byte first
    {0x01, 0x02},                            // 16 VersInfoH, VersInfoL
    {0x03},                                  // 18 NetSwitch
    {0x04},                                  // 19 SubSwitch
    {0x12, 0x34},                            // 20 OemHi, Oem
    {0x05},                                  // 22 UbeaVersion
    {0xD2},                                  // 23 Status1
    {0x7A, 0x70},                            // 24 EstaManLo, EstaManHi
    Text("Short", 18),                       // 26 ShortName
    Text("Long name", 64),                   // 44 LongName
    Text("#0001 [0042] OK", 64),             // 108 NodeReport
    {0x00, 0x04},                            // 172 NumPortsHi, NumPortsLo
    {0xC0, 0xC0, 0x80, 0x40},                // 174 PortTypes
    {0x08, 0x00, 0x00, 0x80},                // 178 GoodInput
    {0x80, 0x82, 0x00, 0x02},                // 182 GoodOutputA
    {0x01, 0x02, 0x03, 0x04},                // 186 SwIn
    {0x05, 0x06, 0x07, 0x08},                // 190 SwOut
    {0x64},                                  // 194 AcnPriority 100
    {0x11},                                  // 195 SwMacro
    {0x22},                                  // 196 SwRemote
    {0x00, 0x00, 0x00},                      // 197 Spare1..3
    {0x01},                                  // 200 Style: StController
    {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E},    // 201 MAC
    {0x0A, 0x00, 0x00, 0x06},                // 207 BindIp 10.0.0.6
    {0x02},                                  // 211 BindIndex
    {0x0E},                                  // 212 Status2
    {0xC0, 0x40, 0x00, 0x80},                // 213 GoodOutputB
    {0x28},                                  // 217 Status3
    {0x7A, 0x70, 0x00, 0x00, 0x00, 0x07},    // 218 DefaultResponder UID
    {0xAB, 0xCD},                            // 224 UserHi, UserLo
    {0x00, 0x2C},                            // 226 RefreshRateHi, RefreshRateLo: 44
    Bytes(11, 0x00),                         // 228 Filler
});

// 108-byte ArtAddress that changes nothing.
const Bytes kAddressNoChange = Cat({
    {'A', 'r', 't', '-', 'N', 'e', 't', 0},  // 0 ID
    {0x00, 0x60},                            // 8 OpCode 0x6000
    {0x00, 0x0E},                            // 10 ProtVerHi, ProtVerLo 14
    {0x7F},                                  // 12 NetSwitch: no change
    {0x01},                                  // 13 BindIndex
    Bytes(18, 0x00),                         // 14 ShortName: none, no change
    Bytes(64, 0x00),                         // 32 LongName: none, no change
    {0x7F, 0x7F, 0x7F, 0x7F},                // 96 SwIn: no change
    {0x7F, 0x7F, 0x7F, 0x7F},                // 100 SwOut: no change
    {0x7F},                                  // 104 SubSwitch: no change
    {0xFF},                                  // 105 AcnPriority: no change
    {0x00},                                  // 106 Command: AcNone
    {0x00},                                  // 107 spare
});
// clang-format on

TEST(ArtPollReplyParser, ReadsEveryFieldOfAFullReply) {
  ASSERT_EQ(kFullReply.size(), 239u);
  const ArtPollReply r = ParseArtPollReply(kFullReply);
  EXPECT_EQ(r.length, 239u);
  EXPECT_EQ(Of(r.ip), (Bytes{10, 0, 0, 5}));
  EXPECT_EQ(r.port, 6454);
  EXPECT_EQ(r.version, 0x0102);
  EXPECT_EQ(r.net_switch, 0x03);
  EXPECT_EQ(r.sub_switch, 0x04);
  EXPECT_EQ(r.oem, 0x1234);
  EXPECT_EQ(r.ubea_version, 0x05);
  EXPECT_EQ(r.status1, 0xD2);
  EXPECT_EQ(r.esta_manufacturer, 0x707A);
  EXPECT_EQ(FieldText(r.short_name), "Short");
  EXPECT_EQ(FieldText(r.long_name), "Long name");
  EXPECT_EQ(FieldText(r.node_report), "#0001 [0042] OK");
  EXPECT_EQ(r.num_ports, 4);
  EXPECT_EQ(Of(r.port_types), (Bytes{0xC0, 0xC0, 0x80, 0x40}));
  EXPECT_EQ(Of(r.good_input), (Bytes{0x08, 0x00, 0x00, 0x80}));
  EXPECT_EQ(Of(r.good_output_a), (Bytes{0x80, 0x82, 0x00, 0x02}));
  EXPECT_EQ(Of(r.sw_in), (Bytes{1, 2, 3, 4}));
  EXPECT_EQ(Of(r.sw_out), (Bytes{5, 6, 7, 8}));
  EXPECT_EQ(r.acn_priority, 100);
  EXPECT_EQ(r.sw_macro, 0x11);
  EXPECT_EQ(r.sw_remote, 0x22);
  EXPECT_EQ(r.style, 0x01);
  EXPECT_EQ(Of(r.mac), (Bytes{0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E}));
  EXPECT_EQ(Of(r.bind_ip), (Bytes{10, 0, 0, 6}));
  EXPECT_EQ(r.bind_index, 2);
  EXPECT_EQ(r.status2, 0x0E);
  EXPECT_EQ(Of(r.good_output_b), (Bytes{0xC0, 0x40, 0x00, 0x80}));
  EXPECT_EQ(r.status3, 0x28);
  EXPECT_EQ(Of(r.default_responder), (Bytes{0x7A, 0x70, 0x00, 0x00, 0x00, 0x07}));
  EXPECT_EQ(r.user, 0xABCD);
  EXPECT_EQ(r.refresh_rate, 44);
}

TEST(ArtPollReplyParser, FieldsBeyondAShortReplyReadZero) {
  // An older node's reply ends after the MAC; this one is cut inside it.
  const Bytes cut(kFullReply.begin(), kFullReply.begin() + 204);
  const ArtPollReply r = ParseArtPollReply(cut);
  EXPECT_EQ(r.length, 204u);
  EXPECT_EQ(Of(r.sw_out), (Bytes{5, 6, 7, 8}));
  EXPECT_EQ(Of(r.mac), (Bytes{0x00, 0x1A, 0x2B, 0x00, 0x00, 0x00}));
  EXPECT_EQ(Of(r.bind_ip), (Bytes{0, 0, 0, 0}));
  EXPECT_EQ(r.bind_index, 0);
  EXPECT_EQ(r.refresh_rate, 0);
  // A name that fills its field has no zero byte: all of it is the name.
  Bytes full_name = kFullReply;
  std::fill(full_name.begin() + 44, full_name.begin() + 108, 'N');
  EXPECT_EQ(FieldText(ParseArtPollReply(full_name).long_name), std::string(64, 'N'));
}

TEST(ArtPollPacker, IsThe18BytesOfTheNodeSearchAndLeavesTheRestOfTheBuffer) {
  Bytes out(530, 0xEE);
  ASSERT_EQ(PackArtPoll(out), 18u);
  Bytes expected = lumivane::golden::kArtPoll;
  expected.resize(530, 0xEE);
  EXPECT_EQ(out, expected);
}

TEST(ArtAddressPacker, DefaultFieldsChangeNothingAndEachFieldLandsAtItsOffset) {
  Bytes out(530, 0xEE);
  ASSERT_EQ(PackArtAddress({}, out), 108u);
  out.resize(108);
  EXPECT_EQ(out, kAddressNoChange);

  ArtAddressFields locate;
  locate.command = 0x04;  // AcLedLocate
  Bytes expected = kAddressNoChange;
  expected[106] = 0x04;
  PackArtAddress(locate, out);
  EXPECT_EQ(out, expected);

  ArtAddressFields names;
  names.short_name[0] = 'S';
  names.long_name[63] = 'L';
  names.bind_index = 3;
  names.acn_priority = 0;
  expected = kAddressNoChange;
  expected[14] = 'S';
  expected[95] = 'L';
  expected[13] = 3;
  expected[105] = 0;
  PackArtAddress(names, out);
  EXPECT_EQ(out, expected);
}

TEST(ArtAddressPacker, TheWindowsReadAndWrite) {
  ArtAddressFields read;
  read.sw_in = {0, 0, 0, 0};
  read.acn_priority = 0;
  Bytes out(108);
  PackArtAddress(read, out);
  EXPECT_EQ(out, lumivane::golden::kArtAddressRead);

  ArtAddressFields write = read;
  write.net_switch = 0x81;
  write.sub_switch = 0x82;
  write.sw_out = {0x83, 0x84, 0x85, 0x8F};
  write.sw_in = write.sw_out;
  PackArtAddress(write, out);
  EXPECT_EQ(out, lumivane::golden::kArtAddressWrite291To303);
}

TEST(ArtIpProgPacker, CarriesTheCommandAndTheThreeAddresses) {
  ArtIpProgFields fields;
  fields.command = 0x96;
  fields.ip = 0xC0A80132;
  fields.mask = 0xFFFFFF00;
  fields.gateway = 0xC0A80101;
  Bytes out(530, 0xEE);
  ASSERT_EQ(PackArtIpProg(fields, out), 34u);
  Bytes expected = lumivane::golden::kArtIpProgWriteStatic;
  expected.resize(530, 0xEE);
  EXPECT_EQ(out, expected);

  out.assign(34, 0xEE);
  PackArtIpProg({}, out);
  EXPECT_EQ(out, lumivane::golden::kArtIpProgRead);
  fields = {};
  fields.port = 0x1936;
  PackArtIpProg(fields, out);
  expected = lumivane::golden::kArtIpProgRead;
  expected[24] = 0x19;  // ProgPortHi
  expected[25] = 0x36;  // ProgPortLo
  EXPECT_EQ(out, expected);
}

TEST(ArtIpProgReplyParser, ReadsTheAddressesThePortAndTheDhcpBit) {
  const Bytes reply =
      lumivane::golden::ArtIpProgReply({10, 0, 0, 9}, {255, 255, 255, 0}, 0x40, {10, 0, 0, 1});
  const ArtIpProgReply r = ParseArtIpProgReply(reply);
  EXPECT_EQ(r.length, 34u);
  EXPECT_EQ(r.ip, 0x0A000009u);
  EXPECT_EQ(r.mask, 0xFFFFFF00u);
  EXPECT_EQ(r.port, 0x1936);
  EXPECT_EQ(r.status, 0x40);
  EXPECT_TRUE(r.dhcp());
  EXPECT_EQ(r.gateway, 0x0A000001u);
  for (const std::uint8_t status : {0x00, 0x80, 0xBF}) {
    EXPECT_FALSE(ParseArtIpProgReply(lumivane::golden::ArtIpProgReply({}, {}, status, {})).dhcp()) << +status;
  }
  const ArtIpProgReply cut = ParseArtIpProgReply(Bytes(reply.begin(), reply.begin() + 22));
  EXPECT_EQ(cut.length, 22u);
  EXPECT_EQ(cut.ip, 0x0A000009u);
  EXPECT_EQ(cut.mask, 0xFFFF0000u);  // its last two bytes missing, read 0
  EXPECT_EQ(cut.gateway, 0u);
}

}  // namespace
