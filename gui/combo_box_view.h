// Combo boxes: a pick from the list is the model's UserSelect; an editable combo's typing goes through
// UserType (each key through OnKeyPress) and a paste through UserPaste.
#pragma once

#include <QLineEdit>
#include <QStringList>

#include "gui/control_view.h"
#include "gui/late_list_combo_box.h"
#include "vcl/stdctrls.h"

namespace lumivane::gui {

class ComboBoxView final : public ControlView {
 public:
  ComboBoxView(vcl::TComboBox& model, QWidget& parent, ViewContext& context);
  QWidget& Widget() override { return *combo_; }

 private:
  void RedrawContent() override;
  Background BackgroundKind() const override { return Background::Base; }
  QObject* AlsoBlocked() override { return combo_->lineEdit(); }
  void MatchStyle();
  void ShowCutTexts(const QStringList& items);

  vcl::TComboBox& model_;
  LateListComboBox* combo_;
};

}  // namespace lumivane::gui
