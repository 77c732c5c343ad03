// A combo box that builds its drop-down list (a popup window holding an item view) only when the list
// first opens, or when Qt itself first needs it, instead of at its first font change: making the list
// costs about half a millisecond a box, and most boxes are never opened in a session.
#pragma once

#include <QComboBox>
#include <QSize>

class QEvent;
class QWidget;

namespace lumivane::gui {

class LateListComboBox final : public QComboBox {
 public:
  explicit LateListComboBox(QWidget* parent);

  // Whether the drop-down list exists yet (asking view() builds it).
  bool ListBuilt() const;
  // Gives the list, when it exists, the box's font and colours (a popup window inherits neither) and makes
  // it at least as wide as the widest item with some room and the scroll bar. Opening the list does it.
  void FitList();

  void showPopup() override;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void changeEvent(QEvent* event) override;

 private:
  mutable bool size_hint_asked_ = false;
};

}  // namespace lumivane::gui
