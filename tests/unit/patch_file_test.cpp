// The patch list file: its layout in literal bytes, and what a loader refuses.
#include <gtest/gtest.h>

#include <vector>

#include "rdm/patch_file.h"
#include "tests/support/test_program.h"

namespace {

namespace pf = lumivane::patch_file;
using lumivane::UidEntry;

// Pins the byte layout in both directions. A record is 14 bytes, in the order UID, start slot,
// footprint, Port-Address, which is not the member order of UidEntry (UID, Port-Address,
// IdentifyFlag, footprint, start slot). Literal bytes catch a swap that a mere round trip would
// miss.
TEST(PatchFile, TwoEntriesAreACountAndTwoPackedLittleEndianRecords) {
  std::vector<UidEntry> entries(2);
  entries[0] = {0x0D0A00000123, 0x0001, 1, 12, 0x0010};  // IdentifyFlag 1 is not stored
  // The top 16 bits are set on purpose: the encoder has to drop FFFF, so the decoded UID below is
  // 0x0D0A87654321 and not the value that went in.
  entries[1] = {0xFFFF0D0A87654321, 0x7FFF, 0, 0x01FF, 0x0200};
  const std::vector<std::uint8_t> expected{
      0x02, 0x00, 0x00, 0x00,                          // N = 2
      0x23, 0x01, 0x00, 0x00, 0x0A, 0x0D, 0x00, 0x00,  // UID 0D0A:00000123
      0x10, 0x00,                                      // start slot 16
      0x0C, 0x00,                                      // footprint 12
      0x01, 0x00,                                      // Port-Address 1
      0x21, 0x43, 0x65, 0x87, 0x0A, 0x0D, 0x00, 0x00,  // UID cut to its 48 bits
      0x00, 0x02,                                      // start slot 512
      0xFF, 0x01,                                      // footprint 511
      0xFF, 0x7F,                                      // Port-Address 32767
  };
  EXPECT_EQ(pf::EncodePatchFile(entries), expected);
  const auto records = pf::DecodePatchFile(expected).records;
  ASSERT_TRUE(records.has_value());
  EXPECT_EQ(*records,
            (std::vector<pf::PatchRecord>{{0x0D0A00000123, 16, 12, 1}, {0x0D0A87654321, 512, 511, 32767}}));
}

TEST(PatchFile, AnEmptyListIsFourBytesHoldingZero) {
  const std::vector<std::uint8_t> empty{0, 0, 0, 0};
  EXPECT_EQ(pf::EncodePatchFile({}), empty);
  const auto records = pf::DecodePatchFile(empty).records;
  ASSERT_TRUE(records.has_value());
  EXPECT_TRUE(records->empty());
}

TEST(PatchFile, UidsBeyond48BitsAreMaskedOnLoad) {
  // One record whose UID field reads CDAB060504030201 as a little-endian 64-bit number. The mask
  // leaves the low six bytes, 060504030201.
  const std::vector<std::uint8_t> file{1, 0, 0, 0, 1, 2, 3, 4, 5, 6, 0xAB, 0xCD, 0, 0, 0, 0, 0, 0};
  const auto records = pf::DecodePatchFile(file).records;
  ASSERT_TRUE(records.has_value());
  EXPECT_EQ((*records)[0].Uid, 0x060504030201u);
}

TEST(PatchFile, ANegativeOrTooLargeCountOrAShortFileIsRefused) {
  // The smallest file with an entry: 4 bytes of count and one 14-byte record, 18 in all. Dropping
  // its last byte gives the too-short case.
  std::vector<std::uint8_t> one(4 + 14, 0);
  one[0] = 1;
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    pf::PatchFileFault fault;
    std::int32_t count;
  };
  using Fault = pf::PatchFileFault;
  std::vector<Case> cases{
      {"no count", {0, 0, 0}, Fault::NoCount, 0},
      {"negative", {0xFF, 0xFF, 0xFF, 0xFF}, Fault::BadCount, -1},
      {"513 entries", {0x01, 0x02, 0, 0}, Fault::BadCount, 513},
      {"one entry, one byte short", std::vector<std::uint8_t>(one.begin(), one.end() - 1),
       Fault::ShorterThanCount, 1},
  };
  // Byte 1 holds 02, so the count reads 0x0200 = 512. Together with the 513 case this pins both
  // sides of the limit.
  std::vector<std::uint8_t> full(pf::kMaxFileBytes, 0);
  full[0] = 0x00;
  full[1] = 0x02;  // 512 entries: the largest table
  for (const Case& c : cases) {
    const pf::PatchFileContents decoded = pf::DecodePatchFile(c.bytes);
    EXPECT_FALSE(decoded.records.has_value()) << c.what;
    EXPECT_EQ(decoded.fault, c.fault) << c.what;
    // A refused file still reports the count it claimed, or 0 when it ends before one, and its
    // real size.
    EXPECT_EQ(decoded.count, c.count) << c.what;
    EXPECT_EQ(decoded.bytes, c.bytes.size()) << c.what;
  }
  EXPECT_TRUE(pf::DecodePatchFile(one).records.has_value());
  EXPECT_EQ(pf::DecodePatchFile(full).fault, Fault::None);
  EXPECT_EQ(pf::DecodePatchFile(full).records->size(), 512u);
}

TEST(PatchFile, ReadingAMissingFileOrAFolderGivesNothingAndAFileReadsWhole) {
  lumivane::testing::TempDir dir;
  EXPECT_EQ(pf::ReadPatchFile(dir.Path() / "missing.LUMIVANE").fault, pf::PatchFileFault::CannotOpen);
  EXPECT_FALSE(pf::ReadPatchFile(dir.Path()).records.has_value());
  EXPECT_EQ(pf::ReadPatchFile(dir.Path()).fault, pf::PatchFileFault::CannotOpen);
  // The length is given because the literal holds zero bytes: without it the string would end
  // after its first byte. 18 is the count plus one record, 32 the trailing text.
  dir.Write("PATCH.LUMIVANE", std::string("\x01\x00\x00\x00"
                                          "\x23\x01\x00\x00\x0A\x0D\x00\x00"
                                          "\x05\x00\x03\x00\x00\x00"
                                          "trailing bytes are not looked at",
                                          18 + 32));
  const auto records = pf::ReadPatchFile(dir.Path() / "PATCH.LUMIVANE").records;
  ASSERT_TRUE(records.has_value());
  EXPECT_EQ(*records, (std::vector<pf::PatchRecord>{{0x0D0A00000123, 5, 3, 0}}));
}

}  // namespace
