// The windows on screen: the views of every form's controls, built in component order, the redraw of
// whatever the model marked dirty, and the path of every user action (through the event pump).
#pragma once

#include <QWidget>
#include <deque>
#include <functional>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "gui/control_view.h"
#include "gui/event_pump.h"
#include "gui/form_view.h"
#include "vcl/comctrls.h"
#include "vcl/forms.h"

namespace lumivane::gui {

class Display final : public ViewContext {
 public:
  explicit Display(EventPump& pump);
  ~Display() override;
  Display(const Display&) = delete;
  Display& operator=(const Display&) = delete;

  // Builds the views of a form and shows the model's state in them; the window stays hidden. The
  // controls on a page that is not shown get their views when the page is first shown (or one of them
  // is asked for): nothing of them is on screen before, and the main window paints sooner without them.
  FormView& AddForm(vcl::TForm& form);
  // Redraws the dirty controls of every form and clears their marks.
  void RedrawDirty();
  void ShowForm(const vcl::TForm& form);

  FormView* ViewOf(const vcl::TForm& form) const;
  FormView* ViewOf(const vcl::TForm& form) { return std::as_const(*this).ViewOf(form); }
  // Asking for a control on a page not shown yet builds that page's views first.
  ControlView* ViewOf(const vcl::TControl& control);
  // The widget that shows a control, or nullptr when it has none (no parent, not visual).
  QWidget* WidgetOf(const vcl::TControl& control);

  void Act(ControlView& origin, const std::function<void()>& action) override;

 private:
  struct Window {
    std::unique_ptr<FormView> form;
    std::vector<std::pair<vcl::TControl*, std::unique_ptr<ControlView>>> controls;  // component order
  };
  std::unique_ptr<ControlView> MakeView(vcl::TControl& control);
  // Makes the view of one control, shows the model's state in it and keeps it in its window.
  void Build(Window& window, vcl::TControl& control);
  // Builds the views still to come of the pages now shown.
  void BuildShownPages();
  void BuildPage(const vcl::TTabSheet& sheet);
  // Tab goes through the window's views top to bottom, left to right (gui/tab_order.h).
  void OrderTabs(const Window& window);
  ControlView* Built(const vcl::TControl& control) const;

  struct PendingPage {
    Window* window;
    const vcl::TTabSheet* sheet;
    std::vector<vcl::TControl*> controls;  // component order
  };

  EventPump& pump_;
  std::deque<Window> windows_;  // a deque: pending pages point into it
  std::unordered_map<const vcl::TControl*, ControlView*> views_;
  std::vector<PendingPage> pending_;
  std::unordered_map<const vcl::TControl*, const vcl::TTabSheet*> pending_page_of_;
  bool closing_ = false;
};

}  // namespace lumivane::gui
