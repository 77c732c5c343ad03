// Pictures: the bitmap named by the model's Picture, scaled by Stretch and Proportional; a click is the
// model's UserClick (a picture opens the patch window).
#pragma once

#include <QPixmap>
#include <QRect>
#include <QSize>
#include <QWidget>
#include <filesystem>

#include "gui/clickable.h"
#include "gui/control_view.h"
#include "vcl/comctrls.h"

namespace lumivane::gui {

// Where a picture of the given size is drawn in a box: stretched to fill it, or scaled to fit keeping
// its proportions (enlarged only when stretching), or at its own size; always from the top left.
QRect PictureRect(QSize picture, QSize box, bool stretch, bool proportional);

class ImageWidget final : public Clickable<QWidget> {
 public:
  using Clickable<QWidget>::Clickable;
  void SetPicture(QPixmap picture, bool stretch, bool proportional);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QPixmap picture_;
  bool stretch_ = false;
  bool proportional_ = false;
};

class ImageView final : public ControlView {
 public:
  ImageView(vcl::TImage& model, QWidget& parent, ViewContext& context);
  QWidget& Widget() override { return *image_; }

 private:
  void RedrawContent() override;

  vcl::TImage& model_;
  ImageWidget* image_;
  std::filesystem::path shown_path_;
  QPixmap picture_;
};

}  // namespace lumivane::gui
