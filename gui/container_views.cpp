/*
 * Shows group boxes and panels and passes clicks on them to the model's UserClick. QGroupBox draws
 * its own title, but QFrame has no text, so the panel's widget keeps the caption and paints it.
 */
#include "gui/container_views.h"

#include <QPainter>

namespace lumivane::gui {

GroupBoxView::GroupBoxView(vcl::TGroupBox& model, QWidget& parent, ViewContext& context)
    : ControlView(model, context), model_(model), box_(new Clickable<QGroupBox>(&parent)) {
  box_->on_click = [this] { Act([this] { model_.UserClick(); }); };
}

void GroupBoxView::RedrawContent() {
  const QString caption = QString::fromStdString(model_.Caption());
  if (box_->title() != caption) box_->setTitle(caption);
}

void PanelWidget::SetCaption(const QString& caption) {
  if (caption == caption_) return;
  caption_ = caption;
  update();
}

void PanelWidget::paintEvent(QPaintEvent* event) {
  // The frame is painted first and the caption over it, centred in contentsRect(), which leaves
  // out the frame. The pen's colour is the model's font colour, put into the palette by ApplyLook.
  QFrame::paintEvent(event);
  if (caption_.isEmpty()) return;
  QPainter painter(this);
  painter.setPen(palette().color(QPalette::WindowText));
  painter.drawText(contentsRect(), Qt::AlignCenter, caption_);
}

PanelView::PanelView(vcl::TPanel& model, QWidget& parent, ViewContext& context)
    : ControlView(model, context), model_(model), panel_(new PanelWidget(&parent)) {
  panel_->setFrameStyle(QFrame::Panel | QFrame::Raised);
  panel_->setLineWidth(1);
  panel_->on_click = [this] { Act([this] { model_.UserClick(); }); };
}

void PanelView::RedrawContent() { panel_->SetCaption(QString::fromStdString(model_.Caption())); }

}  // namespace lumivane::gui
