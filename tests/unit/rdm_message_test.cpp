// The pure parts of RDM: the E1.20 checksum, the ArtTodData trailer (CRC-32/MPEG-2 and marker), the label
// as DEVICE_LABEL may carry it, and the texts the RDM page shows.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "rdm/rdm_message.h"
#include "rdm/tod_data.h"
#include "tests/unit/rdm_golden_packets.h"

namespace {

namespace rdm = lumivane::rdm;
using Bytes = std::vector<std::uint8_t>;

// Checks the pure functions under the RDM page against literal results: the message checksum, the
// trailer behind the UID list of an ArtTodData packet, and the texts and label bytes. The trailer
// tests take a whole packet from the golden header and pass the UID count separately, since the
// position of the check value and the marker follows from it.
TEST(RdmChecksum, WorkedExamplesCountTheStartCode) {
  // GET DEVICE_INFO to 1234:56789ABC, transaction 0.
  const Bytes get = {0x01, 0x18, 0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0x88, 0x88, 0x00, 0x00,
                     0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x00, 0x20, 0x00, 0x60, 0x00};
  // The 23 bytes shown add up to 0x0415; the start code 0xCC, which is not in the array, brings
  // the sum to 0x04E1.
  EXPECT_EQ(rdm::RdmChecksum(get), 0x04E1);
  // SET DMX_START_ADDRESS 17, transaction 5.
  const Bytes set = {0x01, 0x1A, 0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0x88, 0x88, 0x00, 0x00, 0x00,
                     0x01, 0x05, 0x01, 0x00, 0x00, 0x00, 0x30, 0x00, 0xF0, 0x02, 0x00, 0x11};
  EXPECT_EQ(rdm::RdmChecksum(set), 0x059B);
  // The sum wraps at 16 bits: 204 + 76500 = 76704, which leaves 11168 (0x2BA0).
  EXPECT_EQ(rdm::RdmChecksum(Bytes(300, 0xFF)), static_cast<std::uint16_t>(0xCC + 300 * 0xFF));
}

TEST(TodTrailer, CheckValueIsCrc32Mpeg2OverTheDeviceIds) {
  const std::string check = "123456789";
  EXPECT_EQ(rdm::Crc32Mpeg2({reinterpret_cast<const std::uint8_t*>(check.data()), check.size()}),
            0x0376E6E7u);
  const Bytes packet = lumivane::golden::TodData(0, 0x00, 0x00, lumivane::golden::kThreeUids, 0xCE00B3E2);
  EXPECT_EQ(rdm::TodCheckValueOf(packet, 3), 0xCE00B3E2u);
  // With no UIDs the CRC keeps its starting value, as this variant applies no final XOR.
  EXPECT_EQ(rdm::TodCheckValueOf(packet, 0), 0xFFFFFFFFu);
}

TEST(TodTrailer, GoodBadCrcBadMarkerAndShort) {
  namespace golden = lumivane::golden;
  const Bytes good = golden::TodData(0, 0, 0, golden::kThreeUids, 0xCE00B3E2);
  EXPECT_TRUE(rdm::TodDataHoldsList(good.size(), 3));
  EXPECT_TRUE(rdm::TodTrailerMatches(good, 3));

  // The check value differs from the right one in its last bit only, and the marker is intact, so
  // the CRC comparison alone must refuse it.
  EXPECT_FALSE(rdm::TodTrailerMatches(golden::TodData(0, 0, 0, golden::kThreeUids, 0xCE00B3E3), 3));
  Bytes bad_marker = good;
  // Only the case of the final 'D' changes, so the marker has to match byte for byte.
  bad_marker.back() = 'd';
  EXPECT_FALSE(rdm::TodTrailerMatches(bad_marker, 3));
  // The marker's last byte missing: the list is not whole.
  EXPECT_FALSE(rdm::TodDataHoldsList(good.size() - 1, 3));
  EXPECT_FALSE(rdm::TodTrailerMatches(std::span(good).first(good.size() - 1), 3));
  // 243 UIDs cannot be in one datagram, however long it claims to be.
  EXPECT_TRUE(rdm::TodDataHoldsList(1500, 242));
  // 28 header bytes, 6 per UID and 16 of trailer make 1496 for 242 UIDs and 1502 for 243. The
  // 4000-byte case shows that the count is capped as well as compared with the length.
  EXPECT_FALSE(rdm::TodDataHoldsList(1500, 243));
  EXPECT_FALSE(rdm::TodDataHoldsList(4000, 243));
}

TEST(TodTrailer, UidsReadMostSignificantByteFirst) {
  namespace golden = lumivane::golden;
  const Bytes packet = golden::TodData(0, 0, 0, golden::kThreeUids, 0xCE00B3E2);
  EXPECT_EQ(rdm::TodUidAt(packet, 0), 0x0D0A00000123u);
  EXPECT_EQ(rdm::TodUidAt(packet, 2), 0x0D0A00000125u);
}

TEST(RdmStartAddress, NegativeBecomesOneAboveMaximumBecomes512ZeroStays) {
  EXPECT_EQ(rdm::SendableStartAddress(-5), 1);
  // Zero passes through unchanged, although negative numbers are raised to 1.
  EXPECT_EQ(rdm::SendableStartAddress(0), 0);
  EXPECT_EQ(rdm::SendableStartAddress(17), 17);
  EXPECT_EQ(rdm::SendableStartAddress(600), 512);
}

TEST(RdmDeviceLabel, CutTo32BytesOfCodePage936WithoutSplittingACharacter) {
  EXPECT_EQ(rdm::DeviceLabelBytes("LUMIVANE"), "LUMIVANE");
  EXPECT_EQ(rdm::DeviceLabelBytes(std::string(40, 'x')), std::string(32, 'x'));
  // "灯" is B5 C6 in code page 936: 31 ASCII bytes leave no room for it.
  EXPECT_EQ(rdm::DeviceLabelBytes(std::string(31, 'a') + "灯"), std::string(31, 'a'));
  // 30 ASCII bytes and the two-byte character fill the 32 exactly.
  EXPECT_EQ(rdm::DeviceLabelBytes(std::string(30, 'a') + "灯"), std::string(30, 'a') + "\xB5\xC6");
  std::string sixteen;
  // 17 characters make 34 bytes, and the cut leaves 16 whole ones, which is 32 bytes.
  for (int i = 0; i < 17; ++i) sixteen += "灯";
  EXPECT_EQ(rdm::DeviceLabelBytes(sixteen).size(), 32u);
}

TEST(RdmReplyText, StopsAtTheFirstNulAfterAtMost32BytesAndDecodesCodePage936) {
  const Bytes with_nul = {'A', 'B', 0, 'C'};
  EXPECT_EQ(rdm::ReplyText(with_nul), "AB");
  // Longer data is cut to 32 bytes, where ParseTextParameter refuses it.
  EXPECT_EQ(rdm::ReplyText(Bytes(40, 'z')), std::string(32, 'z'));
  const Bytes chinese = {0xB5, 0xC6, 0xB9, 0xE2};  // "灯光"
  EXPECT_EQ(rdm::ReplyText(chinese), "灯光");
}

TEST(RdmTexts, ItemCategoryAndPersonalityTexts) {
  // The list index and the start slot are passed counting from 0 and printed from 1; footprint and
  // universe are printed as given.
  EXPECT_EQ(rdm::UidItemText(0, 0x0D0A00000123, 0, 12, 0), "1 UID:0x0D0A00000123 Addr:001 Ch:012 Uni:0");
  EXPECT_EQ(rdm::UidItemText(511, 0xFFFFFFFFFFFF, 511, 512, 32767),
            "512 UID:0xFFFFFFFFFFFF Addr:512 Ch:512 Uni:32767");
  EXPECT_EQ(rdm::UidHex(0x0000000000AB), "0000000000AB");
  EXPECT_EQ(rdm::ProductCategoryText(0x0102), "Moving Head");
  EXPECT_EQ(rdm::ProductCategoryText(0x0401), "Fog & Haze");
  // A category without a text of its own is shown as "/".
  EXPECT_EQ(rdm::ProductCategoryText(0x0200), "/");
  EXPECT_EQ(rdm::PersonalityItemText(2, 16), "Mode 2(16ch)");
}

}  // namespace
