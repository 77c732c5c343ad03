// The firmware images on their own: the scrambler, the CRC-32 and where it goes, the upgrade header,
// and reading an image file.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

#include "firmware/firmware_image.h"
#include "firmware/image_file.h"
#include "tests/support/test_program.h"

namespace {

using namespace lumivane::firmware;
using lumivane::testing::TempDir;
using Bytes = std::vector<std::uint8_t>;

// Reads from the buffer without regard to image.length, so tests can look at the CRC and the byte
// after it. The buffer must have been taken before.
Bytes Head(const FirmwareImage& image, std::size_t n) {
  return {image.bytes.begin(), image.bytes.begin() + n};
}

TEST(ScrambleImage, XorsTheKeyStreamFromTheSeedAndIsItsOwnInverse) {
  // Zeros show the key stream itself when they are XORed with it. The last two bytes lie beyond
  // the count of 4 and must not change.
  std::array<std::uint8_t, 6> bytes{0x00, 0x00, 0x00, 0x00, 0xFF, 0x11};
  ScrambleImage(bytes, 4);
  // The key runs A7, 44, 32, DD, ...; bytes past the count stay as they were.
  EXPECT_EQ(bytes, (std::array<std::uint8_t, 6>{0xA7, 0x44, 0x32, 0xDD, 0xFF, 0x11}));
  // The second call restores the zeros only because the key starts from its seed again on every
  // call.
  ScrambleImage(bytes, 4);
  EXPECT_EQ(bytes, (std::array<std::uint8_t, 6>{0x00, 0x00, 0x00, 0x00, 0xFF, 0x11}));
}

TEST(AppendImageCrc, WordsReadLittleEndianAndTheCrcStoredLeastSignificantByteFirst) {
  FirmwareImage image;
  const std::array<std::uint8_t, 4> abcd{0x61, 0x62, 0x63, 0x64};
  std::copy(abcd.begin(), abcd.end(), ImageBuffer(image).begin());
  // Writing into the buffer does not set the length, and AppendImageCrc goes by the length both
  // for what it covers and for where the CRC goes.
  image.length = 4;
  AppendImageCrc(image);
  EXPECT_EQ(image.crc, 0xA62F1C36u);
  EXPECT_EQ(Head(image, 9), (Bytes{0x61, 0x62, 0x63, 0x64, 0x36, 0x1C, 0x2F, 0xA6, 0x00}));
  // The bytes 61 62 63 64 read as the word 0x64636261. One step from 0xFFFFFFFF already gives the
  // CRC stored above, so nothing more is applied after the last word.
  EXPECT_EQ(Crc32Word(0xFFFFFFFF, 0x64636261), 0xA62F1C36u);
}

// With no words to work through, the CRC stays at its initial value and is stored at offset 0.
TEST(AppendImageCrc, AnEmptyImageGetsTheInitialValue) {
  FirmwareImage image;
  AppendImageCrc(image);
  EXPECT_EQ(image.crc, 0xFFFFFFFFu);
  EXPECT_EQ(Head(image, 4), (Bytes{0xFF, 0xFF, 0xFF, 0xFF}));
}

TEST(ImageBuffer, IsTakenOnFirstUseOnlyAndKeptAfterwards) {
  FirmwareImage image;
  EXPECT_TRUE(image.bytes.empty());
  ImageBuffer(image)[7] = 0x42;
  EXPECT_EQ(image.bytes.size(), kImageCapacity);
  // The 42 is still there, so the second call neither takes a new buffer nor clears the old one.
  EXPECT_EQ(ImageBuffer(image)[7], 0x42);
}

TEST(UpgradeHeader, KindLengthBigEndianAndSum) {
  // The kind comes first, then the length in four bytes, then the low byte of the sum of those
  // five. 65,536 is 00 01 00 00, and 3A + 01 = 3B. For 1,000 it is A0 + 03 + E8 = 18B, of which 8B
  // is kept.
  EXPECT_EQ(UpgradeHeader(upgrade_header::kKindSerial, 65'536),
            (std::array<std::uint8_t, 6>{0x3A, 0x00, 0x01, 0x00, 0x00, 0x3B}));
  EXPECT_EQ(UpgradeHeader(upgrade_header::kKindNetwork, 1'000),
            (std::array<std::uint8_t, 6>{0xA0, 0x00, 0x00, 0x03, 0xE8, 0x8B}));
}

TEST(RoundImageLength, DropsTheLastOneToThreeBytesAndSaysHowMany) {
  for (const auto& [length, rounded, dropped] :
       std::vector<std::array<std::int32_t, 3>>{{1003, 1000, 3}, {1000, 1000, 0}, {3, 0, 3}, {0, 0, 0}}) {
    // The length alone is set, since rounding needs no bytes. A length of 3 goes down to 0, which
    // leaves nothing to send.
    FirmwareImage image;
    image.length = length;
    EXPECT_EQ(RoundImageLength(image), static_cast<std::size_t>(dropped)) << length;
    EXPECT_EQ(image.length, rounded) << length;
  }
}

// The image lives through a whole test, so a second read shows what it leaves of the first.
class ImageFile : public ::testing::Test {
 protected:
  std::filesystem::path Write(const std::string& name, const Bytes& content) {
    const auto path = dir.Path() / name;
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(content.data()), static_cast<std::streamsize>(content.size()));
    return path;
  }
  TempDir dir;
  FirmwareImage image;
};

TEST_F(ImageFile, ReadsEveryByteAndTakesTheFileSizeAsLength) {
  const auto read = ReadImageFile(Write("a.bin", {1, 2, 3, 4, 5}), image);
  EXPECT_TRUE(read.ok);
  EXPECT_EQ(read.file_size, 5u);
  // The length is the file size as it is, 5. Rounding down to a multiple of four is the separate
  // step RoundImageLength.
  EXPECT_EQ(image.length, 5);
  EXPECT_EQ(Head(image, 6), (Bytes{1, 2, 3, 4, 5, 0}));
}

TEST_F(ImageFile, AFileThatCannotBeReadLeavesNoImage) {
  ASSERT_TRUE(ReadImageFile(Write("a.bin", {1, 2, 3, 4}), image).ok);
  // The second path is the directory itself: it exists, but it cannot be read as a file.
  for (const auto& path : {dir.Path() / "missing.bin", dir.Path()}) {
    const auto read = ReadImageFile(path, image);
    EXPECT_FALSE(read.ok) << path;
    EXPECT_FALSE(read.failure.empty()) << path;
    EXPECT_EQ(image.length, 0) << path;
  }
}

TEST_F(ImageFile, AFileLongerThanTheCapacityLessTheCrcIsRefusedAndTouchesNothing) {
  ASSERT_TRUE(ReadImageFile(Write("a.bin", {9, 9, 9, 9}), image).ok);
  const auto fits = dir.Path() / "fits.bin";
  const auto too_long = dir.Path() / "long.bin";
  std::ofstream(fits).put('x');
  std::ofstream(too_long).put('y');
  // The two files stand on either side of the limit, the longest image allowed and one byte more,
  // so an off-by-one in the check fails one of them.
  std::filesystem::resize_file(fits, kMaxImageLength);
  std::filesystem::resize_file(too_long, kMaxImageLength + 1);

  const auto refused = ReadImageFile(too_long, image);
  EXPECT_FALSE(refused.ok);
  EXPECT_EQ(refused.file_size, kMaxImageLength + 1);
  EXPECT_NE(refused.failure.find("10485757 bytes"), std::string::npos) << refused.failure;
  EXPECT_EQ(image.length, 0);
  // The length is cleared but the old bytes are still there: the file is refused by its size
  // before anything is read into the buffer.
  EXPECT_EQ(Head(image, 4), (Bytes{9, 9, 9, 9}));

  EXPECT_TRUE(ReadImageFile(fits, image).ok);
  EXPECT_EQ(image.length, static_cast<std::int32_t>(kMaxImageLength));
  EXPECT_EQ(image.bytes[0], 'x');
}

TEST(FileExtension, IsTheTextFromTheLastDotOfTheName) {
  EXPECT_EQ(FileExtension("/a/b/LUMIVANE V1.0.0.wd"), ".wd");
  EXPECT_EQ(FileExtension("/a/X.WD"), ".WD");
  // A dot in a directory name does not count, only one in the file name itself.
  EXPECT_EQ(FileExtension("/a.dir/image"), "");
  EXPECT_EQ(FileExtension("image"), "");
}

}  // namespace
