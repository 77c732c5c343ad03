// The bitmap files the pictures are written as, and the sampling of the shapes drawn into them.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "assets/bitmap.h"
#include "assets/canvas.h"

namespace lumivane::assets {
namespace {

TEST(BitmapFile, ThreeByTwoImageHasBothHeadersAndPaddedBottomUpRows) {
  Image image(3, 2);
  image.Set(0, 0, {0xFF, 0x00, 0x00});
  image.Set(1, 0, {0x00, 0xFF, 0x00});
  image.Set(2, 0, {0x00, 0x00, 0xFF});
  image.Set(0, 1, {0xFF, 0xFF, 0xFF});
  image.Set(1, 1, {0x12, 0x34, 0x56});
  image.Set(2, 1, {0x00, 0x00, 0x00});

  const std::vector<std::uint8_t> expected = {
      'B',  'M',               // signature
      0x4E, 0x00, 0x00, 0x00,  // file size 78
      0x00, 0x00, 0x00, 0x00,  // reserved
      0x36, 0x00, 0x00, 0x00,  // pixel rows start at 54
      0x28, 0x00, 0x00, 0x00,  // info header size 40
      0x03, 0x00, 0x00, 0x00,  // width 3
      0x02, 0x00, 0x00, 0x00,  // height 2, positive: bottom row first
      0x01, 0x00,              // planes 1
      0x18, 0x00,              // 24 bits per pixel
      0x00, 0x00, 0x00, 0x00,  // no compression
      0x18, 0x00, 0x00, 0x00,  // pixel bytes 24: two rows of 9 bytes padded to 12
      0xC4, 0x0E, 0x00, 0x00,  // 3780 pixels per metre across (96 dpi)
      0xC4, 0x0E, 0x00, 0x00,  // 3780 pixels per metre down
      0x00, 0x00, 0x00, 0x00,  // no palette
      0x00, 0x00, 0x00, 0x00,  // all colours important
      0xFF, 0xFF, 0xFF,        // bottom row first, each pixel as blue, green, red: white
      0x56, 0x34, 0x12,        //   red 0x12, green 0x34, blue 0x56
      0x00, 0x00, 0x00,        //   black
      0x00, 0x00, 0x00,        //   padding to 12
      0x00, 0x00, 0xFF,        // top row: red
      0x00, 0xFF, 0x00,        //   green
      0xFF, 0x00, 0x00,        //   blue
      0x00, 0x00, 0x00,        //   padding to 12
  };
  EXPECT_EQ(EncodeBmp(image), expected);
}

TEST(BitmapFile, EveryRowIsPaddedToWholeWords) {
  struct Case {
    int width;
    std::size_t file_size;  // 54 header bytes + one padded row
  };
  constexpr std::array kCases = {Case{1, 58}, Case{2, 62}, Case{3, 66},
                                 Case{4, 66}, Case{5, 70}, Case{8, 78}};
  for (const Case& c : kCases) {
    Image image(c.width, 1, {0xAB, 0xAB, 0xAB});
    const std::vector<std::uint8_t> file = EncodeBmp(image);
    ASSERT_EQ(file.size(), c.file_size) << "width " << c.width;
    for (std::size_t i = 54 + 3 * static_cast<std::size_t>(c.width); i < file.size(); ++i) {
      EXPECT_EQ(file[i], 0) << "width " << c.width << ", padding byte " << i;
    }
  }
}

TEST(BitmapFile, EmptyImageIsRefused) {
  EXPECT_THROW(Image(0, 4), std::invalid_argument);
  EXPECT_THROW(Image(4, -1), std::invalid_argument);
}

TEST(Canvas, PartlyCoveredPixelTakesTheMeanOfItsSamples) {
  Canvas canvas(2, 1, {0, 0, 0});
  canvas.FillRect(0, 0, 0.5, 1, {0xFF, 0xFF, 0xFF});  // left half of pixel 0
  canvas.FillRect(1, 0, 2, 1, {0x00, 0xC8, 0x00});    // all of pixel 1
  const Image picture = canvas.Picture();
  EXPECT_EQ(picture.At(0, 0), (Rgb{128, 128, 128}));
  EXPECT_EQ(picture.At(1, 0), (Rgb{0x00, 0xC8, 0x00}));
}

TEST(Canvas, ShapesOverTheEdgeKeepOnlyTheirPartInside) {
  Canvas canvas(4, 4, {0, 0, 0});
  const Rgb white{0xFF, 0xFF, 0xFF};
  canvas.FillCircle({0, 0}, 10, white);
  canvas.Line({-20, 3.5}, {50, 3.5}, 1, {0x10, 0x20, 0x30});
  canvas.Text(-30, -30, 4, "AB", white);
  const Image picture = canvas.Picture();
  EXPECT_EQ(picture.At(3, 2), white);
  EXPECT_EQ(picture.At(0, 3), (Rgb{0x10, 0x20, 0x30}));
  EXPECT_EQ(picture.At(3, 3), (Rgb{0x10, 0x20, 0x30}));
}

TEST(Canvas, LetterMissingFromTheFontIsAnError) {
  Canvas canvas(40, 10, {0, 0, 0});
  EXPECT_THROW(canvas.Text(0, 0, 1, "Ab", {0xFF, 0xFF, 0xFF}), std::invalid_argument);
}

TEST(Canvas, TextInksTheGlyphPixelsScaled) {
  Canvas canvas(12, 16, {0, 0, 0});
  canvas.Text(1, 1, 2, "L", {0xFF, 0xFF, 0xFF});  // a column down the left, a row along the bottom
  const Image picture = canvas.Picture();
  for (int y = 1; y < 15; ++y) EXPECT_EQ(picture.At(1, y).r, 0xFF) << "row " << y;
  for (int x = 1; x < 11; ++x) EXPECT_EQ(picture.At(x, 14).r, 0xFF) << "column " << x;
  EXPECT_EQ(picture.At(4, 4).r, 0);
  EXPECT_EQ(picture.At(0, 0).r, 0);
  EXPECT_EQ(picture.At(1, 15).r, 0);
}

}  // namespace
}  // namespace lumivane::assets
