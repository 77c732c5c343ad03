#include "gui/string_grid_view.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QStyle>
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

// The font shrinks until the widest text fits a cell of width x height whole, as the form's small font did
// (a level of three digits in a monitor cell).
QFont FittedFont(QFont font, const QString& widest, int width, int height) {
  constexpr int kPaddingPixels = 4;
  constexpr int kSmallestPixels = 7;
  int pixels = font.pixelSize() > 0 ? font.pixelSize() : QFontMetrics(font).height();
  auto too_big = [&] {
    const QFontMetrics metrics(font);
    return metrics.horizontalAdvance(widest) + kPaddingPixels > width || metrics.height() > height;
  };
  while (too_big() && pixels > kSmallestPixels) font.setPixelSize(--pixels);
  return font;
}

// The header column holds only the first channel of each row: drawn at this share of a cell's width, it
// leaves the cells of every column room inside the grid.
constexpr int kHeaderShareNum = 3;
constexpr int kHeaderShareDen = 4;

// The drawn widths: cells as wide as the default column width while all of them and the header column fit
// the grid's inside, narrower where they would not (the form's ratio makes the cells alone fill it).
struct ColumnWidths {
  int cell = 1;
  int header = 0;
};

ColumnWidths FitColumns(const QTableWidget& table, int default_width, int cols, bool header_column, int rows,
                        int row_height) {
  const int frame = 2 * table.frameWidth();
  int inside = table.width() - frame;
  const int header_row = table.horizontalHeader()->isVisible() ? row_height : 0;
  if (rows * row_height + header_row > table.height() - frame)
    inside -= table.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &table);
  ColumnWidths widths;
  widths.cell = std::max(1, default_width);
  if (cols > 0 && inside > 0) {
    const int fit =
        header_column ? inside * kHeaderShareDen / (cols * kHeaderShareDen + kHeaderShareNum) : inside / cols;
    widths.cell = std::clamp(fit, 1, widths.cell);
  }
  if (header_column) widths.header = std::max(1, widths.cell * kHeaderShareNum / kHeaderShareDen);
  return widths;
}

}  // namespace

StringGridView::StringGridView(vcl::TStringGrid& model, QWidget& parent, ViewContext& context)
    : ControlView(model, context), model_(model), table_(new QTableWidget(&parent)) {
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setTabKeyNavigation(false);  // Tab goes on to the next control, not from cell to cell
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

  const int row_height = std::max(1, model_.DefaultRowHeight);
  const ColumnWidths widths =
      FitColumns(*table_, model_.DefaultColWidth(), cols, fixed_cols > 0, rows, row_height);
  if (table_->horizontalHeader()->defaultSectionSize() != widths.cell) {
    table_->horizontalHeader()->setDefaultSectionSize(widths.cell);
  }
  if (table_->verticalHeader()->defaultSectionSize() != row_height) {
    table_->verticalHeader()->setDefaultSectionSize(row_height);
  }
  if (table_->horizontalHeader()->height() != row_height)
    table_->horizontalHeader()->setFixedHeight(row_height);
  if (fixed_cols > 0 && table_->verticalHeader()->width() != widths.header)
    table_->verticalHeader()->setFixedWidth(widths.header);

  const QFont cell_font = FittedFont(table_->font(), QStringLiteral("888"), widths.cell, row_height);
  if (cell_font != table_->font()) table_->setFont(cell_font);
  if (fixed_cols > 0) {
    QString widest;
    for (int r = 0; r < rows; ++r) {
      const QString text = QString::fromStdString(model_.Cell(0, r + fixed_rows));
      if (text.size() > widest.size()) widest = text;
    }
    const QFont header_font = FittedFont(cell_font, widest, widths.header, row_height);
    if (header_font != table_->verticalHeader()->font()) table_->verticalHeader()->setFont(header_font);
  }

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
