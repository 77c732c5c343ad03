// Paint boxes: the model draws on its recording canvas when it decides to; the view replays the last
// recording whenever Qt needs the widget painted. Only a paint box that has nothing recorded when it
// gets a size on screen asks the model to draw, since drawing may have effects of its own.
#pragma once

#include <QWidget>
#include <functional>
#include <vector>

#include "gui/control_view.h"
#include "vcl/comctrls.h"

namespace lumivane::gui {

class PaintWidget final : public QWidget {
 public:
  using QWidget::QWidget;
  void SetOps(std::vector<vcl::TCanvasOp> ops);
  const std::vector<vcl::TCanvasOp>& Ops() const { return ops_; }

  std::function<void(vcl::TMouseButton, QPoint)> on_mouse_down;
  std::function<void(QPoint)> on_mouse_move;
  std::function<void(vcl::TMouseButton, QPoint)> on_mouse_up;
  std::function<void()> on_click;
  std::function<void()> on_sized;  // resized or shown

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  std::vector<vcl::TCanvasOp> ops_;
};

class PaintBoxView final : public ControlView {
 public:
  PaintBoxView(vcl::TPaintBox& model, QWidget& parent, ViewContext& context);
  QWidget& Widget() override { return *widget_; }

 private:
  void RedrawContent() override;
  void AskForDrawing();

  vcl::TPaintBox& model_;
  PaintWidget* widget_;
};

}  // namespace lumivane::gui
