#include "gui/memo_view.h"

#include <QScrollBar>
#include <QStringList>
#include <algorithm>

namespace lumivane::gui {

MemoView::MemoView(vcl::TMemo& model, QWidget& parent, ViewContext& context)
    : ControlView(model, context), model_(model), text_(new QPlainTextEdit(&parent)) {
  // The model has no door for typing into a memo: what it shows is what the program wrote.
  text_->setReadOnly(true);
  text_->setTabChangesFocus(true);
  text_->setUndoRedoEnabled(false);
  // Each line is one block: the document drops its oldest lines where the model drops them.
  text_->setMaximumBlockCount(static_cast<int>(vcl::TMemo::kMaxLines));
  text_->setFrameShape(QFrame::NoFrame);
}

void MemoView::RedrawContent() {
  text_->setVerticalScrollBarPolicy(model_.VerticalScrollBar ? Qt::ScrollBarAlwaysOn
                                                             : Qt::ScrollBarAlwaysOff);
  QScrollBar* bar = text_->verticalScrollBar();
  if (!model_.FollowLastLine) {
    // The whole text set afresh: an append at the end would scroll down to it.
    if (model_.ClearCount() == shown_clear_count_ && model_.Added() == shown_added_) return;
    const int place = bar->value();
    QStringList lines;
    for (std::size_t i = 0; i < model_.Count(); ++i) lines << QString::fromStdString(model_.Line(i));
    text_->setPlainText(lines.join(QLatin1Char('\n')));
    bar->setValue(place);
    shown_added_ = model_.Added();
    shown_clear_count_ = model_.ClearCount();
    return;
  }
  if (model_.ClearCount() != shown_clear_count_ || model_.Added() < shown_added_) {
    text_->clear();
    shown_added_ = 0;
    shown_clear_count_ = model_.ClearCount();
  }
  if (model_.Added() == shown_added_) return;
  // Lines added since the last redraw that the model no longer keeps are not shown either.
  const std::uint64_t first_kept = model_.Added() - model_.Count();
  const std::uint64_t first_new = std::max(shown_added_, first_kept);
  QStringList added;
  added.reserve(static_cast<qsizetype>(model_.Added() - first_new));
  for (std::uint64_t n = first_new; n < model_.Added(); ++n)
    added << QString::fromStdString(model_.Line(static_cast<std::size_t>(n - first_kept)));
  // One append per redraw: a burst of log lines costs one layout pass, not one per line.
  text_->appendPlainText(added.join(QLatin1Char('\n')));
  shown_added_ = model_.Added();
  bar->setValue(bar->maximum());
}

}  // namespace lumivane::gui
