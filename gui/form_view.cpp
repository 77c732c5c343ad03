#include "gui/form_view.h"

#include <QApplication>
#include <QCloseEvent>
#include <QResizeEvent>

#include "gui/focus_ring.h"

namespace lumivane::gui {

void FormWidget::closeEvent(QCloseEvent* event) {
  // The model closes the window (or ends the program); Qt must not hide it behind the model's back.
  event->ignore();
  if (on_close) on_close();
}

bool FormWidget::focusNextPrevChild(bool next) {
  if (!tab_stops) return QWidget::focusNextPrevChild(next);
  const std::vector<QWidget*> stops = tab_stops();
  if (stops.empty()) return QWidget::focusNextPrevChild(next);
  // The stop that holds the focus, or holds the widget that does (a combo box's edit).
  const QWidget* focused = QApplication::focusWidget();
  std::ptrdiff_t at = -1;
  for (std::size_t i = 0; i < stops.size() && at < 0; ++i) {
    if (stops[i] == focused || stops[i]->isAncestorOf(focused)) at = static_cast<std::ptrdiff_t>(i);
  }
  const auto n = static_cast<std::ptrdiff_t>(stops.size());
  const std::ptrdiff_t to = at < 0 ? (next ? 0 : n - 1) : (at + (next ? 1 : n - 1)) % n;
  stops[static_cast<std::size_t>(to)]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
  return true;
}

void FormWidget::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (on_resize) on_resize(event->size());
}

FormView::FormView(vcl::TForm& model, ViewContext& context)
    : ControlView(model, context),
      form_(model),
      widget_(std::make_unique<FormWidget>()),
      shown_visible_(model.Visible()) {
  widget_->setAttribute(Qt::WA_DeleteOnClose, false);
  new FocusRing(*widget_);  // owned by the window
  widget_->on_close = [this] { Act([this] { form_.UserClose(); }); };
  widget_->on_resize = [this](QSize size) {
    if (applying_ || (size.width() == form_.Width() && size.height() == form_.Height())) return;
    Act([this, size] { form_.UserResize(size.width(), size.height()); });
  };
}

FormView::~FormView() = default;

void FormView::ShowAndRaise() {
  if (widget_->isVisible()) {
    widget_->raise();  // a window just shown is in front already
  } else {
    widget_->show();
  }
  widget_->activateWindow();
}

void FormView::RedrawContent() {
  const QString caption = QString::fromStdString(form_.Caption());
  if (widget_->windowTitle() != caption) widget_->setWindowTitle(caption);
  applying_ = true;
  const QSize minimum(form_.Constraints.MinWidth, form_.Constraints.MinHeight);
  if (widget_->minimumSize() != minimum) widget_->setMinimumSize(minimum);
  if (widget_->size() != QSize(form_.Width(), form_.Height())) widget_->resize(form_.Width(), form_.Height());
  if (widget_->pos() != QPoint(form_.Left(), form_.Top())) widget_->move(form_.Left(), form_.Top());
  applying_ = false;
  // Only a change of the model's visibility shows or hides the window: the program shows the main
  // window itself, and a window the program asks to show comes through FormShown.
  if (form_.Visible() != shown_visible_) {
    shown_visible_ = form_.Visible();
    if (shown_visible_) {
      ShowAndRaise();
    } else {
      widget_->hide();
    }
  }
}

}  // namespace lumivane::gui
