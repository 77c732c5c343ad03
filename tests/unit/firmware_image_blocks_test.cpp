// The blocks both upgrades cut an image and its CRC into, and the progress they show.
#include <gtest/gtest.h>

#include <cstdint>

#include "firmware/image_blocks.h"

namespace {

using namespace lumivane::firmware;

FirmwareImage ImageOf(std::int32_t length) {
  FirmwareImage image;
  image.bytes.assign(kImageCapacity, 0);
  for (std::size_t i = 0; i < 2048; ++i) image.bytes[i] = static_cast<std::uint8_t>(i);
  image.length = length;
  return image;
}

TEST(ImageBlocks, BlocksRunUntilTheImageAndItsCrcHaveGone) {
  const FirmwareImage image = ImageOf(1020);  // 1024 bytes with the CRC: two blocks of 512
  const auto first = ImageBlockAt(image, 0, 512);
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ(first->size(), 512u);
  EXPECT_EQ(first->data(), image.bytes.data());
  const auto second = ImageBlockAt(image, 512, 512);
  ASSERT_TRUE(second.has_value());
  EXPECT_EQ((*second)[0], 0x00);  // byte 512
  EXPECT_EQ((*second)[1], 0x01);
  EXPECT_FALSE(ImageBlockAt(image, 1024, 512).has_value());
  EXPECT_EQ(ImageBlockCount(image, 512), 2u);

  // One byte more and the CRC's last byte needs a third block; the serial line's blocks are 256.
  const FirmwareImage longer = ImageOf(1021);
  EXPECT_TRUE(ImageBlockAt(longer, 1024, 512).has_value());
  EXPECT_EQ(ImageBlockCount(longer, 512), 3u);
  EXPECT_EQ(ImageBlockCount(longer, 256), 5u);
  EXPECT_FALSE(ImageBlockAt(ImageOf(0), 0, 512).has_value());
}

TEST(ImageBlocks, ABlockNeverReachesPastTheImageBuffer) {
  const FirmwareImage full = ImageOf(static_cast<std::int32_t>(kMaxImageLength));
  EXPECT_TRUE(ImageBlockAt(full, static_cast<std::uint32_t>(kImageCapacity - 512), 512).has_value());
  EXPECT_FALSE(ImageBlockAt(full, static_cast<std::uint32_t>(kImageCapacity - 256), 512).has_value());
}

TEST(ImageBlocks, ProgressIsWholePercentsUpToAHundred) {
  EXPECT_EQ(SentPercent(512, 1000), 51);
  EXPECT_EQ(SentPercent(1000, 1000), 100);
  EXPECT_EQ(SentPercent(1024, 1000), 100);  // the CRC's block goes past the image
  EXPECT_EQ(SentPercent(512, 0), 0);
}

}  // namespace
