/*
 * Both kinds of button turn a Qt click into one guarded call of the model's UserClick and show the
 * caption the model has afterwards. Mouse and keyboard presses meet in the widget's clicked
 * signal, so there is one path to the model.
 */
#include "gui/button_views.h"

#include <QIcon>
#include <QPixmap>

#include "gui/key_press.h"
#include "gui/picture_files.h"

namespace lumivane::gui {

SpeedButtonView::SpeedButtonView(vcl::TSpeedButton& model, QWidget& parent, ViewContext& context)
    : ControlView(model, context), model_(model), button_(new QToolButton(&parent)) {
  // A click leaves the focus where it was, as a speed button does; Tab reaches it, and Space (the
  // button's own) or Enter presses it.
  button_->setFocusPolicy(Qt::TabFocus);
  QObject::connect(button_, &QToolButton::clicked, button_, [this] { Act([this] { model_.UserClick(); }); });
  // Enter goes through click() and not straight to the model: click() does nothing on a disabled
  // button.
  new KeyPress(
      *button_, [this] { button_->click(); }, false);
}

void SpeedButtonView::RedrawContent() {
  const QString caption = QString::fromStdString(model_.Caption());
  if (button_->text() != caption) button_->setText(caption);
  button_->setAutoRaise(model_.Flat);
  // The picture is read only when its path changes, so a file replaced under the same path keeps
  // the old icon. A null picture clears the icon.
  if (model_.Glyph.Path() != shown_glyph_) {
    shown_glyph_ = model_.Glyph.Path();
    const QPixmap glyph = ReadPicture(shown_glyph_);
    button_->setIcon(glyph.isNull() ? QIcon() : QIcon(glyph));
    if (!glyph.isNull()) button_->setIconSize(glyph.size());
  }
  // Without an icon the style is text only, even when the caption is empty too.
  const bool has_icon = !button_->icon().isNull();
  button_->setToolButtonStyle(!has_icon           ? Qt::ToolButtonTextOnly
                              : caption.isEmpty() ? Qt::ToolButtonIconOnly
                                                  : Qt::ToolButtonTextBesideIcon);
}

BitBtnView::BitBtnView(vcl::TBitBtn& model, QWidget& parent, ViewContext& context)
    : ControlView(model, context), model_(model), button_(new QPushButton(&parent)) {
  QObject::connect(button_, &QPushButton::clicked, button_, [this] { Act([this] { model_.UserClick(); }); });
  new KeyPress(
      *button_, [this] { button_->click(); }, false);
}

void BitBtnView::RedrawContent() {
  const QString caption = QString::fromStdString(model_.Caption());
  if (button_->text() != caption) button_->setText(caption);
}

}  // namespace lumivane::gui
