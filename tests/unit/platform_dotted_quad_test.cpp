// Dotted-decimal text <-> 32-bit IPv4 address.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/dotted_quad.h"

namespace platform {
namespace {

struct ParseCase {
  std::string_view text;
  std::optional<std::uint32_t> expected;
};

// A match has to cover the whole text, so a space, newline, sign or extra dot at either end
// refuses it. Each part takes one to three digits and at most 255.
TEST(ParseDottedQuad, AcceptsFourDecimalPartsAndNothingElse) {
  const ParseCase cases[] = {
      {"192.168.1.10", 0xC0A8010Au},    {"0.0.0.0", 0x00000000u},
      {"255.255.255.255", 0xFFFFFFFFu}, {"2.0.0.10", 0x0200000Au},
      {"010.001.0.9", 0x0A010009u},  // leading zeros are decimal, not octal
      {"256.0.0.1", std::nullopt},      {"1.2.3.999", std::nullopt},
      {"1.2.3", std::nullopt},          {"1.2.3.4.5", std::nullopt},
      {"1.2.3.", std::nullopt},         {".1.2.3", std::nullopt},
      {"1..2.3", std::nullopt},         {"", std::nullopt},
      {" 1.2.3.4", std::nullopt},       {"1.2.3.4 ", std::nullopt},
      {"1.2.3.4\n", std::nullopt},      {"+1.2.3.4", std::nullopt},
      {"-1.2.3.4", std::nullopt},       {"0x1.2.3.4", std::nullopt},
      {"0001.2.3.4", std::nullopt},  // four digits, even with a small value
      {"16909060", std::nullopt},    // inet_addr's single-number form
      {"host.example", std::nullopt},
  };
  for (const ParseCase& c : cases) {
    EXPECT_EQ(ParseDottedQuad(c.text), c.expected) << '"' << c.text << '"';
  }
}

TEST(DottedQuad, WritesMostSignificantByteFirstWithoutPadding) {
  EXPECT_EQ(DottedQuad(0xC0A8010Au), "192.168.1.10");
  EXPECT_EQ(DottedQuad(0x00000000u), "0.0.0.0");
  EXPECT_EQ(DottedQuad(0xFFFFFFFFu), "255.255.255.255");
  EXPECT_EQ(DottedQuad(0x02FFFFFFu), "2.255.255.255");
  EXPECT_EQ(DottedQuad(0x7F000001u), "127.0.0.1");
  EXPECT_EQ(DottedQuad(0x0A640A09u), "10.100.10.9");  // a zero inside a part is written
  EXPECT_EQ(DottedQuad(0xC8D3650Bu), "200.211.101.11");
}

}  // namespace
}  // namespace platform
