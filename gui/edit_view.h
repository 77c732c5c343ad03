// One-line edits. What the user types goes character by character through the model's UserKeyPress
// (whose OnKeyPress may drop it) and a paste through UserPaste; the QLineEdit only ever shows the
// model's text. Caret and selection are handed to the model before each key, since the model edits
// at its own caret.
#pragma once

#include <QLineEdit>
#include <cstddef>

#include "gui/clickable.h"
#include "gui/control_view.h"
#include "vcl/stdctrls.h"

namespace lumivane::gui {

class EditView final : public ControlView {
 public:
  EditView(vcl::TEdit& model, QWidget& parent, ViewContext& context);
  QWidget& Widget() override { return *edit_; }

 private:
  void RedrawContent() override;
  Background BackgroundKind() const override { return Background::Base; }
  void HandSelectionToModel();
  void TypeKey(char32_t key);
  void DeleteForward();

  vcl::TEdit& model_;
  Clickable<QLineEdit>* edit_;
  std::size_t shown_sel_start_ = static_cast<std::size_t>(-1);
  std::size_t shown_sel_length_ = 0;
};

}  // namespace lumivane::gui
