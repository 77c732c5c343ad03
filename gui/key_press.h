// Space and Enter press a control that acts as a button, as they press a push button in a dialog.
#pragma once

#include <QObject>
#include <functional>

class QWidget;

namespace lumivane::gui {

class KeyPress final : public QObject {
 public:
  // Owned by the widget; press runs on Enter or Return (and on Space unless the widget handles Space
  // itself, as a button does).
  KeyPress(QWidget& widget, std::function<void()> press, bool space_too);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::function<void()> press_;
  bool space_too_;
};

}  // namespace lumivane::gui
