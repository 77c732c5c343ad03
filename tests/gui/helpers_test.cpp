// The small translations between the model's terms and Qt's: filters, carets, keys, colours, fonts and
// picture placement.
#include <gtest/gtest.h>

#include <Qt>

#include "gui/file_filter.h"
#include "gui/image_view.h"
#include "gui/look.h"
#include "gui/text_positions.h"
#include "gui/virtual_keys.h"

namespace lumivane::gui {
namespace {

TEST(FileFilterTest, ModelFiltersBecomeQtNameFilters) {
  struct Case {
    const char* filter;
    QStringList expected;
  };
  // A missing or empty pattern means all files, so "LUMIVANE" and "All|" both end in (*). Patterns
  // are trimmed and blank ones dropped: " *.bin ; ;*.wd " leaves *.bin and *.wd. An empty label
  // leaves the bare pattern, and an empty filter gives no entry at all.
  const Case cases[] = {
      {"", {}},
      {"LUMIVANE", {"LUMIVANE (*)"}},
      {"Patch|*.LUMIVANE", {"Patch (*.LUMIVANE)"}},
      {"Image|*.bin;*.IAP|Hex|*.hex", {"Image (*.bin *.IAP)", "Hex (*.hex)"}},
      {"Image| *.bin ; ;*.wd |", {"Image (*.bin *.wd)"}},
      {"All|", {"All (*)"}},
      {"|*.wd", {"*.wd"}},
      {"中文|*.txt", {"中文 (*.txt)"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(QtNameFilters(c.filter), c.expected) << c.filter;
  }
}

TEST(TextPositionsTest, CaretsConvertBetweenCodePointsAndUtf16Units) {
  // "a", a CJK character (one unit), a character outside the basic plane (two units), "b".
  const QString text = QString::fromUtf8(
      "a\xE4\xB8\xAD\xF0\x9F\x8E\xB5"
      "b");
  // Four characters in five units; the table below relies on this.
  ASSERT_EQ(text.size(), 5);
  struct Case {
    int utf16;
    std::size_t code_points;
  };
  // Index 3 is left out because it falls between the two halves of the third character. Index 4
  // lies after that character, so three code points come before it.
  const Case cases[] = {{0, 0}, {1, 1}, {2, 2}, {4, 3}, {5, 4}};
  for (const Case& c : cases) {
    EXPECT_EQ(CodePointsBefore(text, c.utf16), c.code_points) << c.utf16;
    EXPECT_EQ(Utf16IndexOfCodePoint(text, c.code_points), c.utf16) << c.code_points;
  }
  // Positions past the end stop at the end: 4 code points in one direction, 5 units in the other.
  EXPECT_EQ(CodePointsBefore(text, 99), 4u);
  EXPECT_EQ(Utf16IndexOfCodePoint(text, 99), 5);
}

TEST(VirtualKeysTest, QtKeysMapToTheVirtualKeyCodes) {
  struct Case {
    int qt_key;
    int virtual_key;
  };
  // Digits and letters give their ASCII codes, and the function keys count up from 112, so F12 is
  // 112 + 11 = 123. Both Enter keys give 13, and a key without a code gives 0.
  const Case cases[] = {{Qt::Key_Up, 38},     {Qt::Key_Down, 40}, {Qt::Key_Delete, 46}, {Qt::Key_Return, 13},
                        {Qt::Key_Enter, 13},  {Qt::Key_0, 48},    {Qt::Key_9, 57},      {Qt::Key_A, 65},
                        {Qt::Key_Z, 90},      {Qt::Key_F1, 112},  {Qt::Key_F12, 123},   {Qt::Key_Space, 32},
                        {Qt::Key_Escape, 27}, {Qt::Key_Home, 36}, {Qt::Key_yen, 0}};
  for (const Case& c : cases) EXPECT_EQ(VirtualKeyOf(c.qt_key), c.virtual_key) << c.qt_key;
}

TEST(LookTest, ColoursAreResolvedThroughTheModelsPalette) {
  EXPECT_EQ(ToQColor(vcl::clFuchsia), QColor(255, 0, 255));
  // Red is the lowest byte, so 0x56 becomes red and 0x12 blue.
  EXPECT_EQ(ToQColor(0x123456), QColor(0x56, 0x34, 0x12));  // 0x00BBGGRR
  EXPECT_EQ(ToQColor(vcl::clWindowFrame).rgb(), QColor(0x20, 0x20, 0x20).rgb());
  EXPECT_EQ(ToQColor(vcl::clBtnFace).rgb(), QColor(0x3C, 0x3C, 0x3C).rgb());
}

TEST(LookTest, FontsKeepTheirPixelHeightAndFallBackToACjkFamily) {
  vcl::TFont font;
  // The sign is dropped: -19 is shown 19 pixels high.
  font.Height = -19;
  font.Bold = true;
  const QFont shown = ToQFont(font);
  EXPECT_EQ(shown.pixelSize(), 19);
  EXPECT_TRUE(shown.bold());
  // A replaced Latin face still needs the CJK family behind it for Chinese text, a Chinese face
  // maps to that family alone, and an unknown face is kept in front of both.
  EXPECT_EQ(FontFamiliesFor("MS Sans Serif"), (QStringList{"DejaVu Sans", "WenQuanYi Micro Hei"}));
  EXPECT_EQ(FontFamiliesFor("宋体"), QStringList{"WenQuanYi Micro Hei"});
  EXPECT_EQ(FontFamiliesFor("Unknown Face"),
            (QStringList{"Unknown Face", "DejaVu Sans", "WenQuanYi Micro Hei"}));
}

TEST(PictureRectTest, StretchAndProportionalPlaceThePicture) {
  struct Case {
    QSize picture;
    bool stretch;
    bool proportional;
    QRect expected;
  };
  // Keeping the shape means using the smaller of the two scale factors. A 50 x 50 picture could
  // grow 4 times across but only 2 times down, so it becomes 100 x 100; a 400 x 100 one must halve
  // across, so it becomes 200 x 50. A picture without a size gives a null rectangle.
  const QSize box(200, 100);
  const Case cases[] = {
      {{50, 50}, false, false, {0, 0, 50, 50}},    // own size
      {{400, 50}, false, false, {0, 0, 400, 50}},  // own size, cut by the box
      {{50, 50}, true, false, {0, 0, 200, 100}},   // stretched to fill
      {{50, 50}, true, true, {0, 0, 100, 100}},    // enlarged keeping its shape
      {{50, 50}, false, true, {0, 0, 50, 50}},     // small enough: own size
      {{400, 100}, false, true, {0, 0, 200, 50}},  // shrunk keeping its shape
      {{0, 0}, true, true, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PictureRect(c.picture, box, c.stretch, c.proportional), c.expected)
        << c.picture.width() << "x" << c.picture.height() << " " << c.stretch << c.proportional;
  }
}

}  // namespace
}  // namespace lumivane::gui
