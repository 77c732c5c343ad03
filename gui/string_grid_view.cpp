#include "gui/string_grid_view.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <algorithm>

namespace lumivane::gui {
namespace {

QTableWidgetItem& ItemAt(QTableWidget& table, int row, int column) {
  QTableWidgetItem* item = table.item(row, column);
  if (item == nullptr) {
    item = new QTableWidgetItem();
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    item->setTextAlignment(Qt::AlignCenter);
    table.setItem(row, column, item);
  }
  return *item;
}

QTableWidgetItem& HeaderItem(QTableWidget& table, Qt::Orientation orientation, int section) {
  QTableWidgetItem* item =
      orientation == Qt::Horizontal ? table.horizontalHeaderItem(section) : table.verticalHeaderItem(section);
  if (item == nullptr) {
    item = new QTableWidgetItem();
    if (orientation == Qt::Horizontal) {
      table.setHorizontalHeaderItem(section, item);
    } else {
      table.setVerticalHeaderItem(section, item);
    }
  }
  return *item;
}

void Show(QTableWidgetItem& item, const std::string& text) {
  const QString shown = QString::fromStdString(text);
  if (item.text() != shown) item.setText(shown);
}

// The form gives cells a fixed size (35 by 18 pixels on the monitor); the font shrinks until a level of
// three digits fits a cell whole, as the form's small font did.
void FitFontToCells(QTableWidget& table, int column_width, int row_height) {
  constexpr int kPaddingPixels = 4;
  constexpr int kSmallestPixels = 7;
  const QString widest = QStringLiteral("888");
  QFont font = table.font();
  int pixels = font.pixelSize() > 0 ? font.pixelSize() : QFontMetrics(font).height();
  auto too_big = [&] {
    const QFontMetrics metrics(font);
    return metrics.horizontalAdvance(widest) + kPaddingPixels > column_width || metrics.height() > row_height;
  };
  while (too_big() && pixels > kSmallestPixels) font.setPixelSize(--pixels);
  if (font != table.font()) table.setFont(font);
}

}  // namespace

StringGridView::StringGridView(vcl::TStringGrid& model, QWidget& parent, ViewContext& context)
    : ControlView(model, context), model_(model), table_(new QTableWidget(&parent)) {
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  table_->setWordWrap(false);
  // A monitor cell is 35 pixels wide and must show "255" whole, not "...".
  table_->setTextElideMode(Qt::ElideNone);
  table_->setStyleSheet(QStringLiteral("QTableView::item { padding: 0px; }"));
  // By pixels, so that the last column scrolls fully into view whatever the column width.
  table_->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  table_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  for (QHeaderView* header : {table_->horizontalHeader(), table_->verticalHeader()}) {
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setMinimumSectionSize(8);
    header->setHighlightSections(false);
  }
  table_->verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
}

void StringGridView::RedrawContent() {
  // One fixed row and one fixed column become the headers; further fixed lines are shown as cells.
  const int fixed_rows = std::clamp(model_.FixedRows, 0, 1);
  const int fixed_cols = std::clamp(model_.FixedCols, 0, 1);
  const int rows = std::max(0, model_.RowCount() - fixed_rows);
  const int cols = std::max(0, model_.ColCount() - fixed_cols);
  if (table_->rowCount() != rows) table_->setRowCount(rows);
  if (table_->columnCount() != cols) table_->setColumnCount(cols);
  table_->horizontalHeader()->setVisible(fixed_rows > 0);
  table_->verticalHeader()->setVisible(fixed_cols > 0);

  const int column_width = std::max(1, model_.DefaultColWidth());
  const int row_height = std::max(1, model_.DefaultRowHeight);
  if (table_->horizontalHeader()->defaultSectionSize() != column_width) {
    table_->horizontalHeader()->setDefaultSectionSize(column_width);
  }
  if (table_->verticalHeader()->defaultSectionSize() != row_height) {
    table_->verticalHeader()->setDefaultSectionSize(row_height);
  }
  if (table_->horizontalHeader()->height() != row_height)
    table_->horizontalHeader()->setFixedHeight(row_height);
  if (table_->verticalHeader()->width() != column_width)
    table_->verticalHeader()->setFixedWidth(column_width);

  FitFontToCells(*table_, column_width, row_height);

  for (int c = 0; fixed_rows > 0 && c < cols; ++c) {
    Show(HeaderItem(*table_, Qt::Horizontal, c), model_.Cell(c + fixed_cols, 0));
  }
  for (int r = 0; fixed_cols > 0 && r < rows; ++r) {
    Show(HeaderItem(*table_, Qt::Vertical, r), model_.Cell(0, r + fixed_rows));
  }
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c) Show(ItemAt(*table_, r, c), model_.Cell(c + fixed_cols, r + fixed_rows));
  }
}

}  // namespace lumivane::gui
