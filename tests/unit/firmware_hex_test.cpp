// Intel HEX files: what the checker logs and accepts, and the image a file that passes becomes.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "firmware/firmware_image.h"
#include "firmware/hex_file.h"

namespace {

using namespace lumivane::firmware;
using Bytes = std::vector<std::uint8_t>;
using Lines = std::vector<std::string>;

// Holds the result of a conversion together with a copy of the image bytes, because the buffer
// they were written to lives only inside Convert.
struct Converted {
  HexCheck check;
  Bytes image;  // the first check.image_length bytes
};

// The buffer is always 64 bytes, so max_length must not be larger. It starts as zeros, which means
// an FF in a gap or at the tail of an image was written by ConvertHexText.
Converted Convert(const std::string& text, std::size_t max_length = 64) {
  std::vector<std::uint8_t> buffer(64, 0x00);
  Converted out{ConvertHexText(text, buffer, max_length), {}};
  // Depends on image_length, so the check must be stored first. A refused file has length 0 and
  // gives an empty image.
  out.image.assign(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(out.check.image_length));
  return out;
}

TEST(CheckHexFile, TheWorkedLineLogsEachByteWithItsSumAndPasses) {
  // The bytes 03 00 30 00 add up to 33. Adding 02, 33 and 7A in turn gives 35, 68 and E2, the
  // second half of each log entry, and the checksum 1E brings E2 to 100, whose low byte is zero.
  // The line ends are CR LF here, which must not count as part of a record.
  const Converted c = Convert(":0300300002337A1E\r\n:00000001FF\r\n");
  EXPECT_TRUE(c.check.ok);
  EXPECT_EQ(c.check.log, (Lines{"0235", "3368", "7AE2", "文件校验E2"}));
  EXPECT_EQ(c.check.first_address, 0x30u);
  EXPECT_EQ(c.image, (Bytes{0x02, 0x33, 0x7A, 0xFF}));
}

// One text and what the check must make of it. first_address and image are compared only when ok
// is true, so the refused cases carry 0 and an empty image there.
struct HexCase {
  const char* name;
  std::string text;
  bool ok;
  Lines log;
  std::uint32_t first_address;
  Bytes image;
};

// Each HexCase runs as a test of its own, named by its name field. Names must therefore be unique
// and made of letters, digits and underscores.
class HexFiles : public ::testing::TestWithParam<HexCase> {};

TEST_P(HexFiles, CheckAndImage) {
  const HexCase& k = GetParam();
  const Converted c = Convert(k.text);
  EXPECT_EQ(c.check.ok, k.ok);
  EXPECT_EQ(c.check.log, k.log);
  if (k.ok) {
    EXPECT_EQ(c.check.first_address, k.first_address);
    EXPECT_EQ(c.image, k.image);
  } else {
    // A refused file must report length 0, even when good data records came before the bad one.
    EXPECT_EQ(c.check.image_length, 0u);
  }
}

// The log of the record with data 01 02 03 04 at address 0. Its count of 4 starts the sum, which
// then runs 05, 07, 0A, 0E; the checksum F2 brings it to 100.
const Lines kDataLog{"0105", "0207", "030A", "040E", "文件校验0E"};

// In the gap case the data ends at address 9, so ten bytes are filled up to twelve. In the segment
// case base 0001 times 16 puts the first record at 0x10; base 0 then puts the byte AA at 0x14,
// four bytes into the image. In the overlap case the record at address 2 replaces 03 04 with AA BB
// and the file still passes. The checksum cases show the stored byte and then the sum, so F30E
// means F3 was found where the rest adds up to 0E.
INSTANTIATE_TEST_SUITE_P(
    Records, HexFiles,
    ::testing::Values(
        HexCase{"GapsAndTailFilledWith0xFF",
                ":0400000001020304F2\n:020008000506EB\n:00000001FF\n",
                true,
                {"0105", "0207", "030A", "040E", "文件校验0E", "050F", "0615", "文件校验15"},
                0,
                {1, 2, 3, 4, 0xFF, 0xFF, 0xFF, 0xFF, 5, 6, 0xFF, 0xFF}},
        HexCase{"TextLinesAndStartAddressesSkipped",
                "made by the build\n:0400000300001234B3\n:0400000508000100EE\n:0400000001020304F2\n"
                "\n:00000001FF\nafter the end\n",
                true,
                kDataLog,
                0,
                {1, 2, 3, 4}},
        HexCase{"SegmentBaseTimesSixteen",
                ":020000020001FB\n:0400000001020304F2\n:020000020000FC\n:01001400AA41\n:00000001FF\n",
                true,
                {"0105", "0207", "030A", "040E", "文件校验0E", "AABF", "文件校验BF"},
                0x10,
                {1, 2, 3, 4, 0xAA, 0xFF, 0xFF, 0xFF}},
        HexCase{"LinearBaseTimesSixtyFiveThousand",
                ":020000040800F2\n:0400000001020304F2\n:00000001FF\n",
                true,
                kDataLog,
                0x08000000,
                {1, 2, 3, 4}},
        HexCase{"OverlappingRecordWinsAndIsNamed",
                ":0400000001020304F2\n:02000200AABB97\n:00000001FF\n",
                true,
                {"0105", "0207", "030A", "040E", "文件校验0E", "AAAE", "BB69", "文件校验69",
                 "HEX line 2 overwrites 0x00000002"},
                0,
                {1, 2, 0xAA, 0xBB}},
        HexCase{"BadDataChecksum",
                ":0400000001020304F3\n:00000001FF\n",
                false,
                {"0105", "0207", "030A", "040E", "文件校验0E", "文件校验错误F30E"},
                0,
                {}},
        HexCase{"BadEndChecksum",
                ":0400000001020304F2\n:00000001FE\n",
                false,
                {"0105", "0207", "030A", "040E", "文件校验0E", "文件校验错误FE01"},
                0,
                {}},
        HexCase{"BadSegmentChecksum", ":020000021000ED\n:00000001FF\n", false, {"文件校验错误ED14"}, 0, {}},
        HexCase{"BadStartSegmentChecksum",
                ":0400000300001234B4\n:00000001FF\n",
                false,
                {"文件校验错误B44D"},
                0,
                {}},
        HexCase{"BadLinearChecksum", ":020000040800F3\n:00000001FF\n", false, {"文件校验错误F30E"}, 0, {}},
        HexCase{"BadStartLinearChecksum",
                ":0400000508000100EF\n:00000001FF\n",
                false,
                {"文件校验错误EF12"},
                0,
                {}},
        HexCase{"MissingEndRecord",
                ":0400000001020304F2\n",
                false,
                {"0105", "0207", "030A", "040E", "文件校验0E", "HEX: no end-of-file record"},
                0,
                {}},
        HexCase{"CountLongerThanTheLine",
                ":0400000001020304\n:00000001FF\n",
                false,
                {"HEX line 1: not a record"},
                0,
                {}},
        HexCase{"NotHexadecimal",
                "x\n:0400000001020G04F2\n:00000001FF\n",
                false,
                {"HEX line 2: not a record"},
                0,
                {}},
        HexCase{"UnknownType",
                ":00000006FA\n:00000001FF\n",
                false,
                {"HEX line 1: record type 06 unknown"},
                0,
                {}},
        HexCase{"LinearRecordOfWrongSize",
                ":0100000408F3\n:00000001FF\n",
                false,
                {"HEX line 1: record type 04 with a wrong count"},
                0,
                {}}),
    [](const ::testing::TestParamInfo<HexCase>& param_info) { return std::string(param_info.param.name); });

TEST(CheckHexFile, TenOverwritingRecordsAreNamedAndTheRestCounted) {
  std::string text;
  // The first record writes to an unused address, so of the twelve only eleven overwrite
  // something.
  for (int i = 0; i < 12; ++i) text += ":0100000011EE\n";  // twelve times one byte at address 0
  text += ":00000001FF\n";
  const Converted c = Convert(text);
  ASSERT_TRUE(c.check.ok);
  EXPECT_EQ(c.image, (Bytes{0x11, 0xFF, 0xFF, 0xFF}));
  Lines overwrites;
  for (const std::string& line : c.check.log) {
    // Keeps the overwrite messages and leaves out the byte and checksum lines, which do not start
    // with HEX.
    if (line.starts_with("HEX")) overwrites.push_back(line);
  }
  Lines expected;
  for (int line = 2; line <= 11; ++line)
    expected.push_back("HEX line " + std::to_string(line) + " overwrites 0x00000000");
  expected.push_back("HEX: 11 records overwrite earlier ones in all");
  EXPECT_EQ(overwrites, expected);
}

TEST(CheckHexFile, DataSpanningMoreThanTheImageCanHoldLeavesNoImage) {
  // 0x00000 and 0x1FFFF: 131,072 bytes apart.
  const std::string text = ":0400000001020304F2\n:020000040001F9\n:01FFFF0055AC\n:00000001FF\n";
  // A buffer of its own instead of Convert, because the test must see that a refused file writes
  // nothing into it, not even the first record, which would fit.
  std::vector<std::uint8_t> buffer(16, 0x00);
  const HexCheck check = ConvertHexText(text, buffer, 16);
  EXPECT_FALSE(check.ok);
  EXPECT_EQ(check.image_length, 0u);
  // The span counts both ends: 0x1FFFF - 0 + 1 = 131,072, although the file holds only five data
  // bytes.
  EXPECT_EQ(check.log.back(), "HEX data spans 131072 bytes, more than the 16 an image can hold");
  EXPECT_EQ(buffer, std::vector<std::uint8_t>(16, 0x00));
}

// Passing the check does not mean there is something to send: a lone end record is valid and gives
// length 0, so callers have to look at the length as well.
TEST(CheckHexFile, AFileWithoutDataPassesWithAnEmptyImage) {
  const Converted c = Convert(":00000001FF\n");
  EXPECT_TRUE(c.check.ok);
  EXPECT_EQ(c.check.image_length, 0u);
}

}  // namespace
