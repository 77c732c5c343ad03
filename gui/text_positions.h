// Carets and selections: the model counts code points, Qt counts UTF-16 units.
#pragma once

#include <QString>
#include <cstddef>

namespace lumivane::gui {

// The number of code points in text before the UTF-16 index (a split surrogate pair counts whole).
std::size_t CodePointsBefore(const QString& text, int utf16_index);
// The UTF-16 index at which the code point with the given index starts (the end when beyond it).
int Utf16IndexOfCodePoint(const QString& text, std::size_t code_point_index);

}  // namespace lumivane::gui
