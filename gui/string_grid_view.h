// String grids: ColCount x RowCount cells, the fixed first row and column shown as the table's headers,
// columns DefaultColWidth wide (it changes as the window is resized). Only cells whose text changed are
// touched, since the monitor grid is refreshed at the rate DMX arrives.
#pragma once

#include <QTableWidget>

#include "gui/control_view.h"
#include "vcl/comctrls.h"

namespace lumivane::gui {

class StringGridView final : public ControlView {
 public:
  StringGridView(vcl::TStringGrid& model, QWidget& parent, ViewContext& context);
  QWidget& Widget() override { return *table_; }

 private:
  void RedrawContent() override;
  Background BackgroundKind() const override { return Background::Base; }

  vcl::TStringGrid& model_;
  QTableWidget* table_;
};

}  // namespace lumivane::gui
