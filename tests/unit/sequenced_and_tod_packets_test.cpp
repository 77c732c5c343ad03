// ArtDmx and the upgrade packets packed from their fields, a received ArtDmx read back; ArtTodControl
// packed and ArtTodData read back.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "artnet/art_dmx.h"
#include "rdm/art_tod.h"
#include "tests/unit/artnet_golden_packets.h"
#include "tests/unit/rdm_golden_packets.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using lumivane::artnet::OpCode;
using lumivane::artnet::PackSequencedPacket;
using lumivane::artnet::ParseArtDmx;

// clang-format off
// The upgrade packet 0x8678 with a 3-byte payload, sequence 9, universe 0x0123: 21 bytes.
const Bytes kIapStartAbc = {
    'A', 'r', 't', '-', 'N', 'e', 't', 0,  // 0 ID
    0x78, 0x86,                            // 8 OpCode 0x8678, low byte first
    0x00, 0x0E,                            // 10 ProtVerHi, ProtVerLo 14
    0x09,                                  // 12 Sequence
    0x00,                                  // 13 Physical
    0x23,                                  // 14 SubUni
    0x01,                                  // 15 Net
    0x00, 0x03,                            // 16 Length 3, high byte first
    'a', 'b', 'c',                         // 18 payload
};
// clang-format on

TEST(SequencedPacket, ArtDmxCarriesAll512LevelsAndTheUniverse) {
  // Only the first and last slots are set, so levels that are shifted or cut short by the packer
  // show up at one end of the packet.
  std::array<std::uint8_t, 512> levels{};
  levels[0] = 0x11;
  levels[511] = 0xFF;
  // The buffer is exactly 18 header bytes plus 512 levels, and the 0xEE filling makes a byte the
  // packer fails to write stand out in the comparison.
  Bytes out(530, 0xEE);
  // Port address 0x7FFF goes out as two bytes, low byte 0xFF in SubUni and high byte 0x7F in Net,
  // which is the order the golden packet takes them in.
  ASSERT_EQ(PackSequencedPacket(OpCode::Dmx, 200, 0x7FFF, levels, out), 530u);
  EXPECT_EQ(out, lumivane::golden::ArtDmx(200, 0xFF, 0x7F, levels));
}

TEST(SequencedPacket, AnUpgradePacketIsItsPayloadLongAndClearsWhatAnArtDmxLeft) {
  Bytes out(530, 0xEE);
  const Bytes abc = {'a', 'b', 'c'};
  // The result is the length to send, 18 + 3 = 21, although the packer writes the buffer to its
  // end: bytes 21 to 529 must turn from 0xEE to zero.
  ASSERT_EQ(PackSequencedPacket(OpCode::IapStart, 9, 0x0123, abc, out), 21u);
  Bytes expected = kIapStartAbc;
  expected.resize(530, 0x00);
  EXPECT_EQ(out, expected);
}

TEST(SequencedPacket, RefusesAPayloadOver512BytesAndABufferUnder530) {
  Bytes out(530, 0xEE);
  // 513 is one byte over the limit. A refusal returns 0 and leaves the buffer as it was, with not
  // even a header in it.
  EXPECT_EQ(PackSequencedPacket(OpCode::IapData, 0, 0, Bytes(513, 1), out), 0u);
  EXPECT_EQ(out, Bytes(530, 0xEE));
  Bytes small(529, 0xEE);
  // The buffer must hold 530 bytes whatever the payload: this packet would need only 21, but 529
  // is still refused.
  EXPECT_EQ(PackSequencedPacket(OpCode::IapData, 0, 0, Bytes(3, 1), small), 0u);
  EXPECT_EQ(small, Bytes(529, 0xEE));
}

TEST(ArtDmxParser, ReadsTheFieldsAndTakesTheLevelsBothLengthsAllow) {
  std::array<std::uint8_t, 512> levels{};
  for (std::size_t i = 0; i < levels.size(); ++i) levels[i] = static_cast<std::uint8_t>(i);
  // Net 0x81 loses its top bit and becomes 0x01, so with SubUni 0x45 the port address reads
  // 0x0145.
  Bytes frame = lumivane::golden::ArtDmx(7, 0x45, 0x81, levels);  // Net byte with its top bit set
  frame[13] = 2;                                                  // Physical
  const auto f = ParseArtDmx(frame);
  EXPECT_EQ(f.length, 530u);
  EXPECT_EQ(f.sequence, 7);
  EXPECT_EQ(f.physical, 2);
  EXPECT_EQ(f.port_address, 0x0145);
  EXPECT_EQ(f.declared_length, 512);
  EXPECT_TRUE(f.header_held);
  EXPECT_EQ(f.levels.size(), 512u);
  // The levels are a view into the received frame and not a copy, so the frame must outlive the
  // parsed result.
  EXPECT_EQ(f.levels.data(), frame.data() + 18);

  struct Case {
    std::uint16_t declared;
    std::size_t carried;
    std::size_t levels;
  };
  // The count is the smallest of the declared length, the bytes carried and 512: 600 declared with
  // 600 carried still gives 512.
  for (const Case c : {Case{6, 512, 6}, Case{512, 100, 100}, Case{600, 600, 512}, Case{0, 512, 0}}) {
    Bytes p = frame;
    p[16] = static_cast<std::uint8_t>(c.declared >> 8);
    p[17] = static_cast<std::uint8_t>(c.declared);
    p.resize(18 + c.carried, 0x55);
    EXPECT_EQ(ParseArtDmx(p).levels.size(), c.levels)
        << c.declared << " declared, " << c.carried << " carried";
  }
  // 17 bytes end after the high length byte. Fields that did arrive are still read, and
  // header_held tells the caller that the header is incomplete.
  const auto header_only = ParseArtDmx(Bytes(frame.begin(), frame.begin() + 17));
  EXPECT_FALSE(header_only.header_held);
  EXPECT_EQ(header_only.sequence, 7);
  EXPECT_EQ(header_only.declared_length, 0x0200 & 0xFF00);  // its low byte did not come
  EXPECT_TRUE(header_only.levels.empty());
}

TEST(ArtTodControl, CarriesTheCommandAndTheSplitPortAddress) {
  Bytes out(530, 0xEE);
  ASSERT_EQ(lumivane::rdm::PackArtTodControl(0x7F45, 0x00, out), 24u);
  Bytes expected = lumivane::golden::ArtTodControl(0x7F, 0x45);
  // Unlike PackSequencedPacket, this packer leaves the bytes after its 24 untouched, so the rest
  // stays 0xEE.
  expected.resize(530, 0xEE);
  EXPECT_EQ(out, expected);
}

TEST(ArtTodDataParser, ReadsTheFieldsAndWhetherTheListAndItsTrailerCame) {
  namespace golden = lumivane::golden;
  Bytes three = golden::TodData(0x82, 0x34, 0x00, golden::kThreeUids, golden::kThreeUidsCheck, 3);
  const auto t = lumivane::rdm::ParseArtTodData(three);
  EXPECT_EQ(t.length, three.size());
  EXPECT_EQ(t.rdm_version, 1);
  EXPECT_EQ(t.port, 3);
  EXPECT_EQ(t.bind_index, 1);
  EXPECT_EQ(t.command_response, 0x00);
  EXPECT_EQ(t.port_address, 0x0234);
  EXPECT_EQ(t.uid_total, 3);
  EXPECT_EQ(t.block_count, 0);
  EXPECT_EQ(t.uid_count, 3);
  EXPECT_TRUE(t.list_held);
  EXPECT_TRUE(t.trailer_matches);

  // Flipping one bit of the check spoils only trailer_matches; list_held depends on the bytes
  // being there, not on their being right.
  const auto wrong_check = lumivane::rdm::ParseArtTodData(
      golden::TodData(0, 0, 0x00, golden::kThreeUids, golden::kThreeUidsCheck ^ 1));
  EXPECT_TRUE(wrong_check.list_held);
  EXPECT_FALSE(wrong_check.trailer_matches);

  three.pop_back();  // the marker's last byte missing
  // All three UIDs are still present here, but list_held also needs the whole trailer, so one
  // missing byte clears both flags.
  const auto cut = lumivane::rdm::ParseArtTodData(three);
  EXPECT_FALSE(cut.list_held);
  EXPECT_FALSE(cut.trailer_matches);
}

}  // namespace
