/*
 * Keeps the text, selection, items and lines of the standard controls consistent and calls
 * Invalidate when they change. In an edit, program and user input both end in ChangeText, which
 * settles text and selection before it calls OnChange. Selections count code points and become
 * byte offsets only when the UTF-8 text is cut. A combo box holds its text beside the selected
 * index, and its style decides whether text may stand without a matching item. The user methods
 * act through Fire, while the combo's setters leave OnChange alone.
 */
#include "vcl/stdctrls.h"

#include <algorithm>

#include "vcl/sysutils.h"

namespace vcl {

TLabel::TLabel(TComponent* owner, std::string name) : TControl(owner, std::move(name)) {}

TSpeedButton::TSpeedButton(TComponent* owner, std::string name) : TControl(owner, std::move(name)) {
  SetCursor(TCursor::HandPoint);
}

TBitBtn::TBitBtn(TComponent* owner, std::string name) : TControl(owner, std::move(name)) {}

TEdit::TEdit(TComponent* owner, std::string name) : TWinControl(owner, std::move(name)) {
  SetColor(clWindow);
}

void TEdit::ChangeText(const std::string& text) {
  // Equal text ends here without an event, which also stops a handler that sets the same text
  // again from recursing forever.
  if (text == text_) return;
  text_ = text;
  const std::size_t length = CodePointCount(text_);
  // The start is clamped first; otherwise the unsigned subtraction below could wrap. Start 5 and
  // length 3 on a new text of 6 code points become 5 and 1.
  sel_start_ = std::min(sel_start_, length);
  sel_length_ = std::min(sel_length_, length - sel_start_);
  Invalidate();
  // A change handler may itself set the text again; it then runs once more and finds the text settled.
  if (OnChange) OnChange();
}

void TEdit::SetText(const std::string& text) {
  // A text the program puts in leaves the caret at its end, so that typing goes on after it.
  if (text != text_) {
    // Set before ChangeText so that an OnChange handler already sees the caret at the end.
    sel_start_ = CodePointCount(text);
    sel_length_ = 0;
  }
  ChangeText(text);
}

void TEdit::SetSelection(std::size_t start, std::size_t length) {
  const std::size_t total = CodePointCount(text_);
  sel_start_ = std::min(start, total);
  // Compares with what is left after the start rather than adding start and length, so a huge
  // length cannot overflow. SetSelection(3, 10) on 4 code points selects 1.
  sel_length_ = std::min(length, total - sel_start_);
  Invalidate();
}

void TEdit::SelectAll() { SetSelection(0, CodePointCount(text_)); }

void TEdit::UserKeyPress(char32_t key) {
  Fire([this, key] {
    char32_t k = key;
    // The handler gets a copy it may replace or zero. It runs before the offsets are computed, so
    // a change it makes to text or selection is taken into account.
    if (OnKeyPress) OnKeyPress(k);
    if (k == 0 || ReadOnly) return;
    // In "aéb" with start 1 and length 1, the bytes from 1 up to 3 are selected; typing "x" gives
    // "axb" with the caret at 2.
    const std::size_t from = ByteOffsetOfCodePoint(text_, sel_start_);
    const std::size_t to = ByteOffsetOfCodePoint(text_, sel_start_ + sel_length_);
    std::string next = text_;
    std::size_t caret = sel_start_;
    if (k == kKeyBackspace) {
      if (sel_length_ > 0) {
        next.erase(from, to - from);
      } else if (sel_start_ > 0) {
        // Steps back one code point, not one byte, so a multi-byte character goes as a whole. At
        // the start of the text Backspace changes nothing.
        const std::size_t before = ByteOffsetOfCodePoint(text_, sel_start_ - 1);
        next.erase(before, from - before);
        caret = sel_start_ - 1;
      }
    } else {
      next.replace(from, to - from, EncodeUtf8(k));
      caret = sel_start_ + 1;
    }
    // The caret belongs to the new text, so it is stored before ChangeText clamps it against that
    // text and calls OnChange.
    sel_start_ = caret;
    sel_length_ = 0;
    ChangeText(next);
  });
}

void TEdit::UserType(const std::string& utf8) {
  std::size_t next = 0;
  // DecodeUtf8 sets next past the character it read, which moves the loop on.
  for (std::size_t i = 0; i < utf8.size(); i = next) UserKeyPress(DecodeUtf8(utf8, i, next));
}

void TEdit::UserPaste(const std::string& utf8) {
  Fire([this, utf8] {
    if (ReadOnly) return;
    sel_start_ = CodePointCount(utf8);
    sel_length_ = 0;
    ChangeText(utf8);
  });
}

TComboBox::TComboBox(TComponent* owner, std::string name) : TWinControl(owner, std::move(name)) {
  SetColor(clWindow);
}

// With items "a" and "b" and the second selected, this gives "b | [a] *[b]".
std::string TComboBox::Describe() const {
  std::string out = text_;
  out += " |";
  for (std::size_t i = 0; i < items_.size(); ++i) {
    out += static_cast<int>(i) == item_index_ ? " *" : " ";
    out += "[" + items_[i] + "]";
  }
  return out;
}

void TComboBox::AddItem(const std::string& item) {
  items_.push_back(item);
  Invalidate();
}

void TComboBox::SetItem(std::size_t index, const std::string& item) {
  if (index >= items_.size()) return;
  items_[index] = item;
  // Renaming the selected item carries its new name into the edit text, so the two stay equal.
  if (static_cast<int>(index) == item_index_) text_ = item;
  Invalidate();
}

void TComboBox::SetItems(std::vector<std::string> items) {
  items_ = std::move(items);
  // The old index means nothing in the new list. An editable combo keeps its text, and that text
  // is not looked up among the new items.
  item_index_ = -1;
  if (Style == TComboBoxStyle::DropDownList) text_.clear();
  Invalidate();
}

void TComboBox::ClearItems() { SetItems({}); }

void TComboBox::SetItemIndex(int index) {
  if (index < 0 || index >= static_cast<int>(items_.size())) {
    item_index_ = -1;
    if (Style == TComboBoxStyle::DropDownList) text_.clear();
  } else {
    item_index_ = index;
    text_ = items_[static_cast<std::size_t>(index)];
  }
  Invalidate();
}

void TComboBox::SetText(const std::string& text) {
  text_ = text;
  if (Style == TComboBoxStyle::DropDownList) {
    // The match is exact, case included, and the first of equal items wins. A drop-down list
    // empties its text when nothing matches; an editable combo keeps it with index -1.
    const auto it = std::find(items_.begin(), items_.end(), text);
    item_index_ = it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
    if (item_index_ < 0) text_.clear();
  } else {
    const auto it = std::find(items_.begin(), items_.end(), text);
    item_index_ = it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
  }
  Invalidate();
}

void TComboBox::UserSelect(int index) {
  if (index < 0 || index >= static_cast<int>(items_.size())) return;
  // Picking the item already selected is not filtered out, so OnChange is passed to Fire then too.
  SetItemIndex(index);
  Fire(OnChange);
}

void TComboBox::UserType(const std::string& utf8) {
  if (Style != TComboBoxStyle::DropDown) return;
  std::size_t next = 0;
  for (std::size_t i = 0; i < utf8.size(); i = next) {
    const char32_t typed = DecodeUtf8(utf8, i, next);
    Fire([this, typed] {
      char32_t key = typed;
      if (OnKeyPress) OnKeyPress(key);
      if (key == 0) return;
      if (key == kKeyBackspace) {
        // There is no caret here: Backspace takes the last code point and typing appends. The
        // empty test keeps the count minus 1 from wrapping.
        if (!text_.empty()) text_.erase(ByteOffsetOfCodePoint(text_, CodePointCount(text_) - 1));
      } else {
        text_ += EncodeUtf8(key);
      }
      // Typed text drops the selection even if it spells an item, unlike SetText.
      item_index_ = -1;
      Invalidate();
      if (OnChange) OnChange();
    });
  }
}

void TComboBox::UserPaste(const std::string& utf8) {
  if (Style != TComboBoxStyle::DropDown) return;
  Fire([this, utf8] {
    text_ = utf8;
    item_index_ = -1;
    Invalidate();
    if (OnChange) OnChange();
  });
}

TMemo::TMemo(TComponent* owner, std::string name) : TWinControl(owner, std::move(name)) {
  SetColor(clWindow);
}

std::string TMemo::Describe() const { return std::to_string(lines_.size()) + " lines"; }

void TMemo::Add(std::string line) {
  if (lines_.size() == kMaxLines) lines_.pop_front();
  lines_.push_back(std::move(line));
  ++added_;
  Invalidate();
}

void TMemo::Clear() {
  lines_.clear();
  added_ = 0;
  // Needed beside added_, which restarts at 0: five lines, a clear and five more lines would
  // otherwise look like no change.
  ++clear_count_;
  Invalidate();
}

TGroupBox::TGroupBox(TComponent* owner, std::string name) : TWinControl(owner, std::move(name)) {}

TPanel::TPanel(TComponent* owner, std::string name) : TWinControl(owner, std::move(name)) {}

}  // namespace vcl
