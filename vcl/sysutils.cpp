/*
 * Converts between text and integers and moves between bytes and code points in UTF-8. TryStrToInt
 * does the parsing, and StrToInt only turns its failure into an exception. The UTF-8 functions
 * find characters by their first bytes, skipping continuation bytes, and DecodeUtf8 takes a
 * character's length from ByteOffsetOfCodePoint.
 */
#include "vcl/sysutils.h"

#include <cctype>
#include <limits>

namespace vcl {
namespace {

int DigitValue(char c, int base) {
  int v = -1;
  if (c >= '0' && c <= '9') v = c - '0';
  if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
  if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
  // Letters are valued first and refused here when too large for the base: "a" is 10, a digit in
  // base 16 but not in base 10.
  return v < base ? v : -1;
}

}  // namespace

// Writes value only on success. Leading blanks are skipped, but trailing ones make the text
// invalid.
bool TryStrToInt(std::string_view text, std::int32_t& value) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  int base = 10;
  // The prefix comes after the sign, so "-$10" is -16.
  if (i < text.size() && (text[i] == '$' || text[i] == 'x' || text[i] == 'X')) {
    base = 16;
    ++i;
  } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  // Rejects text with no digits after sign and prefix, such as "", "-", "$" or "0x".
  if (i == text.size()) return false;
  std::int64_t magnitude = 0;
  // Hexadecimal text may spell any 32-bit pattern (as $FFFFFFFF for -1); decimal must fit the signed range.
  const std::int64_t limit = base == 16 ? 0xFFFFFFFFLL : (negative ? 0x80000000LL : 0x7FFFFFFFLL);
  for (; i < text.size(); ++i) {
    const int d = DigitValue(text[i], base);
    if (d < 0) return false;
    magnitude = magnitude * base + d;
    // Checked after each digit, so magnitude never exceeds 32 bits before the next multiplication
    // and the 64-bit arithmetic cannot overflow.
    if (magnitude > limit) return false;
  }
  std::int64_t result = negative ? -magnitude : magnitude;
  // Folds the number into a signed 32-bit pattern: $80000000 becomes -2147483648.
  if (base == 16) result = static_cast<std::int32_t>(static_cast<std::uint32_t>(result & 0xFFFFFFFFLL));
  value = static_cast<std::int32_t>(result);
  return true;
}

std::int32_t StrToInt(std::string_view text) {
  std::int32_t value = 0;
  if (!TryStrToInt(text, value)) {
    throw EConvertError("'" + std::string(text) + "' is not a valid integer value");
  }
  return value;
}

std::string IntToStr(std::int64_t value) { return std::to_string(value); }

bool SameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // The casts matter because std::tolower is undefined for negative char values other than EOF.
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

std::size_t CodePointCount(std::string_view utf8) {
  std::size_t n = 0;
  for (const char c : utf8) {
    // Continuation bytes have the form 10xxxxxx; "é" (C3 A9) therefore counts once.
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  }
  return n;
}

std::size_t ByteOffsetOfCodePoint(std::string_view utf8, std::size_t code_point_index) {
  std::size_t seen = 0;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    if ((static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80) {
      if (seen == code_point_index) return i;
      ++seen;
    }
  }
  // An index at or past the end gives the size, which is what a caret behind the last character
  // needs.
  return utf8.size();
}

char32_t DecodeUtf8(std::string_view utf8, std::size_t at, std::size_t& next) {
  // The character ends where the next one starts, so at must be the first byte of a character.
  next = ByteOffsetOfCodePoint(utf8.substr(at), 1) + at;
  const auto byte = [&](std::size_t i) {
    return static_cast<char32_t>(static_cast<unsigned char>(utf8[at + i]));
  };
  switch (next - at) {
    case 1:
      return byte(0);
    case 2:
      // For C3 A9 this is 3 << 6 | 0x29, which is 0xE9.
      return (byte(0) & 0x1Fu) << 6 | (byte(1) & 0x3Fu);
    case 3:
      return (byte(0) & 0x0Fu) << 12 | (byte(1) & 0x3Fu) << 6 | (byte(2) & 0x3Fu);
    case 4:
      return (byte(0) & 0x07u) << 18 | (byte(1) & 0x3Fu) << 12 | (byte(2) & 0x3Fu) << 6 | (byte(3) & 0x3Fu);
    default:
      // A run of five or more bytes gives the replacement character, and next still lies behind
      // it.
      return 0xFFFD;
  }
}

// Picks the shortest form by range: 0x20AC takes three bytes, E2 82 AC.
std::string EncodeUtf8(char32_t cp) {
  std::string out;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return out;
}

}  // namespace vcl
