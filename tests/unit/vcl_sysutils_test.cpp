/*
 * Pins the library's conversions from text: integers, colours given by name or integer form, and
 * UTF-8 text measured by code point. The integer rules sit in a table run through TryStrToInt,
 * while the throwing forms are checked for their exact message, which colours share with integers.
 */
#include <gtest/gtest.h>

#include "vcl/graphics.h"
#include "vcl/sysutils.h"

namespace {

struct IntCase {
  const char* text;
  bool ok;
  std::int32_t value;
};

TEST(StrToInt, ConvertsLikeTheLibraryAndRejectsEverythingElse) {
  // A leading zero stays decimal (017 is 17), while $, 0x and x mark hexadecimal. Eight hex digits
  // fill all 32 bits, so $FFFFFFFF is -1. Leading blanks pass, trailing ones do not.
  const IntCase cases[] = {
      {"0", true, 0},
      {"017", true, 17},
      {"  42", true, 42},
      {"-5", true, -5},
      {"+7", true, 7},
      {"$1F", true, 31},
      {"0x1f", true, 31},
      {"x10", true, 16},
      {"$FFFFFFFF", true, -1},
      {"2147483647", true, 2147483647},
      {"-2147483648", true, INT32_MIN},
      {"2147483648", false, 0},
      {"", false, 0},
      {"12a", false, 0},
      {"0abc", false, 0},
      {"1 ", false, 0},
      {"--1", false, 0},
      {"040000", true, 40000},
      {"0-5", false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::int32_t v = 0;
    EXPECT_EQ(vcl::TryStrToInt(c.text, v), c.ok);
    // The value column counts only for accepted text; the 0 in rejected rows is a filler.
    if (c.ok) {
      EXPECT_EQ(v, c.value);
    }
  }
}

TEST(StrToInt, ErrorNamesTheTextInTheLibrarysWords) {
  try {
    vcl::StrToInt("abc");
    FAIL() << "no error raised";
  } catch (const vcl::EConvertError& e) {
    EXPECT_STREQ(e.what(), "'abc' is not a valid integer value");
  }
}

TEST(ColorFromText, AcceptsNamesAndIntegerFormsOnly) {
  EXPECT_EQ(vcl::ColorFromText("clLime"), 0x00FF00);
  EXPECT_EQ(vcl::ColorFromText("clblack"), 0x000000);
  EXPECT_EQ(vcl::ColorFromText("0x002e2e2e"), 0x2E2E2E);
  EXPECT_EQ(vcl::ColorFromText("$00FF0000"), 0xFF0000);  // blue: 0x00BBGGRR
  EXPECT_EQ(vcl::ColorFromText("255"), 0x0000FF);        // red
  EXPECT_EQ(vcl::ColorFromText("clWindowFrame"), vcl::clWindowFrame);
  try {
    vcl::ColorFromText("darkish");
    FAIL() << "no error raised";
  } catch (const vcl::EConvertError& e) {
    EXPECT_STREQ(e.what(), "'darkish' is not a valid integer value");
  }
}

TEST(Utf8Text, CountsAndCutsByCodePoint) {
  // Each Chinese character here takes three bytes, so code point 2, the N, starts at byte 6.
  EXPECT_EQ(vcl::CodePointCount("查找Node"), 6u);
  EXPECT_EQ(vcl::ByteOffsetOfCodePoint("查找Node", 2), 6u);
  EXPECT_EQ(vcl::EncodeUtf8(U'节'), "节");
}

}  // namespace
