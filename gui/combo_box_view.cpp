/*
 * Keeps a Qt combo box in step with its model in both directions. Picks, keys and pastes go to the
 * model through Act, and the redraw that follows writes the model's list, selection and text back
 * to the widget. A redraw settles the style first, since the inner line edit exists only while the
 * box is editable.
 */
#include "gui/combo_box_view.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionComboBox>

#include "gui/look.h"
#include "gui/typed_key_filter.h"
#include "vcl/sysutils.h"

namespace lumivane::gui {

ComboBoxView::ComboBoxView(vcl::TComboBox& model, QWidget& parent, ViewContext& context)
    : ControlView(model, context), model_(model), combo_(new LateListComboBox(&parent)) {
  combo_->setMaxVisibleItems(16);
  // activated fires only for a user's pick, even of the item already current, and not when a
  // redraw calls setCurrentIndex.
  QObject::connect(combo_, &QComboBox::activated, combo_,
                   [this](int index) { Act([this, index] { model_.UserSelect(index); }); });
}

void ComboBoxView::MatchStyle() {
  const bool editable = model_.Style == vcl::TComboBoxStyle::DropDown;
  // Stopping here when nothing changed keeps each redraw from adding another key filter and
  // connection to the same line edit.
  if (combo_->isEditable() == editable) return;
  combo_->setEditable(editable);
  if (!editable) return;
  combo_->setInsertPolicy(QComboBox::NoInsert);
  combo_->setCompleter(nullptr);
  new TypedKeyFilter(
      *combo_->lineEdit(),
      {.key = [this](char32_t key) { Act([this, key] { model_.UserType(vcl::EncodeUtf8(key)); }); },
       .paste = [this](const QString& text) { Act([this, text] { model_.UserPaste(text.toStdString()); }); },
       .delete_forward = {},
       .swallow_return = true});
  // The empty action changes nothing in the model; Act still redraws this view, so an edit the
  // model did not take is overwritten with its text.
  QObject::connect(combo_->lineEdit(), &QLineEdit::textEdited, combo_, [this] { Act([] {}); });
}

void ComboBoxView::RedrawContent() {
  MatchStyle();
  QStringList items;
  items.reserve(static_cast<qsizetype>(model_.Items().size()));
  for (const std::string& item : model_.Items()) items << QString::fromStdString(item);
  bool same = combo_->count() == items.size();
  for (int i = 0; same && i < combo_->count(); ++i) same = combo_->itemText(i) == items[i];
  if (!same) {
    combo_->clear();
    combo_->addItems(items);
  }
  // Must come before the text: in an editable box, setCurrentIndex also replaces the edit text
  // with the item's.
  if (combo_->currentIndex() != model_.ItemIndex()) combo_->setCurrentIndex(model_.ItemIndex());
  if (combo_->isEditable()) {
    const QString text = QString::fromStdString(model_.Text());
    if (combo_->currentText() != text) combo_->setEditText(text);
  }
  combo_->FitList();
  ShowCutTexts(items);
}

void ComboBoxView::ShowCutTexts(const QStringList& items) {
  // The box keeps its size; its list opens as wide as the widest item (see FitList), and a text the box
  // cuts shows whole in the tooltip (the model's own hint comes first).
  for (int i = 0; i < combo_->count(); ++i) {
    if (combo_->itemData(i, Qt::ToolTipRole).toString() != items[i])
      combo_->setItemData(i, items[i], Qt::ToolTipRole);
  }
  if (!model_.Hint().empty()) return;
  QStyleOptionComboBox option;
  option.initFrom(combo_);
  option.editable = combo_->isEditable();
  const QRect field =
      combo_->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo_);
  const QString text = combo_->currentText();
  // A text 120 pixels wide in a 100 pixel field becomes the tooltip; one that fits gives an empty
  // string, which clears an earlier tip.
  const QString tip = QFontMetrics(combo_->font()).horizontalAdvance(text) > field.width() ? text : QString();
  if (combo_->toolTip() != tip) combo_->setToolTip(tip);
}

}  // namespace lumivane::gui
