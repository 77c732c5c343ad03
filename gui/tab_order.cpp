#include "gui/tab_order.h"

#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <map>

#include "vcl/comctrls.h"

namespace lumivane::gui {
namespace {

// A control joins a row when its top lies within half a height of the row's top, the height being the
// smaller of its own and the lowest in the row yet; or, being of like height with the row's first
// control, its centre lies that close to that control's. So a tall picture beside the first row neither
// pulls in the row its middle passes nor a tall group below.
bool JoinsRow(const vcl::TBounds& first, int row_height, const vcl::TBounds& b) {
  const int smaller = std::min(row_height, b.Height);
  if (2 * std::abs(first.Top - b.Top) <= smaller) return true;
  const int larger = std::max(first.Height, b.Height);
  const int centres2 =
      std::abs((2 * first.Top + first.Height) - (2 * b.Top + b.Height));  // twice the distance
  return larger <= 2 * std::min(first.Height, b.Height) && centres2 <= smaller;
}

std::vector<const vcl::TControl*> InReadingOrder(std::vector<const vcl::TControl*> controls) {
  std::stable_sort(controls.begin(), controls.end(), [](const vcl::TControl* a, const vcl::TControl* b) {
    return a->Bounds().Top < b->Bounds().Top;
  });
  std::vector<const vcl::TControl*> ordered;
  std::vector<bool> placed(controls.size(), false);
  for (std::size_t first = 0; first < controls.size(); ++first) {
    if (placed[first]) continue;
    std::vector<const vcl::TControl*> row{controls[first]};
    placed[first] = true;
    int row_height = controls[first]->Bounds().Height;
    for (std::size_t other = first + 1; other < controls.size(); ++other) {
      if (placed[other] || !JoinsRow(controls[first]->Bounds(), row_height, controls[other]->Bounds()))
        continue;
      row.push_back(controls[other]);
      placed[other] = true;
      row_height = std::min(row_height, controls[other]->Bounds().Height);
    }
    std::stable_sort(row.begin(), row.end(), [](const vcl::TControl* a, const vcl::TControl* b) {
      return a->Bounds().Left < b->Bounds().Left;
    });
    ordered.insert(ordered.end(), row.begin(), row.end());
  }
  return ordered;
}

void Visit(const vcl::TControl* container,
           const std::map<const vcl::TControl*, std::vector<const vcl::TControl*>>& children,
           std::vector<const vcl::TControl*>& out) {
  const auto found = children.find(container);
  if (found == children.end()) return;
  // The pages of a page control all lie at the same place: they keep their order.
  const bool pages = dynamic_cast<const vcl::TPageControl*>(container) != nullptr;
  for (const vcl::TControl* child : pages ? found->second : InReadingOrder(found->second)) {
    out.push_back(child);
    Visit(child, children, out);
  }
}

}  // namespace

std::vector<const vcl::TControl*> TabOrder(const vcl::TForm& form) {
  std::map<const vcl::TControl*, std::vector<const vcl::TControl*>> children;
  for (const vcl::TControl* control : form.AllControls()) {
    if (control->Parent() != nullptr) children[control->Parent()].push_back(control);
  }
  std::vector<const vcl::TControl*> order;
  Visit(&form, children, order);
  return order;
}

std::vector<QWidget*> TabStops(const vcl::TForm& form,
                               const std::function<QWidget*(const vcl::TControl&)>& widget_of) {
  std::vector<QWidget*> stops;
  for (const vcl::TControl* control : TabOrder(form)) {
    QWidget* widget = widget_of(*control);
    while (widget != nullptr && widget->focusProxy() != nullptr) widget = widget->focusProxy();
    if (widget == nullptr || (widget->focusPolicy() & Qt::TabFocus) == 0) continue;
    if (!widget->isVisible() || !widget->isEnabled()) continue;
    stops.push_back(widget);
  }
  return stops;
}

}  // namespace lumivane::gui
