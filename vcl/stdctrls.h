// The standard controls: labels, buttons, edits, combo boxes, the memo, group boxes and panels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "vcl/controls.h"
#include "vcl/graphics.h"

namespace vcl {

// A typed key reaches OnKeyPress first; a handler drops it by setting it to 0.
using TKeyPressEvent = std::function<void(char32_t& key)>;
inline constexpr char32_t kKeyBackspace = 8;

class TLabel : public TControl {
 public:
  TLabel(TComponent* owner, std::string name);
  std::string_view ClassName() const override { return "TLabel"; }
  unsigned PublishedProperties() const override {
    return kPublishesCaption | kPublishesFont | kPublishesColor | kPublishesParentFont;
  }
  bool Transparent = true;
};

class TSpeedButton : public TControl {
 public:
  TSpeedButton(TComponent* owner, std::string name);
  std::string_view ClassName() const override { return "TSpeedButton"; }
  unsigned PublishedProperties() const override {
    return kPublishesCaption | kPublishesFont | kPublishesParentFont;
  }
  bool Flat = true;
  TPicture Glyph;  // optional picture beside the caption
};

class TBitBtn : public TControl {
 public:
  TBitBtn(TComponent* owner, std::string name);
  std::string_view ClassName() const override { return "TBitBtn"; }
  unsigned PublishedProperties() const override {
    return kPublishesCaption | kPublishesFont | kPublishesParentFont;
  }
};

// One-line edit. Program door: SetText (OnChange only when the text changes; a new text leaves the
// caret at its end). User doors: typing at the caret (each character through OnKeyPress first, replacing
// the selection, Backspace deletes), paste (replaces the text, skips OnKeyPress).
class TEdit : public TWinControl {
 public:
  TEdit(TComponent* owner, std::string name);
  std::string_view ClassName() const override { return "TEdit"; }
  unsigned PublishedProperties() const override {
    return kPublishesFont | kPublishesColor | kPublishesParentFont;
  }
  std::string Describe() const override { return text_; }

  const std::string& Text() const { return text_; }
  void SetText(const std::string& text);
  bool ReadOnly = false;

  // Selection in code points.
  std::size_t SelStart() const { return sel_start_; }
  std::size_t SelLength() const { return sel_length_; }
  void SetSelection(std::size_t start, std::size_t length);
  void SelectAll();

  std::function<void()> OnChange;
  TKeyPressEvent OnKeyPress;

  // A typed key at the caret, replacing the selection; a read-only edit takes none.
  void UserKeyPress(char32_t key);
  // Characters typed one by one, each a UserKeyPress: the first replaces the selection, the rest follow
  // at the caret.
  void UserType(const std::string& utf8);
  void UserPaste(const std::string& utf8);

 protected:
  void ChangeText(const std::string& text);

 private:
  std::string text_;
  std::size_t sel_start_ = 0;
  std::size_t sel_length_ = 0;
};

enum class TComboBoxStyle { DropDown, DropDownList };

// Combo box. A selection made by the program fires nothing; a user's pick fires OnChange. An editable
// (DropDown) combo also takes typed text, firing OnChange on every keystroke.
class TComboBox : public TWinControl {
 public:
  TComboBox(TComponent* owner, std::string name);
  std::string_view ClassName() const override { return "TComboBox"; }
  unsigned PublishedProperties() const override {
    return kPublishesFont | kPublishesColor | kPublishesParentFont;
  }
  std::string Describe() const override;

  TComboBoxStyle Style = TComboBoxStyle::DropDownList;

  const std::vector<std::string>& Items() const { return items_; }
  void AddItem(const std::string& item);
  void SetItem(std::size_t index, const std::string& item);
  void SetItems(std::vector<std::string> items);
  void ClearItems();
  int ItemIndex() const { return item_index_; }
  void SetItemIndex(int index);  // out of range selects nothing
  // The edit text: the selected item, or for an editable combo whatever was typed or set.
  const std::string& Text() const { return text_; }
  void SetText(const std::string& text);  // program door: fires nothing

  std::function<void()> OnChange;
  TKeyPressEvent OnKeyPress;

  void UserSelect(int index);
  void UserType(const std::string& utf8);  // editable combos only
  void UserPaste(const std::string& utf8);

 private:
  std::vector<std::string> items_;
  int item_index_ = -1;
  std::string text_;
};

// Multi-line text. The log: lines are only appended, or all removed; the clear count lets a view that
// shows the lines incrementally notice a clear.
class TMemo : public TWinControl {
 public:
  TMemo(TComponent* owner, std::string name);
  std::string_view ClassName() const override { return "TMemo"; }
  unsigned PublishedProperties() const override {
    return kPublishesFont | kPublishesColor | kPublishesParentFont;
  }
  std::string Describe() const override;

  // A memo keeps its last kMaxLines lines: a line added beyond them drops the oldest. A flood of
  // received packets logs a line each, and a log without limit would take all memory in minutes.
  static constexpr std::size_t kMaxLines = 100'000;

  void Add(std::string line);
  void Clear();
  // The lines kept, oldest first.
  std::size_t Count() const { return lines_.size(); }
  const std::string& Line(std::size_t i) const { return lines_[i]; }
  std::vector<std::string> Lines() const { return {lines_.begin(), lines_.end()}; }
  // Lines added since the last clear, those dropped included: line i of the memo is added line
  // Added() - Count() + i, so a view can tell which lines it has not shown yet.
  std::uint64_t Added() const { return added_; }
  std::uint64_t ClearCount() const { return clear_count_; }
  bool ReadOnly = false;
  bool VerticalScrollBar = false;
  // A log follows its newest line; a memo that shows a text rewritten in place (a node's details) keeps
  // the reader's place instead.
  bool FollowLastLine = true;

 private:
  std::deque<std::string> lines_;
  std::uint64_t added_ = 0;
  std::uint64_t clear_count_ = 0;
};

class TGroupBox : public TWinControl {
 public:
  TGroupBox(TComponent* owner, std::string name);
  std::string_view ClassName() const override { return "TGroupBox"; }
  unsigned PublishedProperties() const override {
    return kPublishesCaption | kPublishesFont | kPublishesColor | kPublishesParentFont;
  }
};

class TPanel : public TWinControl {
 public:
  TPanel(TComponent* owner, std::string name);
  std::string_view ClassName() const override { return "TPanel"; }
  unsigned PublishedProperties() const override {
    return kPublishesCaption | kPublishesFont | kPublishesColor | kPublishesParentFont;
  }
};

}  // namespace vcl
