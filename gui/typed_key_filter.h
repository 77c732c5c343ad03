// Keeps a line edit's text in the model's hands: every typed character, Backspace, Delete, cut and paste
// go to the model's doors instead of into the QLineEdit; keys that only move the caret or copy pass.
#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QKeyEvent;
class QLineEdit;

namespace lumivane::gui {

struct TypedKeyHandlers {
  std::function<void(char32_t key)> key;      // a character, or Backspace (8)
  std::function<void(const QString&)> paste;  // the clipboard's text
  std::function<void()> delete_forward;       // Delete; may be empty
  bool swallow_return = false;                // Return would make a combo box pick an item by text
};

class TypedKeyFilter final : public QObject {
 public:
  // Installs itself on the line edit, which owns it.
  TypedKeyFilter(QLineEdit& edit, TypedKeyHandlers handlers);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool KeyPress(QKeyEvent& event);

  QLineEdit& edit_;
  TypedKeyHandlers handlers_;
};

}  // namespace lumivane::gui
