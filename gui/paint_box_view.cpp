/*
 * Shows a paint box by replaying recorded drawing operations, and hands mouse input back to the
 * model. The widget knows nothing of the model: it holds its own list of operations and reports
 * events through callbacks, which the view fills in and wraps in Act. A redraw compares the
 * model's recording with the widget's list and replaces the list only if they differ, which
 * schedules a paint. Being resized or shown leads, once that event is over, to a check whether the
 * model still has to draw for the first time.
 */
#include "gui/paint_box_view.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include "gui/look.h"

namespace lumivane::gui {
namespace {

std::optional<vcl::TMouseButton> ButtonOf(Qt::MouseButton button) {
  switch (button) {
    case Qt::LeftButton:
      return vcl::TMouseButton::Left;
    case Qt::RightButton:
      return vcl::TMouseButton::Right;
    case Qt::MiddleButton:
      return vcl::TMouseButton::Middle;
    default:
      // Other buttons, such as back and forward, have no counterpart here, so their presses and
      // releases are not reported.
      return std::nullopt;
  }
}

// The canvas's rectangles run from left/top up to, not including, right/bottom.
QRect RectOf(const vcl::TCanvasOp& op) {
  // QRect's two-corner constructor includes both corners, hence the -1: left 10 and right 14 cover
  // columns 10 to 13, a width of 4.
  return QRect(QPoint(op.left, op.top), QPoint(op.right - 1, op.bottom - 1));
}

}  // namespace

void PaintWidget::SetOps(std::vector<vcl::TCanvasOp> ops) {
  ops_ = std::move(ops);
  // Only schedules the paint; several calls before Qt gets to it end in one paint of the latest
  // list.
  update();
}

void PaintWidget::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  for (const vcl::TCanvasOp& op : ops_) {
    switch (op.kind) {
      case vcl::TCanvasOp::Kind::Rectangle: {
        const QRect r = RectOf(op);
        // Equal left and right give a width of 0, and there is nothing to fill or outline.
        if (r.width() <= 0 || r.height() <= 0) break;
        painter.fillRect(r, ToQColor(op.brush));
        painter.setPen(QPen(ToQColor(op.pen), 1));
        painter.setBrush(Qt::NoBrush);
        // A one-pixel outline reaches one pixel beyond the rectangle's width and height. Shrunk by
        // one, the outline of columns 10 to 13 falls on 10 and 13, inside the fill.
        painter.drawRect(r.adjusted(0, 0, -1, -1));
        break;
      }
      case vcl::TCanvasOp::Kind::FillRect:
        painter.fillRect(RectOf(op), ToQColor(op.brush));
        break;
      case vcl::TCanvasOp::Kind::TextOut: {
        const QString text = QString::fromStdString(op.text);
        const QFontMetrics metrics(font());
        // The box is measured from the text in the widget's font; only the operation's left and
        // top are used.
        const QRect box(op.left, op.top, metrics.horizontalAdvance(text), metrics.height());
        painter.fillRect(box,
                         ToQColor(op.brush));  // text is drawn on the brush, as on the class library's canvas
        painter.setPen(ToQColor(op.pen));
        painter.drawText(box, Qt::AlignLeft | Qt::AlignTop, text);
        break;
      }
    }
  }
}

void PaintWidget::mousePressEvent(QMouseEvent* event) {
  if (const auto button = ButtonOf(event->button()); button && on_mouse_down) {
    on_mouse_down(*button, event->position().toPoint());
  }
  // Accepted even for a button that is not reported, so the press does not go on to the parent
  // widget.
  event->accept();
}

void PaintWidget::mouseMoveEvent(QMouseEvent* event) {
  if (on_mouse_move) on_mouse_move(event->position().toPoint());
  event->accept();
}

void PaintWidget::mouseReleaseEvent(QMouseEvent* event) {
  // Only a left release inside the widget clicks, but a release outside it is still reported, with
  // coordinates that may be negative or past the edge.
  const auto button = ButtonOf(event->button());
  // The class library clicks before it reports the release.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && on_click)
    on_click();
  if (button && on_mouse_up) on_mouse_up(*button, event->position().toPoint());
  event->accept();
}

void PaintWidget::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (on_sized) on_sized();
}

void PaintWidget::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (on_sized) on_sized();
}

PaintBoxView::PaintBoxView(vcl::TPaintBox& model, QWidget& parent, ViewContext& context)
    : ControlView(model, context), model_(model), widget_(new PaintWidget(&parent)) {
  widget_->setMouseTracking(true);  // moves without a button pressed reach the model too
  widget_->on_mouse_down = [this](vcl::TMouseButton button, QPoint at) {
    Act([this, button, at] { model_.UserMouseDown(button, at.x(), at.y()); });
  };
  widget_->on_mouse_move = [this](QPoint at) { Act([this, at] { model_.UserMouseMove(at.x(), at.y()); }); };
  widget_->on_mouse_up = [this](vcl::TMouseButton button, QPoint at) {
    Act([this, button, at] { model_.UserMouseUp(button, at.x(), at.y()); });
  };
  widget_->on_click = [this] { Act([this] { model_.UserClick(); }); };
  // Asked after the event that sized the widget is over: drawing runs the program's code.
  widget_->on_sized = [this] { QTimer::singleShot(0, widget_, [this] { AskForDrawing(); }); };
}

void PaintBoxView::AskForDrawing() {
  // Checked when the queued call runs, not when the event came: by then the widget may be hidden
  // or the canvas filled. A resize and a show close together queue two calls, and the second stops
  // here once the first has led to a recording.
  if (!widget_->isVisible() || !model_.Canvas().Ops().empty() || !model_.OnPaint) return;
  Act([this] { model_.Repaint(); });
}

void PaintBoxView::RedrawContent() {
  const auto& ops = model_.Canvas().Ops();
  const auto& shown = widget_->Ops();
  // The sizes are compared first because std::equal is given no end for the shown list and would
  // read past it if that were shorter.
  const bool same = ops.size() == shown.size() &&
                    std::equal(ops.begin(), ops.end(), shown.begin(), [](const auto& a, const auto& b) {
                      return a.kind == b.kind && a.left == b.left && a.top == b.top && a.right == b.right &&
                             a.bottom == b.bottom && a.pen == b.pen && a.brush == b.brush && a.text == b.text;
                    });
  if (!same) widget_->SetOps(ops);
}

}  // namespace lumivane::gui
