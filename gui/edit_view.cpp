#include "gui/edit_view.h"

#include "gui/text_positions.h"
#include "gui/typed_key_filter.h"
#include "vcl/sysutils.h"

namespace lumivane::gui {

EditView::EditView(vcl::TEdit& model, QWidget& parent, ViewContext& context)
    : ControlView(model, context), model_(model), edit_(new Clickable<QLineEdit>(&parent)) {
  edit_->on_click = [this] { Act([this] { model_.UserClick(); }); };
  new TypedKeyFilter(
      *edit_,
      {.key = [this](char32_t key) { TypeKey(key); },
       .paste = [this](const QString& text) { Act([this, text] { model_.UserPaste(text.toStdString()); }); },
       .delete_forward = [this] { DeleteForward(); },
       .swallow_return = false});
  // Nothing should change the text besides the model; should anything slip through, show the model's.
  QObject::connect(edit_, &QLineEdit::textEdited, edit_, [this] { Act([] {}); });
}

void EditView::HandSelectionToModel() {
  const QString text = edit_->text();
  if (edit_->hasSelectedText()) {
    const int start = edit_->selectionStart();
    const std::size_t from = CodePointsBefore(text, start);
    const std::size_t to = CodePointsBefore(text, start + static_cast<int>(edit_->selectedText().size()));
    model_.SetSelection(from, to - from);
  } else {
    model_.SetSelection(CodePointsBefore(text, edit_->cursorPosition()), 0);
  }
}

void EditView::TypeKey(char32_t key) {
  Act([this, key] {
    HandSelectionToModel();
    model_.UserKeyPress(key);
  });
}

void EditView::DeleteForward() {
  // The model knows Backspace only: Delete is Backspace over the character after the caret.
  Act([this] {
    HandSelectionToModel();
    if (model_.SelLength() == 0) {
      if (model_.SelStart() >= vcl::CodePointCount(model_.Text())) return;
      model_.SetSelection(model_.SelStart(), 1);
    }
    model_.UserKeyPress(vcl::kKeyBackspace);
  });
}

void EditView::RedrawContent() {
  if (edit_->isReadOnly() != model_.ReadOnly) edit_->setReadOnly(model_.ReadOnly);
  const QString text = QString::fromStdString(model_.Text());
  bool caret_moved = model_.SelStart() != shown_sel_start_ || model_.SelLength() != shown_sel_length_;
  if (edit_->text() != text) {
    edit_->setText(text);
    caret_moved = true;
  }
  // The caret follows the model only when the model moved it: otherwise it stays where the user put it.
  if (caret_moved) {
    const int start = Utf16IndexOfCodePoint(text, model_.SelStart());
    const int end = Utf16IndexOfCodePoint(text, model_.SelStart() + model_.SelLength());
    if (end > start) {
      edit_->setSelection(start, end - start);
    } else {
      edit_->setCursorPosition(start);
    }
    shown_sel_start_ = model_.SelStart();
    shown_sel_length_ = model_.SelLength();
  }
}

}  // namespace lumivane::gui
