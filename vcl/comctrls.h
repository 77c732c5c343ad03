// The common controls: arrows, scroll bars, tree, list view, grid, progress bar, pages, paint box,
// picture and image list.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "vcl/controls.h"
#include "vcl/graphics.h"

namespace vcl {

class TImageList;

enum class TOrientation { Horizontal, Vertical };
enum class TUDBtnType { btNext, btPrev };  // increment, decrement
enum class TMouseButton { Left, Right, Middle };

// Up-down arrows not tied to an edit: a user's click moves Position by one within Min..Max and then
// tells OnClick which arrow it was.
class TUpDown : public TControl {
 public:
  TUpDown(TComponent* owner, std::string name);
  std::string_view ClassName() const override { return "TUpDown"; }
  std::string Describe() const override;

  int Min = 0;
  int Max = 100;
  TOrientation Orientation = TOrientation::Vertical;
  int Position() const { return position_; }
  void SetPosition(int position);  // clamped to Min..Max; fires nothing

  std::function<void(TUDBtnType)> OnClick;
  void UserClick(TUDBtnType button);

 private:
  int position_ = 0;
};

// A program-set position fires OnChange when it changes, like a user's move.
class TScrollBar : public TWinControl {
 public:
  TScrollBar(TComponent* owner, std::string name);
  std::string_view ClassName() const override { return "TScrollBar"; }
  std::string Describe() const override;

  TOrientation Kind = TOrientation::Horizontal;
  int Min = 0;
  int Max = 100;
  int PageSize = 0;
  // What an arrow key or arrow button moves (SmallChange), and Page Up/Down or a click on the track
  // (LargeChange); a wheel notch moves three small steps, at most a large one.
  int SmallChange = 1;
  int LargeChange = 1;
  int Position() const { return position_; }
  void SetPosition(int position);

  std::function<void()> OnChange;
  void UserScroll(int position);

 private:
  int position_ = 0;
};

// Root-level items only; the selection changes fire OnChange whoever makes them.
class TTreeView : public TWinControl {
 public:
  TTreeView(TComponent* owner, std::string name);
  std::string_view ClassName() const override { return "TTreeView"; }
  unsigned PublishedProperties() const override {
    return kPublishesFont | kPublishesColor | kPublishesParentFont;
  }
  std::string Describe() const override;

  std::size_t Count() const { return items_.size(); }
  const std::string& ItemText(std::size_t i) const { return items_[i]; }
  std::size_t AddItem(const std::string& text);
  void SetItemText(std::size_t i, const std::string& text);
  void ClearItems();
  int Selected() const { return selected_; }  // -1: none
  void SetSelected(int index);

  std::function<void()> OnChange;
  void UserSelect(int index);
  // A double click on an item selects it (OnChange) and then fires OnDblClick.
  std::function<void()> OnDblClick;
  void UserDoubleClick(int index);
  // A key pressed while the tree has the focus, as its virtual-key code (VK_RETURN is 13).
  std::function<void(int key)> OnKeyDown;
  void UserKeyDown(int key);

  // Every item shows this icon of Images (none when either is unset).
  const TImageList* Images = nullptr;
  int ItemImageIndex = -1;

 private:
  std::vector<std::string> items_;
  int selected_ = -1;
};

struct TListColumn {
  std::string Caption;
  int Width = 50;
};

struct TListItem {
  std::string Caption;
  std::vector<std::string> SubItems;
};

// Report-style list. Program and user selections both fire OnChange; a user's click then fires OnClick.
class TListView : public TWinControl {
 public:
  TListView(TComponent* owner, std::string name);
  std::string_view ClassName() const override { return "TListView"; }
  unsigned PublishedProperties() const override {
    return kPublishesFont | kPublishesColor | kPublishesParentFont;
  }
  std::string Describe() const override;

  bool ReportStyle = true;
  bool RowSelect = true;

  std::vector<TListColumn>& Columns() { return columns_; }
  const std::vector<TListColumn>& Columns() const { return columns_; }
  void AddColumn(const std::string& caption, int width);
  void SetColumnWidth(std::size_t i, int width);
  void ClearColumns();

  std::size_t Count() const { return items_.size(); }
  const TListItem& Item(std::size_t i) const { return items_[i]; }
  std::size_t AddItem(TListItem item);
  void SetItem(std::size_t i, TListItem item);
  void DeleteItem(std::size_t i);
  void ClearItems();
  int ItemIndex() const { return selected_; }  // -1: none
  void SetItemIndex(int index);
  void SetFocus() { focused_ = true; }
  bool Focused() const { return focused_; }

  std::function<void()> OnChange;
  std::function<void()> OnClick;
  std::function<void(int key)> OnKeyDown;
  std::function<void(int key)> OnKeyUp;

  // A click on a row (or on empty space with index -1, which keeps the selection).
  void UserClickRow(int index);
  void UserKeyDown(int key);
  void UserKeyUp(int key);

 private:
  std::vector<TListColumn> columns_;
  std::vector<TListItem> items_;
  int selected_ = -1;
  bool focused_ = false;
};

class TStringGrid : public TWinControl {
 public:
  TStringGrid(TComponent* owner, std::string name);
  std::string_view ClassName() const override { return "TStringGrid"; }
  unsigned PublishedProperties() const override {
    return kPublishesFont | kPublishesColor | kPublishesParentFont;
  }
  std::string Describe() const override;

  int ColCount() const { return cols_; }
  int RowCount() const { return rows_; }
  void SetSize(int cols, int rows);
  int FixedCols = 1;
  int FixedRows = 1;
  int DefaultColWidth() const { return default_col_width_; }
  void SetDefaultColWidth(int width);
  int DefaultRowHeight = 18;

  const std::string& Cell(int col, int row) const;
  void SetCell(int col, int row, const std::string& text);

 private:
  std::size_t CellIndex(int col, int row) const {
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(cols_) + static_cast<std::size_t>(col);
  }
  int cols_ = 5;
  int rows_ = 5;
  int default_col_width_ = 64;
  std::vector<std::string> cells_;
};

class TProgressBar : public TWinControl {
 public:
  TProgressBar(TComponent* owner, std::string name);
  std::string_view ClassName() const override { return "TProgressBar"; }
  std::string Describe() const override;
  int Min = 0;
  int Max = 100;
  int Position() const { return position_; }
  void SetPosition(int position);

 private:
  int position_ = 0;
};

class TTabSheet;

class TPageControl : public TWinControl {
 public:
  TPageControl(TComponent* owner, std::string name);
  std::string_view ClassName() const override { return "TPageControl"; }
  unsigned PublishedProperties() const override { return kPublishesFont | kPublishesParentFont; }
  std::string Describe() const override;

  const std::vector<TTabSheet*>& Pages() const { return pages_; }
  TTabSheet* ActivePage() const { return active_; }
  void SetActivePage(TTabSheet* page);  // program door: fires nothing
  std::function<void()> OnChange;
  // A user picks a tab; hidden tabs cannot be picked.
  void UserShowPage(TTabSheet* page);
  TTabSheet* FindPage(std::string_view name_or_caption) const;
  // The tabs' icons: each page shows the image of its ImageIndex.
  const TImageList* Images = nullptr;

 private:
  friend class TTabSheet;
  std::vector<TTabSheet*> pages_;
  TTabSheet* active_ = nullptr;
};

class TTabSheet : public TWinControl {
 public:
  TTabSheet(TComponent* owner, std::string name, TPageControl* page_control);
  std::string_view ClassName() const override { return "TTabSheet"; }
  unsigned PublishedProperties() const override {
    return kPublishesCaption | kPublishesFont | kPublishesParentFont;
  }
  TPageControl* PageControl() const { return page_control_; }
  bool TabVisible() const { return tab_visible_; }
  void SetTabVisible(bool visible);
  int ImageIndex = -1;

 private:
  TPageControl* page_control_;
  bool tab_visible_ = true;
};

class TPaintBox : public TControl {
 public:
  TPaintBox(TComponent* owner, std::string name);
  std::string_view ClassName() const override { return "TPaintBox"; }
  unsigned PublishedProperties() const override {
    return kPublishesFont | kPublishesColor | kPublishesParentFont;
  }
  // What was last drawn, one character per shape in drawing order for its fill: '.' white, 'g' lime,
  // 'p' purple, 'b' blue, 'r' red, '#' black, '?' any other colour.
  std::string Describe() const override;

  TCanvas& Canvas() { return canvas_; }
  const TCanvas& Canvas() const { return canvas_; }
  std::function<void()> OnPaint;
  std::function<void(TMouseButton, int x, int y)> OnMouseDown;
  std::function<void(bool left_held, int x, int y)> OnMouseMove;
  std::function<void(TMouseButton, int x, int y)> OnMouseUp;

  // Draws anew: the canvas is emptied and OnPaint draws on it. The program calls this to repaint at once.
  void Repaint();
  void UserMouseDown(TMouseButton button, int x, int y);
  void UserMouseMove(int x, int y);
  void UserMouseUp(TMouseButton button, int x, int y);

 private:
  TCanvas canvas_;
  bool left_held_ = false;
};

class TImage : public TControl {
 public:
  TImage(TComponent* owner, std::string name);
  std::string_view ClassName() const override { return "TImage"; }
  std::string Describe() const override;
  TPicture Picture;
  bool Stretch = false;
  bool Proportional = true;
};

// The icons of a tree or of page tabs, by index; the front end draws them from their files.
class TImageList : public TComponent {
 public:
  using TComponent::TComponent;
  std::string_view ClassName() const override { return "TImageList"; }
  // An empty picture keeps the place of an icon that could not be loaded, so later indices hold.
  void Add(TPicture picture) { images_.push_back(std::move(picture)); }
  std::size_t Count() const { return images_.size(); }
  // The picture at index, or nullptr when there is none (or it is empty).
  const TPicture* Find(int index) const;

 private:
  std::vector<TPicture> images_;
};

}  // namespace vcl
