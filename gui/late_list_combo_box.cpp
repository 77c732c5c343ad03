#include "gui/late_list_combo_box.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QFontMetrics>
#include <QScrollBar>
#include <algorithm>

namespace lumivane::gui {

LateListComboBox::LateListComboBox(QWidget* parent) : QComboBox(parent) {}

bool LateListComboBox::ListBuilt() const {
  // Qt makes the list as a window that is a child of the box and holds the item view.
  for (const QObject* child : children()) {
    const auto* widget = qobject_cast<const QWidget*>(child);
    if (widget != nullptr && widget->isWindow() && widget->findChild<QAbstractItemView*>() != nullptr)
      return true;
  }
  return false;
}

void LateListComboBox::FitList() {
  if (!ListBuilt()) return;
  QAbstractItemView& list = *view();
  QWidget& popup = *list.window();
  popup.setFont(font());
  popup.setPalette(palette());
  list.setFont(font());
  list.setPalette(palette());
  const QFontMetrics metrics(font());
  int widest = 0;
  for (int i = 0; i < count(); ++i) widest = std::max(widest, metrics.horizontalAdvance(itemText(i)));
  const int width = widest + 2 * metrics.averageCharWidth() + list.verticalScrollBar()->sizeHint().width();
  if (list.minimumWidth() != width) list.setMinimumWidth(width);
}

void LateListComboBox::showPopup() {
  view();  // builds the list the first time
  FitList();
  QComboBox::showPopup();
}

QSize LateListComboBox::sizeHint() const {
  size_hint_asked_ = true;
  return QComboBox::sizeHint();
}

QSize LateListComboBox::minimumSizeHint() const {
  size_hint_asked_ = true;
  return QComboBox::minimumSizeHint();
}

void LateListComboBox::changeEvent(QEvent* event) {
  // QComboBox answers a font change by building the list to pass the font on, forgetting the size hints
  // it keeps, and placing its line edit anew. Before the list exists the list takes the font when it is
  // fitted; the box skips that handler only while it has no line edit and no size hint was asked for
  // (none is kept), and QWidget's own handling (repaint, new geometry) still runs.
  if (event->type() == QEvent::FontChange && lineEdit() == nullptr && !size_hint_asked_ && !ListBuilt()) {
    QWidget::changeEvent(event);  // NOLINT(bugprone-parent-virtual-call): skips only QComboBox's handler
    return;
  }
  QComboBox::changeEvent(event);
}

}  // namespace lumivane::gui
