// Speed buttons (flat, with an optional glyph) and bitmap buttons: a click is the model's UserClick.
#pragma once

#include <QPushButton>
#include <QToolButton>
#include <filesystem>

#include "gui/control_view.h"
#include "vcl/stdctrls.h"

namespace lumivane::gui {

class SpeedButtonView final : public ControlView {
 public:
  SpeedButtonView(vcl::TSpeedButton& model, QWidget& parent, ViewContext& context);
  QWidget& Widget() override { return *button_; }

 private:
  void RedrawContent() override;

  vcl::TSpeedButton& model_;
  QToolButton* button_;  // owned by its Qt parent
  std::filesystem::path shown_glyph_;
};

class BitBtnView final : public ControlView {
 public:
  BitBtnView(vcl::TBitBtn& model, QWidget& parent, ViewContext& context);
  QWidget& Widget() override { return *button_; }

 private:
  void RedrawContent() override;

  vcl::TBitBtn& model_;
  QPushButton* button_;
};

}  // namespace lumivane::gui
