/*
 * Works as an event filter on one line edit, turning key presses, input-method commits, cut and
 * paste into calls of the handlers. eventFilter sorts events by type and passes key presses to
 * KeyPress, which tests the special keys in order and treats what remains as possible text.
 * Returning true keeps an event from the edit; returning false lets the edit handle it itself.
 */
#include "gui/typed_key_filter.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <array>

namespace lumivane::gui {
namespace {

constexpr char32_t kBackspace = 8;

// Keys that leave the text alone: the line edit may handle them itself.
bool OnlyMovesOrCopies(const QKeyEvent& event) {
  constexpr std::array kKeys{
      Qt::Key_Left,    Qt::Key_Right,    Qt::Key_Up,   Qt::Key_Down,    Qt::Key_Home,     Qt::Key_End,
      Qt::Key_PageUp,  Qt::Key_PageDown, Qt::Key_Tab,  Qt::Key_Backtab, Qt::Key_Escape,   Qt::Key_Shift,
      Qt::Key_Control, Qt::Key_Alt,      Qt::Key_Meta, Qt::Key_AltGr,   Qt::Key_CapsLock, Qt::Key_NumLock};
  for (const auto key : kKeys) {
    if (event.key() == key) return true;
  }
  if (event.key() >= Qt::Key_F1 && event.key() <= Qt::Key_F35) return true;
  return event.matches(QKeySequence::Copy) || event.matches(QKeySequence::SelectAll);
}

// Goes by UTF-32, so a character that takes two UTF-16 units in the QString reaches the handler as
// one call.
void ForEachCodePoint(const QString& text, const std::function<void(char32_t)>& each) {
  for (const char32_t code_point : text.toUcs4()) each(code_point);
}

// One control character rejects the whole text: 0x1F fails and 0x20 passes. Empty text, as a key
// that types nothing gives, fails too.
bool Printable(const QString& text) {
  if (text.isEmpty()) return false;
  for (const char32_t code_point : text.toUcs4()) {
    if (code_point < 0x20 || code_point == 0x7F) return false;
  }
  return true;
}

}  // namespace

TypedKeyFilter::TypedKeyFilter(QLineEdit& edit, TypedKeyHandlers handlers)
    : QObject(&edit), edit_(edit), handlers_(std::move(handlers)) {
  edit.installEventFilter(this);
  edit.setContextMenuPolicy(Qt::NoContextMenu);  // its Paste, Cut, Undo and Delete would bypass the model
  edit.setAcceptDrops(false);
  edit.setDragEnabled(false);
}

bool TypedKeyFilter::eventFilter(QObject* watched, QEvent* event) {
  if (watched != &edit_) return false;
  switch (event->type()) {
    case QEvent::ShortcutOverride:
      // Let the edit see every key first, so that no window shortcut takes a typed character.
      event->accept();
      return false;
    case QEvent::KeyPress:
      return KeyPress(static_cast<QKeyEvent&>(*event));
    case QEvent::InputMethod: {
      const auto& input = static_cast<QInputMethodEvent&>(*event);
      // Only committed text is passed on; text still being composed is dropped with the event, so
      // the edit does not show it.
      if (!input.commitString().isEmpty() && handlers_.key)
        ForEachCodePoint(input.commitString(), handlers_.key);
      return true;
    }
    case QEvent::MouseButtonRelease:
      // The middle button pastes the selection on X11.
      return static_cast<QMouseEvent&>(*event).button() == Qt::MiddleButton;
    default:
      return false;
  }
}

bool TypedKeyFilter::KeyPress(QKeyEvent& event) {
  // Tested before the text branch, so Return is either swallowed here or left to the edit, and the
  // key handler is not called for it.
  if (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter) return handlers_.swallow_return;
  if (OnlyMovesOrCopies(event)) return false;
  if (event.matches(QKeySequence::Paste)) {
    if (handlers_.paste) handlers_.paste(QGuiApplication::clipboard()->text());
    return true;
  }
  if (event.matches(QKeySequence::Cut)) {
    // Cut is a copy followed by a Backspace through the key handler. With no selection, or in an
    // echo mode that hides the text, the clipboard and the model stay untouched, yet the key is
    // still consumed.
    if (edit_.hasSelectedText() && edit_.echoMode() == QLineEdit::Normal) {
      QGuiApplication::clipboard()->setText(edit_.selectedText());
      if (handlers_.key) handlers_.key(kBackspace);
    }
    return true;
  }
  if (event.key() == Qt::Key_Backspace) {
    if (handlers_.key) handlers_.key(kBackspace);
    return true;
  }
  if (event.key() == Qt::Key_Delete) {
    if (handlers_.delete_forward) handlers_.delete_forward();
    return true;
  }
  const bool command = (event.modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) != 0;
  if (!command && Printable(event.text()) && handlers_.key) ForEachCodePoint(event.text(), handlers_.key);
  // Anything else (undo, redo, the line-editing shortcuts) would change the text behind the model.
  return true;
}

}  // namespace lumivane::gui
