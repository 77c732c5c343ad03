// The windows on screen: the views of every form's controls, built in component order, the redraw of
// whatever the model marked dirty, and the path of every user action (through the event pump).
#pragma once

#include <QWidget>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "gui/control_view.h"
#include "gui/event_pump.h"
#include "gui/form_view.h"
#include "vcl/forms.h"

namespace lumivane::gui {

class Display final : public ViewContext {
 public:
  explicit Display(EventPump& pump);
  ~Display() override;
  Display(const Display&) = delete;
  Display& operator=(const Display&) = delete;

  // Builds the views of a form and shows the model's state in them; the window stays hidden.
  FormView& AddForm(vcl::TForm& form);
  // Redraws the dirty controls of every form and clears their marks.
  void RedrawDirty();
  void ShowForm(const vcl::TForm& form);

  FormView* ViewOf(const vcl::TForm& form) const;
  ControlView* ViewOf(const vcl::TControl& control) const;
  // The widget that shows a control, or nullptr when it has none (no parent, not visual).
  QWidget* WidgetOf(const vcl::TControl& control) const;

  void Act(ControlView& origin, const std::function<void()>& action) override;

 private:
  struct Window {
    std::unique_ptr<FormView> form;
    std::vector<std::pair<vcl::TControl*, std::unique_ptr<ControlView>>> controls;  // component order
  };
  std::unique_ptr<ControlView> MakeView(vcl::TControl& control);

  EventPump& pump_;
  std::vector<Window> windows_;
  std::unordered_map<const vcl::TControl*, ControlView*> views_;
  bool closing_ = false;
};

}  // namespace lumivane::gui
