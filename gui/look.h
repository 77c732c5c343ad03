// The model's colours and fonts as Qt shows them, and the dark palette the whole program is drawn in.
#pragma once

#include <QColor>
#include <QFont>
#include <QStringList>
#include <string_view>

#include "vcl/graphics.h"

class QApplication;

namespace lumivane::gui {

// System colours resolve to the program's dark palette, like everything the model paints.
QColor ToQColor(vcl::TColor color);

// The families tried for a font name, best first; the CJK family comes last so that Chinese captions
// render whatever Latin family was chosen.
QStringList FontFamiliesFor(std::string_view name);
inline constexpr const char* kCjkFamily = "WenQuanYi Micro Hei";

// Height is in pixels; negative, as the model stores it, names the character height.
QFont ToQFont(const vcl::TFont& font);

// Fusion style with a palette made of the model's system colours, so dialogs and the parts of a widget
// the model says nothing about (headers, scroll bars, popups) match the windows.
void ApplyDarkLook(QApplication& application);

}  // namespace lumivane::gui
