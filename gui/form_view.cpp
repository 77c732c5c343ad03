#include "gui/form_view.h"

#include <QCloseEvent>
#include <QResizeEvent>

namespace lumivane::gui {

void FormWidget::closeEvent(QCloseEvent* event) {
  // The model closes the window (or ends the program); Qt must not hide it behind the model's back.
  event->ignore();
  if (on_close) on_close();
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
