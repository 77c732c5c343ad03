/*
 * Shows the caption, widens the label to fit it and passes clicks and button-like key presses to
 * the model's UserClick.
 */
#include "gui/label_view.h"

#include <algorithm>

#include "gui/key_press.h"

namespace lumivane::gui {

LabelView::LabelView(vcl::TLabel& model, QWidget& parent, ViewContext& context)
    : ControlView(model, context), model_(model), label_(new Clickable<QLabel>(&parent)) {
  // Keeps Qt from taking a caption with markup signs for rich text.
  label_->setTextFormat(Qt::PlainText);
  label_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label_->on_click = [this] { Act([this] { model_.UserClick(); }); };
  // A label that does something when clicked (the language switch) is a button to the keyboard too.
  if (model_.OnClick) {
    // Decided once, while the view is built: a handler set later does not make the label a Tab
    // stop.
    label_->setFocusPolicy(Qt::TabFocus);
    new KeyPress(
        *label_, [this] { Act([this] { model_.UserClick(); }); }, true);
  }
}

QRect LabelView::Placement() const {
  QRect placement = ControlView::Placement();
  const int text_width =
      label_->fontMetrics().horizontalAdvance(QString::fromStdString(model_.Caption())) + 2;
  // A caption 80 pixels wide in a label of 60 gives 82; a label of 120 stays at 120.
  placement.setWidth(std::max(placement.width(), text_width));
  return placement;
}

void LabelView::RedrawContent() {
  const QString caption = QString::fromStdString(model_.Caption());
  if (label_->text() != caption) label_->setText(caption);
}

}  // namespace lumivane::gui
