#include "gui/item_views.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <algorithm>

#include "gui/virtual_keys.h"

namespace lumivane::gui {
namespace {

// Brings the widget's top-level items to count, creating or deleting at the end only, so that what the
// user looks at is not rebuilt on every change.
void MatchItemCount(QTreeWidget& tree, int count) {
  while (tree.topLevelItemCount() > count) delete tree.takeTopLevelItem(tree.topLevelItemCount() - 1);
  while (tree.topLevelItemCount() < count) tree.addTopLevelItem(new QTreeWidgetItem());
}

// The whole text is the item's tooltip too: a column narrower than its text cuts it (the patch list's
// "No."), and a node's item is wider than the tree.
void SetText(QTreeWidgetItem& item, int column, const std::string& text) {
  const QString shown = QString::fromStdString(text);
  if (item.text(column) != shown) item.setText(column, shown);
  if (item.toolTip(column) != shown) item.setToolTip(column, shown);
}

// Room a header section needs beside its caption's text: the margins and the sort mark's space.
constexpr int kHeaderPadding = 12;

void ShowSelection(QTreeWidget& tree, int index) {
  QTreeWidgetItem* item = index >= 0 ? tree.topLevelItem(index) : nullptr;
  if (item == nullptr) {
    tree.clearSelection();
    tree.setCurrentItem(nullptr);
    return;
  }
  if (tree.currentItem() != item || !item->isSelected()) tree.setCurrentItem(item);
  tree.scrollToItem(item);
}

}  // namespace

TreeViewView::TreeViewView(vcl::TTreeView& model, QWidget& parent, ViewContext& context)
    : ControlView(model, context), model_(model), tree_(new TreeWidget(&parent)) {
  tree_->setHeaderHidden(true);
  // The one column is as wide as its longest item, so a long name scrolls sideways instead of hiding
  // the MAC behind an ellipsis.
  tree_->header()->setStretchLastSection(false);
  tree_->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  tree_->setTextElideMode(Qt::ElideNone);
  tree_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  tree_->setRootIsDecorated(false);
  tree_->setIndentation(4);
  tree_->setColumnCount(1);
  // The hidden header's caption takes no part in the column's width: without a size hint of its own
  // the header would measure its caption in a bold font, loading that font only for it. The column
  // still never gets narrower than the header's least section, which is wider than that caption.
  tree_->headerItem()->setSizeHint(0, QSize(0, 0));
  tree_->setUniformRowHeights(true);
  tree_->setSelectionMode(QAbstractItemView::SingleSelection);
  // The selection, not the current item: a tree given the focus by the keyboard makes its first item
  // current without selecting it, and that is no choice of the user's.
  QObject::connect(tree_, &QTreeWidget::itemSelectionChanged, tree_, [this] {
    const QList<QTreeWidgetItem*> selected = tree_->selectedItems();
    if (selected.isEmpty()) return;
    const int index = tree_->indexOfTopLevelItem(selected.front());
    Act([this, index] { model_.UserSelect(index); });
  });
  QObject::connect(tree_, &QTreeWidget::itemDoubleClicked, tree_, [this](QTreeWidgetItem* item, int) {
    const int index = tree_->indexOfTopLevelItem(item);
    if (index >= 0) Act([this, index] { model_.UserDoubleClick(index); });
  });
  tree_->on_key_down = [this](int qt_key) {
    const int virtual_key = VirtualKeyOf(qt_key);
    if (virtual_key != 0) Act([this, virtual_key] { model_.UserKeyDown(virtual_key); });
  };
}

void TreeWidget::keyPressEvent(QKeyEvent* event) {
  if (on_key_down && !event->isAutoRepeat()) on_key_down(event->key());
  QTreeWidget::keyPressEvent(event);
}

void TreeViewView::RedrawContent() {
  MatchItemCount(*tree_, static_cast<int>(model_.Count()));
  // The items' picture is read when there is an item to show it: the empty tree at start reads none.
  if (model_.Count() > 0) {
    const QIcon& icon = icon_.Icon(model_.Images, model_.ItemImageIndex);
    for (std::size_t i = 0; i < model_.Count(); ++i) {
      QTreeWidgetItem& item = *tree_->topLevelItem(static_cast<int>(i));
      SetText(item, 0, model_.ItemText(i));
      if (item.icon(0).cacheKey() != icon.cacheKey()) item.setIcon(0, icon);
    }
  }
  ShowSelection(*tree_, model_.Selected());
}

void ListWidget::mousePressEvent(QMouseEvent* event) {
  setFocus(Qt::MouseFocusReason);
  // The selection is the model's: the press goes to it and the redraw shows the outcome.
  const QModelIndex at = indexAt(event->position().toPoint());
  const int row = at.isValid() ? at.row() : -1;
  if (event->button() == Qt::LeftButton && on_press_row) on_press_row(row);
  event->accept();
}

void ListWidget::mouseReleaseEvent(QMouseEvent* event) { event->accept(); }
void ListWidget::mouseMoveEvent(QMouseEvent* event) { event->accept(); }
// The second press of a double click is no second click on the row.
void ListWidget::mouseDoubleClickEvent(QMouseEvent* event) { event->accept(); }

void ListWidget::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) {
    QTreeWidget::keyPressEvent(event);
    return;
  }
  if (on_key_down) on_key_down(event->key(), event->isAutoRepeat());
  event->accept();
}

void ListWidget::keyReleaseEvent(QKeyEvent* event) {
  if (!event->isAutoRepeat() && on_key_up) on_key_up(event->key());
  event->accept();
}

ListViewView::ListViewView(vcl::TListView& model, QWidget& parent, ViewContext& context)
    : ControlView(model, context), model_(model), list_(new ListWidget(&parent)) {
  list_->setRootIsDecorated(false);
  list_->setIndentation(0);
  list_->setUniformRowHeights(true);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->header()->setStretchLastSection(false);
  list_->header()->setSectionsMovable(false);
  list_->on_press_row = [this](int row) { Act([this, row] { model_.UserClickRow(row); }); };
  list_->on_key_down = [this](int key, bool /*repeated*/) { KeyDown(key); };
  list_->on_key_up = [this](int key) {
    const int virtual_key = VirtualKeyOf(key);
    if (virtual_key != 0) Act([this, virtual_key] { model_.UserKeyUp(virtual_key); });
  };
}

void ListViewView::KeyDown(int qt_key) {
  const int virtual_key = VirtualKeyOf(qt_key);
  Act([this, qt_key, virtual_key] {
    if (virtual_key != 0) model_.UserKeyDown(virtual_key);
    const int count = static_cast<int>(model_.Count());
    if (count == 0) return;
    const int page = std::max(1, list_->viewport()->height() / std::max(1, list_->sizeHintForRow(0)) - 1);
    const int at = model_.ItemIndex();
    int next = at;
    switch (qt_key) {
      case Qt::Key_Up:
        next = at < 0 ? 0 : at - 1;
        break;
      case Qt::Key_Down:
        next = at + 1;
        break;
      case Qt::Key_Home:
        next = 0;
        break;
      case Qt::Key_End:
        next = count - 1;
        break;
      case Qt::Key_PageUp:
        next = at - page;
        break;
      case Qt::Key_PageDown:
        next = at + page;
        break;
      default:
        return;
    }
    model_.SetItemIndex(std::clamp(next, 0, count - 1));
  });
}

void ListViewView::RedrawContent() {
  const auto& columns = model_.Columns();
  const int column_count = std::max<int>(1, static_cast<int>(columns.size()));
  if (list_->columnCount() != column_count) list_->setColumnCount(column_count);
  list_->setHeaderHidden(!model_.ReportStyle || columns.empty());
  QStringList captions;
  for (const auto& column : columns) captions << QString::fromStdString(column.Caption);
  if (!columns.empty()) {
    QTreeWidgetItem* header = list_->headerItem();
    for (int c = 0; c < static_cast<int>(columns.size()); ++c) {
      if (header->text(c) != captions[c]) header->setText(c, captions[c]);
      // Never narrower than the caption: a header that reads "Scen" names nothing.
      const int caption_width =
          list_->header()->fontMetrics().horizontalAdvance(captions[c]) + kHeaderPadding;
      const int width = std::max(columns[static_cast<std::size_t>(c)].Width, caption_width);
      if (list_->header()->sectionSize(c) != width) list_->header()->resizeSection(c, width);
    }
  }
  list_->setAllColumnsShowFocus(model_.RowSelect);
  MatchItemCount(*list_, static_cast<int>(model_.Count()));
  for (std::size_t i = 0; i < model_.Count(); ++i) {
    const vcl::TListItem& item = model_.Item(i);
    QTreeWidgetItem& row = *list_->topLevelItem(static_cast<int>(i));
    SetText(row, 0, item.Caption);
    for (int c = 1; c < column_count; ++c) {
      const auto sub = static_cast<std::size_t>(c - 1);
      SetText(row, c, sub < item.SubItems.size() ? item.SubItems[sub] : std::string());
    }
  }
  ShowSelection(*list_, model_.ItemIndex());
}

}  // namespace lumivane::gui
