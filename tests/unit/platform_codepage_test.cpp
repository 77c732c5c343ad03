// CP936 (language files, RDM labels) <-> UTF-8 (inside the program).
#include <gtest/gtest.h>

#include <string>

#include "platform/codepage.h"

namespace platform {
namespace {

// "查找节点Node" in CP936.
const std::string kFindNodesCp936 =
    "\xB2\xE9"  // 查
    "\xD5\xD2"  // 找
    "\xBD\xDA"  // 节
    "\xB5\xE3"  // 点
    "Node";
// The same in UTF-8.
const std::string kFindNodesUtf8 =
    "\xE6\x9F\xA5"  // 查 U+67E5
    "\xE6\x89\xBE"  // 找 U+627E
    "\xE8\x8A\x82"  // 节 U+8282
    "\xE7\x82\xB9"  // 点 U+70B9
    "Node";

TEST(Codepage, ChineseCaptionSurvivesBothWays) {
  EXPECT_EQ(Cp936ToUtf8(kFindNodesCp936), kFindNodesUtf8);
  EXPECT_EQ(Utf8ToCp936(kFindNodesUtf8), kFindNodesCp936);
  EXPECT_EQ(Cp936ToUtf8(Utf8ToCp936("查找节点Node")), "查找节点Node");  // source text is UTF-8
  EXPECT_EQ(Cp936ToUtf8(""), "");
  EXPECT_EQ(Utf8ToCp936(""), "");
}

TEST(Codepage, EuroSignIsTheSingleByteOfCodePage936) {
  EXPECT_EQ(Cp936ToUtf8("\x80"), "\xE2\x82\xAC");  // U+20AC
  EXPECT_EQ(Utf8ToCp936("\xE2\x82\xAC"), "\x80");
}

TEST(Codepage, InvalidCp936BytesBecomeReplacementCharacters) {
  // 0xFF is no lead byte; 0x81 0x20 is a lead byte with a trail byte out of range, so only the lead byte
  // is bad and the space still comes through; a lead byte at the very end is cut off.
  EXPECT_EQ(Cp936ToUtf8("A\xFF"
                        "B"),
            "A\xEF\xBF\xBD"
            "B");
  EXPECT_EQ(Cp936ToUtf8("\x81 x"), "\xEF\xBF\xBD x");
  EXPECT_EQ(Cp936ToUtf8("\xB2\xE9\xB2"),
            "\xE6\x9F\xA5"
            "\xEF\xBF\xBD");
}

TEST(Codepage, CharactersCp936LacksBecomeOneQuestionMarkEach) {
  // U+0151 (o with double acute), U+0E01 (Thai ko kai) and U+1F600 (an emoji) have no CP936 form.
  EXPECT_EQ(Utf8ToCp936("Pet\xC5\x91"
                        "fi \xE0\xB8\x81!"),
            "Pet?fi ?!");
  EXPECT_EQ(Utf8ToCp936("\xF0\x9F\x98\x80"
                        "\xB2"),
            "??");                                              // the emoji, then a stray continuation byte
  EXPECT_EQ(Utf8ToCp936("\xE6\x9F\xA5\xE6\x9F"), "\xB2\xE9?");  // last character cut off
}

TEST(Codepage, LongTextIsConvertedWhole) {
  std::string cp936;
  std::string utf8;
  for (int i = 0; i < 1000; ++i) {
    cp936 += kFindNodesCp936;
    utf8 += kFindNodesUtf8;
  }
  EXPECT_EQ(Cp936ToUtf8(cp936), utf8);
  EXPECT_EQ(Utf8ToCp936(utf8), cp936);
}

}  // namespace
}  // namespace platform
