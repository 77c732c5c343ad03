/*
 * Splits a script line into words while keeping the raw line, so that free text can be cut from it
 * later. The constructor records each word with the offset just past it, and TextAfterWord starts
 * from that offset. ParseInteger and IsValidUtf8 stand apart and report bad input through their
 * return value.
 */
#include "headless/script_line.h"

#include <charconv>

namespace lumivane::headless {

namespace {

bool IsBlankChar(char c) { return c == ' ' || c == '\t'; }

}  // namespace

ScriptLine::ScriptLine(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  line_ = std::string(line);
  std::size_t i = 0;
  while (i < line_.size()) {
    while (i < line_.size() && IsBlankChar(line_[i])) ++i;
    if (i == line_.size() || line_[i] == '#') break;
    const std::size_t start = i;
    while (i < line_.size() && !IsBlankChar(line_[i])) ++i;
    words_.push_back(line_.substr(start, i - start));
    // Offsets index line_, which has already lost its carriage return; for "type A  x" they are 4,
    // 6 and 9.
    word_ends_.push_back(i);
  }
}

std::string ScriptLine::TextAfterWord(std::size_t word) const {
  const std::size_t end = word_ends_.at(word);
  return end < line_.size() ? line_.substr(end + 1) : std::string();
}

std::optional<int> ParseInteger(std::string_view word) {
  int value = 0;
  const char* first = word.data();
  const char* last = word.data() + word.size();
  const auto [ptr, ec] = std::from_chars(first, last, value);
  // from_chars accepts no leading blank or plus, and ptr must reach the end, so "+5" and "12x"
  // give nothing.
  if (word.empty() || ec != std::errc() || ptr != last) return std::nullopt;
  return value;
}

bool IsValidUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = 0;
    char32_t value = 0;
    char32_t smallest = 0;
    if (lead < 0x80) {
      ++i;
      continue;
    } else if ((lead & 0xE0u) == 0xC0u) {
      length = 2;
      value = lead & 0x1Fu;
      smallest = 0x80;
    } else if ((lead & 0xF0u) == 0xE0u) {
      length = 3;
      value = lead & 0x0Fu;
      smallest = 0x800;
    } else if ((lead & 0xF8u) == 0xF0u) {
      length = 4;
      value = lead & 0x07u;
      smallest = 0x10000;
    } else {
      return false;
    }
    if (text.size() - i < length) return false;
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0u) != 0x80u) return false;
      value = (value << 6) | (next & 0x3Fu);
    }
    // The bytes C0 80 decode to 0, below the smallest 0x80 for two bytes, and are refused.
    if (value < smallest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return false;
    i += length;
  }
  return true;
}

}  // namespace lumivane::headless
