// Labels: a caption at the top left, transparent or on the control's colour; they take clicks (the
// language switch is a label).
#pragma once

#include <QLabel>

#include "gui/clickable.h"
#include "gui/control_view.h"
#include "vcl/stdctrls.h"

namespace lumivane::gui {

class LabelView final : public ControlView {
 public:
  LabelView(vcl::TLabel& model, QWidget& parent, ViewContext& context);
  QWidget& Widget() override { return *label_; }

 private:
  void RedrawContent() override;
  Background BackgroundKind() const override {
    return model_.Transparent ? Background::Parent : Background::Window;
  }
  // A label sizes itself to its caption: a longer caption (another language) is never cut off.
  QRect Placement() const override;

  vcl::TLabel& model_;
  Clickable<QLabel>* label_;
};

}  // namespace lumivane::gui
