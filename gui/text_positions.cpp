/*
 * Converts caret positions in both directions by walking the string from its start, so each call
 * takes time linear in the text.
 */
#include "gui/text_positions.h"

#include <algorithm>

namespace lumivane::gui {

std::size_t CodePointsBefore(const QString& text, int utf16_index) {
  const qsizetype end = std::clamp<qsizetype>(utf16_index, 0, text.size());
  std::size_t count = 0;
  for (qsizetype i = 0; i < end; ++i) {
    // The second half of a pair adds nothing: in "a", an emoji and "b", indexes 2 and 3 both give
    // 2.
    if (!text[i].isLowSurrogate() || i == 0 || !text[i - 1].isHighSurrogate()) ++count;
  }
  return count;
}

int Utf16IndexOfCodePoint(const QString& text, std::size_t code_point_index) {
  std::size_t seen = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i].isLowSurrogate() && i > 0 && text[i - 1].isHighSurrogate()) continue;
    if (seen == code_point_index) return static_cast<int>(i);
    ++seen;
  }
  return static_cast<int>(text.size());
}

}  // namespace lumivane::gui
