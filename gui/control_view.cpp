/*
 * Brings a widget's look, place, visibility, enabled state, cursor and hint in line with its
 * model, then lets the concrete view show its own content. Values are compared before they are
 * set, so a redraw without changes does little. The last font and colour shown are remembered for
 * the same check.
 */
#include "gui/control_view.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QScrollBar>
#include <QSignalBlocker>

#include "gui/look.h"

namespace lumivane::gui {

// The derived class makes its widget after this base is constructed, so nothing here may call
// Widget(); the first Redraw applies the look.
ControlView::ControlView(vcl::TControl& model, ViewContext& context) : model_(model), context_(context) {}

void ControlView::Redraw() {
  QWidget& widget = Widget();
  // Values set below must not come back as user input. QSignalBlocker accepts the nullptr that
  // AlsoBlocked() gives by default.
  const QSignalBlocker block_widget(&widget);
  const QSignalBlocker block_inner(AlsoBlocked());
  ApplyLook();
  if (PlacedAtBounds()) {
    const QRect placement = Placement();
    if (widget.geometry() != placement) widget.setGeometry(placement);
    // isHidden() tells the widget's own state, while isVisible() is false for everything in a
    // window not yet shown. Equal values here mean that widget and model disagree.
    if (widget.isHidden() == model_.Visible()) widget.setVisible(model_.Visible());
  }
  if (widget.isEnabled() != model_.Enabled()) widget.setEnabled(model_.Enabled());
  const Qt::CursorShape cursor = model_.Cursor() == vcl::TCursor::HandPoint ? Qt::PointingHandCursor
                                 : model_.Cursor() == vcl::TCursor::SizeAll ? Qt::SizeAllCursor
                                                                            : Qt::ArrowCursor;
  if (widget.cursor().shape() != cursor) widget.setCursor(cursor);
  const QString hint = QString::fromStdString(model_.Hint());
  if (widget.toolTip() != hint) widget.setToolTip(hint);
  RedrawContent();
}

QRect ControlView::Placement() const {
  const vcl::TBounds& b = model_.Bounds();
  return {b.Left, b.Top, b.Width, b.Height};
}

void ControlView::ApplyLook() {
  const vcl::TFont& font = model_.Font();
  const vcl::TColor color = model_.Color();
  // Both optionals start empty, so the first call gets past this check.
  if (shown_font_ == font && shown_color_ == color) return;
  QWidget& widget = Widget();
  if (shown_font_ != font) widget.setFont(ToQFont(font));
  QPalette palette = widget.palette();
  const QColor text = ToQColor(font.Color);
  palette.setColor(QPalette::WindowText, text);
  palette.setColor(QPalette::Text, text);
  // Lists and the log keep the usual colour on their headers and scroll bars; a combo box draws its
  // text as a button's.
  if (BackgroundKind() != Background::Base || widget.inherits("QComboBox")) {
    palette.setColor(QPalette::ButtonText, text);
  }
  switch (BackgroundKind()) {
    case Background::Parent:
      widget.setAutoFillBackground(false);
      break;
    case Background::Window:
      palette.setColor(QPalette::Window, ToQColor(color));
      widget.setAutoFillBackground(true);
      break;
    case Background::Base:
      palette.setColor(QPalette::Base, ToQColor(color));
      palette.setColor(QPalette::Window, ToQColor(color));
      palette.setColor(QPalette::Button, ToQColor(color));
      break;
  }
  widget.setPalette(palette);
  // Scroll bars inherit the palette just set on their area, so they are given the application's
  // own again.
  if (auto* area = qobject_cast<QAbstractScrollArea*>(&widget)) {
    for (QScrollBar* bar : {area->verticalScrollBar(), area->horizontalScrollBar()})
      bar->setPalette(QApplication::palette());
  }
  shown_font_ = font;
  shown_color_ = color;
}

}  // namespace lumivane::gui
