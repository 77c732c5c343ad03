// String grids: ColCount x RowCount cells, the fixed first row and column shown as the table's headers.
// Cells are DefaultColWidth wide (it changes as the window is resized) where they fit; the header column
// is drawn narrower, and all the cells are narrowed together where they and it would not fit the grid's
// width. Only cells whose text changed are touched, since the monitor grid is refreshed at the rate DMX
// arrives.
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
