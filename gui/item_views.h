// Lists of items: the tree (root items only; a selection by click or key is the model's UserSelect, a
// double click its UserDoubleClick, a key its UserKeyDown) and
// the report-style list view (a press on a row is UserClickRow, keys are UserKeyDown and UserKeyUp, and
// the arrow keys move the model's selection as the native list would).
#pragma once

#include <QTreeWidget>
#include <functional>

#include "gui/control_view.h"
#include "gui/icons.h"
#include "vcl/comctrls.h"

namespace lumivane::gui {

// The tree's widget: keys go to the model's UserKeyDown before the widget moves its selection.
class TreeWidget final : public QTreeWidget {
 public:
  using QTreeWidget::QTreeWidget;
  std::function<void(int qt_key)> on_key_down;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

class TreeViewView final : public ControlView {
 public:
  TreeViewView(vcl::TTreeView& model, QWidget& parent, ViewContext& context);
  QWidget& Widget() override { return *tree_; }

 private:
  void RedrawContent() override;
  Background BackgroundKind() const override { return Background::Base; }

  vcl::TTreeView& model_;
  TreeWidget* tree_;
  IconCache icon_;
};

class ListWidget final : public QTreeWidget {
 public:
  using QTreeWidget::QTreeWidget;
  std::function<void(int row)> on_press_row;  // -1: empty space
  std::function<void(int key, bool repeated)> on_key_down;
  std::function<void(int key)> on_key_up;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
};

class ListViewView final : public ControlView {
 public:
  ListViewView(vcl::TListView& model, QWidget& parent, ViewContext& context);
  QWidget& Widget() override { return *list_; }

 private:
  void RedrawContent() override;
  Background BackgroundKind() const override { return Background::Base; }
  void KeyDown(int qt_key);

  vcl::TListView& model_;
  ListWidget* list_;
};

}  // namespace lumivane::gui
