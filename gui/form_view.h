// The view of a window: a top-level Qt widget with the window's caption, size and colour. Closing it
// and resizing it are user actions of the model; the model decides whether the window hides.
#pragma once

#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "gui/control_view.h"
#include "vcl/forms.h"

namespace lumivane::gui {

class FormWidget final : public QWidget {
 public:
  std::function<void()> on_close;
  std::function<void(QSize)> on_resize;
  // The widgets Tab visits, in order (gui/tab_order.h); empty: Qt's own order.
  std::function<std::vector<QWidget*>()> tab_stops;

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool focusNextPrevChild(bool next) override;
  void resizeEvent(QResizeEvent* event) override;
};

class FormView final : public ControlView {
 public:
  FormView(vcl::TForm& model, ViewContext& context);
  ~FormView() override;
  QWidget& Widget() override { return *widget_; }
  vcl::TForm& Form() const { return form_; }
  // Shows the window and brings it to the front.
  void ShowAndRaise();
  void SetTabStops(std::function<std::vector<QWidget*>()> tab_stops) {
    widget_->tab_stops = std::move(tab_stops);
  }
  // Destroys the window's widgets (and with them every child widget) ahead of the views.
  void DestroyWidgets() { widget_.reset(); }

 private:
  void RedrawContent() override;
  Background BackgroundKind() const override { return Background::Window; }
  bool PlacedAtBounds() const override { return false; }

  vcl::TForm& form_;
  std::unique_ptr<FormWidget> widget_;
  bool shown_visible_;
  bool applying_ = false;
};

}  // namespace lumivane::gui
