/*
 * Implements the state changes of the common controls. Setters bring their input into range or
 * ignore it, store it and call Invalidate; the User... methods act for the user and hand their
 * work to Fire. Where the event belongs to the change itself, as in the scroll bar, tree and list,
 * the setter calls OnChange and the User... method wraps the setter. The up-down and page control
 * setters stay silent, and their User... methods raise the event. Describe turns a control's
 * current state into a short text.
 */
#include "vcl/comctrls.h"

#include <algorithm>
#include <array>

namespace vcl {

TUpDown::TUpDown(TComponent* owner, std::string name) : TControl(owner, std::move(name)) {}

std::string TUpDown::Describe() const { return std::to_string(position_); }

void TUpDown::SetPosition(int position) {
  // std::clamp needs its lower bound not to exceed the upper, so a Max below Min is raised to Min:
  // with Min 10 and Max 5 the position becomes 10.
  position_ = std::clamp(position, Min, std::max(Min, Max));
  Invalidate();
}

void TUpDown::UserClick(TUDBtnType button) {
  // The position moves first, so the handler reads the new value. At a limit it stays put, yet
  // OnClick still fires.
  SetPosition(position_ + (button == TUDBtnType::btNext ? 1 : -1));
  if (OnClick) Fire([this, button] { OnClick(button); });
}

TScrollBar::TScrollBar(TComponent* owner, std::string name) : TWinControl(owner, std::move(name)) {}

std::string TScrollBar::Describe() const { return std::to_string(position_); }

void TScrollBar::SetPosition(int position) {
  // The last position leaves a full page in view: Max 100 with PageSize 10 stops at 100 - 9 = 91,
  // and PageSize 0 or 1 reaches Max. The outer max keeps the limit at Min when the page is larger
  // than the range.
  const int top = std::max(Min, Max - std::max(PageSize - 1, 0));
  const int clamped = std::clamp(position, Min, top);
  // Compared after clamping, so pushing further against an end fires nothing, and a handler that
  // sets the same position again does not recurse.
  if (clamped == position_) return;
  position_ = clamped;
  Invalidate();
  if (OnChange) OnChange();
}

void TScrollBar::UserScroll(int position) {
  Fire([this, position] { SetPosition(position); });
}

TTreeView::TTreeView(TComponent* owner, std::string name) : TWinControl(owner, std::move(name)) {
  SetColor(clWindow);
}

std::string TTreeView::Describe() const {
  std::string out;
  // Two items with the second selected read " [a] | *[b]".
  for (std::size_t i = 0; i < items_.size(); ++i) {
    if (i > 0) out += " |";
    out += static_cast<int>(i) == selected_ ? " *" : " ";
    out += "[" + items_[i] + "]";
  }
  return out;
}

std::size_t TTreeView::AddItem(const std::string& text) {
  items_.push_back(text);
  Invalidate();
  return items_.size() - 1;
}

void TTreeView::SetItemText(std::size_t i, const std::string& text) {
  if (i >= items_.size()) return;
  items_[i] = text;
  Invalidate();
}

void TTreeView::ClearItems() {
  items_.clear();
  Invalidate();
  // OnChange fires only if something was selected, and by then the items are gone and the
  // selection is -1.
  if (selected_ >= 0) {
    selected_ = -1;
    if (OnChange) OnChange();
  }
}

void TTreeView::SetSelected(int index) {
  // Any index outside the list means no selection. The size is cast to int because a negative
  // index compared with an unsigned size would turn into a huge number.
  if (index < -1 || index >= static_cast<int>(items_.size())) index = -1;
  if (index == selected_) return;
  selected_ = index;
  Invalidate();
  if (OnChange) OnChange();
}

void TTreeView::UserSelect(int index) {
  Fire([this, index] { SetSelected(index); });
}

void TTreeView::UserDoubleClick(int index) {
  Fire([this, index] {
    // Selecting first lets OnDblClick read the new selection; if the item was already selected,
    // only OnDblClick fires.
    SetSelected(index);
    if (OnDblClick) OnDblClick();
  });
}

void TTreeView::UserKeyDown(int key) {
  if (OnKeyDown) Fire([this, key] { OnKeyDown(key); });
}

TListView::TListView(TComponent* owner, std::string name) : TWinControl(owner, std::move(name)) {
  SetColor(clWindow);
}

std::string TListView::Describe() const {
  std::string out;
  for (std::size_t i = 0; i < items_.size(); ++i) {
    if (i > 0) out += " |";
    out += static_cast<int>(i) == selected_ ? " *" : " ";
    out += "[" + items_[i].Caption;
    for (const auto& sub : items_[i].SubItems) out += ", " + sub;
    out += "]";
  }
  return out;
}

void TListView::AddColumn(const std::string& caption, int width) {
  columns_.push_back({caption, width});
  Invalidate();
}

void TListView::SetColumnWidth(std::size_t i, int width) {
  if (i >= columns_.size()) return;
  columns_[i].Width = width;
  Invalidate();
}

void TListView::ClearColumns() {
  columns_.clear();
  Invalidate();
}

std::size_t TListView::AddItem(TListItem item) {
  items_.push_back(std::move(item));
  Invalidate();
  return items_.size() - 1;
}

void TListView::SetItem(std::size_t i, TListItem item) {
  if (i >= items_.size()) return;
  items_[i] = std::move(item);
  Invalidate();
}

void TListView::DeleteItem(std::size_t i) {
  if (i >= items_.size()) return;
  items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(i));
  Invalidate();
  // Deleting the selected row clears the selection and reports it. Deleting a row above it only
  // shifts the index so the same row stays selected: with 3 selected, deleting row 1 gives 2,
  // without OnChange.
  if (selected_ == static_cast<int>(i)) {
    selected_ = -1;
    if (OnChange) OnChange();
  } else if (selected_ > static_cast<int>(i)) {
    --selected_;
  }
}

void TListView::ClearItems() {
  items_.clear();
  Invalidate();
  if (selected_ >= 0) {
    selected_ = -1;
    if (OnChange) OnChange();
  }
}

void TListView::SetItemIndex(int index) {
  if (index < -1 || index >= static_cast<int>(items_.size())) index = -1;
  if (index == selected_) return;
  selected_ = index;
  Invalidate();
  if (OnChange) OnChange();
}

void TListView::UserClickRow(int index) {
  Fire([this, index] {
    // The test is needed because SetItemIndex(-1) would clear the selection. OnClick comes after
    // OnChange, so it sees the clicked row as selected.
    if (index >= 0) SetItemIndex(index);
    if (OnClick) OnClick();
  });
}

void TListView::UserKeyDown(int key) {
  if (OnKeyDown) Fire([this, key] { OnKeyDown(key); });
}

void TListView::UserKeyUp(int key) {
  if (OnKeyUp) Fire([this, key] { OnKeyUp(key); });
}

TStringGrid::TStringGrid(TComponent* owner, std::string name) : TWinControl(owner, std::move(name)) {
  SetColor(clWindow);
  // The index just past the last row equals the cell count: 5 * 5 + 0 = 25.
  cells_.resize(CellIndex(0, rows_));
}

std::string TStringGrid::Describe() const {
  std::string out;
  for (int r = 0; r < rows_; ++r) {
    if (r > 0) out += " /";
    for (int c = 0; c < cols_; ++c) out += " " + Cell(c, r);
  }
  return out;
}

void TStringGrid::SetSize(int cols, int rows) {
  // Cells lie row by row, so a new column count moves them: going from 5 columns to 3, cell (0, 1)
  // shifts from index 5 to 3. Hence the copy into a new vector, which keeps the overlapping part
  // and leaves added cells empty. Both sizes must not be negative, since they are cast to
  // unsigned.
  std::vector<std::string> next(static_cast<std::size_t>(cols) * static_cast<std::size_t>(rows));
  for (int r = 0; r < std::min(rows, rows_); ++r) {
    for (int c = 0; c < std::min(cols, cols_); ++c) {
      next[static_cast<std::size_t>(r) * static_cast<std::size_t>(cols) + static_cast<std::size_t>(c)] =
          std::move(cells_[CellIndex(c, r)]);
    }
  }
  // cols_ may change only after the copy, because CellIndex uses it to find the old cells.
  cells_ = std::move(next);
  cols_ = cols;
  rows_ = rows;
  Invalidate();
}

void TStringGrid::SetDefaultColWidth(int width) {
  default_col_width_ = width;
  Invalidate();
}

const std::string& TStringGrid::Cell(int col, int row) const {
  // Gives out-of-range reads something lasting to refer to. A reference to a real cell holds only
  // until SetSize replaces the cells.
  static const std::string kEmpty;
  if (col < 0 || row < 0 || col >= cols_ || row >= rows_) return kEmpty;
  return cells_[CellIndex(col, row)];
}

void TStringGrid::SetCell(int col, int row, const std::string& text) {
  if (col < 0 || row < 0 || col >= cols_ || row >= rows_) return;
  auto& cell = cells_[CellIndex(col, row)];
  if (cell == text) return;
  cell = text;
  Invalidate();
}

TProgressBar::TProgressBar(TComponent* owner, std::string name) : TWinControl(owner, std::move(name)) {}

std::string TProgressBar::Describe() const { return std::to_string(position_); }

void TProgressBar::SetPosition(int position) {
  position_ = std::clamp(position, Min, std::max(Min, Max));
  Invalidate();
}

TPageControl::TPageControl(TComponent* owner, std::string name) : TWinControl(owner, std::move(name)) {}

std::string TPageControl::Describe() const {
  std::string out;
  for (std::size_t i = 0; i < pages_.size(); ++i) {
    if (!pages_[i]->TabVisible()) continue;
    // Tests the text and not the index, so a hidden first page leaves no stray separator.
    if (!out.empty()) out += " |";
    out += pages_[i] == active_ ? " *" : " ";
    out += "[" + pages_[i]->Caption() + "]";
  }
  return out;
}

void TPageControl::SetActivePage(TTabSheet* page) {
  if (page == active_) return;
  active_ = page;
  Invalidate();
  // Every page is invalidated because both the page left and the page entered change what they
  // show.
  for (TTabSheet* p : pages_) p->Invalidate();
}

void TPageControl::UserShowPage(TTabSheet* page) {
  if (page == nullptr || !page->TabVisible() || page == active_) return;
  SetActivePage(page);
  // SetActivePage fires nothing itself, so the event is raised here, once the new page is active.
  Fire(OnChange);
}

TTabSheet* TPageControl::FindPage(std::string_view name_or_caption) const {
  // Pages are searched in the order they were created, and the first whose name or caption matches
  // wins.
  for (TTabSheet* p : pages_) {
    if (p->Name() == name_or_caption || p->Caption() == name_or_caption) return p;
  }
  return nullptr;
}

TTabSheet::TTabSheet(TComponent* owner, std::string name, TPageControl* page_control)
    : TWinControl(owner, std::move(name)), page_control_(page_control) {
  SetParent(page_control);
  // The sheet registers itself, so creation order is tab order and the first sheet becomes the
  // active page. page_control must not be null.
  page_control->pages_.push_back(this);
  if (page_control->active_ == nullptr) page_control->active_ = this;
}

void TTabSheet::SetTabVisible(bool visible) {
  tab_visible_ = visible;
  Invalidate();
  // The page control lists only visible tabs, so its own picture changes too.
  page_control_->Invalidate();
}

TPaintBox::TPaintBox(TComponent* owner, std::string name) : TControl(owner, std::move(name)) {}

std::string TPaintBox::Describe() const {
  struct Mark {
    TColor color;
    char mark;
  };
  static constexpr std::array kMarks{Mark{clWhite, '.'}, Mark{clLime, 'g'}, Mark{clPurple, 'p'},
                                     Mark{clBlue, 'b'},  Mark{clRed, 'r'},  Mark{clBlack, '#'}};
  std::string out;
  out.reserve(canvas_.Ops().size());
  for (const TCanvasOp& op : canvas_.Ops()) {
    // Stays '?' unless the fill matches a table entry: white, lime and an unlisted colour give
    // ".g?".
    char mark = '?';
    for (const Mark& m : kMarks) {
      if (m.color == op.brush) mark = m.mark;
    }
    out += mark;
  }
  return out;
}

void TPaintBox::Repaint() {
  // Emptying first keeps shapes of the previous drawing from piling up in the canvas and in
  // Describe.
  canvas_.Clear();
  if (OnPaint) OnPaint();
  Invalidate();
}

void TPaintBox::UserMouseDown(TMouseButton button, int x, int y) {
  // Recorded even when OnMouseDown is unset, because UserMouseMove passes this state to its
  // handler.
  if (button == TMouseButton::Left) left_held_ = true;
  if (OnMouseDown) Fire([this, button, x, y] { OnMouseDown(button, x, y); });
}

void TPaintBox::UserMouseMove(int x, int y) {
  if (OnMouseMove) Fire([this, x, y] { OnMouseMove(left_held_, x, y); });
}

void TPaintBox::UserMouseUp(TMouseButton button, int x, int y) {
  // Cleared before the handler runs, so a move raised from within OnMouseUp already reports the
  // button as released.
  if (button == TMouseButton::Left) left_held_ = false;
  if (OnMouseUp) Fire([this, button, x, y] { OnMouseUp(button, x, y); });
}

TImage::TImage(TComponent* owner, std::string name) : TControl(owner, std::move(name)) {}

std::string TImage::Describe() const {
  return Picture.Empty() ? std::string("(no picture)")
                         : Picture.Path().filename().string() + " " + std::to_string(Picture.Width()) + "x" +
                               std::to_string(Picture.Height());
}

const TPicture* TImageList::Find(int index) const {
  // The sign is tested before the cast, which would turn -1 into a huge index.
  if (index < 0 || static_cast<std::size_t>(index) >= images_.size()) return nullptr;
  const TPicture& picture = images_[static_cast<std::size_t>(index)];
  // An empty place-holder counts as no picture, so callers need only a null test. The pointer
  // leads into the list's own storage, and a later Add may invalidate it.
  return picture.Empty() ? nullptr : &picture;
}

}  // namespace vcl
