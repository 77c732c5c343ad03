// A widget that reports a left-button click (press and release inside it), as the model's OnClick
// expects from labels, pictures, panels and edits.
#pragma once

#include <QMouseEvent>
#include <functional>

namespace lumivane::gui {

template <class Base>
class Clickable : public Base {
 public:
  using Base::Base;
  std::function<void()> on_click;

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton) pressed_ = true;
    Base::mousePressEvent(event);
    event->accept();
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    const bool click =
        pressed_ && event->button() == Qt::LeftButton && this->rect().contains(event->position().toPoint());
    if (event->button() == Qt::LeftButton) pressed_ = false;
    Base::mouseReleaseEvent(event);
    event->accept();
    if (click && on_click) on_click();
  }

 private:
  bool pressed_ = false;
};

}  // namespace lumivane::gui
