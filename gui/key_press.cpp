/*
 * Filters one widget's events, runs the callback on an unmodified Enter, Return or, if asked,
 * Space, and consumes that press so the widget does not handle it as well.
 */
#include "gui/key_press.h"

#include <QKeyEvent>
#include <QWidget>

namespace lumivane::gui {

KeyPress::KeyPress(QWidget& widget, std::function<void()> press, bool space_too)
    : QObject(&widget), press_(std::move(press)), space_too_(space_too) {
  widget.installEventFilter(this);
}

bool KeyPress::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
  const auto* key = static_cast<QKeyEvent*>(event);
  const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
  const bool space = space_too_ && key->key() == Qt::Key_Space;
  // A held key presses once, and the keypad flag is ignored because the keypad's Enter carries it.
  if ((!enter && !space) || key->isAutoRepeat() ||
      (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
    return QObject::eventFilter(watched, event);
  }
  press_();
  return true;
}

}  // namespace lumivane::gui
