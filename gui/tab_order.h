// The keyboard's way through a window: top to bottom, then left to right, inside each container before
// the next control after it, read from the controls' bounds (the component table keeps its own order).
// The window follows it itself on Tab and Shift+Tab, instead of Qt's focus chain, in which a widget
// that passes its focus to a child moves with the children after it.
#pragma once

#include <functional>
#include <vector>

#include "vcl/controls.h"
#include "vcl/forms.h"

class QWidget;

namespace lumivane::gui {

// Every control of the form in the order Tab visits them: rows top to bottom (a control whose top lies
// within half a height of a row's top is in that row), each row left to right, a container's controls
// right after it. Pages of a page control keep their own order.
std::vector<const vcl::TControl*> TabOrder(const vcl::TForm& form);

// The widgets Tab stops at now, in that order: of each control's widget the one that takes the focus
// (a page control's tab bar), where it takes it from Tab and is shown and enabled.
std::vector<QWidget*> TabStops(const vcl::TForm& form,
                               const std::function<QWidget*(const vcl::TControl&)>& widget_of);

}  // namespace lumivane::gui
