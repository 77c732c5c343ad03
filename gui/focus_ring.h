// A frame drawn around whichever control has the keyboard focus, so that the focus shows on every kind
// of control (flat buttons and labels draw none of their own, and the dark look hides the style's).
#pragma once

#include <QPointer>
#include <QWidget>

namespace lumivane::gui {

class FocusRing final : public QWidget {
 public:
  // Drawn over the window, around the control of that window that has the focus; owned by the window.
  explicit FocusRing(QWidget& window);

  // The widget the ring is drawn around (the control, for a focus inside one: a combo box's edit).
  static QWidget* Framed(QWidget* focused);

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Follow(QWidget* focused);
  void Place();

  QPointer<QWidget> target_;
};

}  // namespace lumivane::gui
