/*
 * Reads a picture when the model's path changes and paints it to fit the widget. Each redraw hands
 * the pixmap and both flags to ImageWidget, which works out the target rectangle at every paint,
 * so a resize needs no new read.
 */
#include "gui/image_view.h"

#include <QPainter>
#include <algorithm>

#include "gui/picture_files.h"

namespace lumivane::gui {

QRect PictureRect(QSize picture, QSize box, bool stretch, bool proportional) {
  if (picture.isEmpty()) return {};
  if (!proportional) return stretch ? QRect(QPoint(0, 0), box) : QRect(QPoint(0, 0), picture);
  const bool larger = picture.width() > box.width() || picture.height() > box.height();
  if (!stretch && !larger) return QRect(QPoint(0, 0), picture);
  // In a box of 100 by 100, a picture of 200 by 100 becomes 100 by 50; one of 50 by 25 gets here
  // only when stretching, and is enlarged to the same 100 by 50.
  return QRect(QPoint(0, 0), picture.scaled(box, Qt::KeepAspectRatio));
}

void ImageWidget::SetPicture(QPixmap picture, bool stretch, bool proportional) {
  picture_ = std::move(picture);
  stretch_ = stretch;
  proportional_ = proportional;
  update();
}

void ImageWidget::paintEvent(QPaintEvent* /*event*/) {
  if (picture_.isNull()) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawPixmap(PictureRect(picture_.size(), size(), stretch_, proportional_), picture_);
}

ImageView::ImageView(vcl::TImage& model, QWidget& parent, ViewContext& context)
    : ControlView(model, context), model_(model), image_(new ImageWidget(&parent)) {
  image_->on_click = [this] { Act([this] { model_.UserClick(); }); };
}

void ImageView::RedrawContent() {
  if (model_.Picture.Path() != shown_path_) {
    shown_path_ = model_.Picture.Path();
    picture_ = shown_path_.empty() ? QPixmap() : ReadPicture(shown_path_);
  }
  image_->SetPicture(picture_, model_.Stretch, model_.Proportional);
}

}  // namespace lumivane::gui
