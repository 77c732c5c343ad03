#include "gui/memo_view.h"

#include <QScrollBar>
#include <QStringList>

namespace lumivane::gui {

MemoView::MemoView(vcl::TMemo& model, QWidget& parent, ViewContext& context)
    : ControlView(model, context), model_(model), text_(new QPlainTextEdit(&parent)) {
  // The model has no door for typing into a memo: what it shows is what the program wrote.
  text_->setReadOnly(true);
  text_->setUndoRedoEnabled(false);
  text_->setMaximumBlockCount(0);
  text_->setFrameShape(QFrame::NoFrame);
}

void MemoView::RedrawContent() {
  text_->setVerticalScrollBarPolicy(model_.VerticalScrollBar ? Qt::ScrollBarAlwaysOn
                                                             : Qt::ScrollBarAlwaysOff);
  if (model_.ClearCount() != shown_clear_count_ || model_.Count() < shown_lines_) {
    text_->clear();
    shown_lines_ = 0;
    shown_clear_count_ = model_.ClearCount();
  }
  if (model_.Count() == shown_lines_) return;
  QStringList added;
  added.reserve(static_cast<qsizetype>(model_.Count() - shown_lines_));
  for (std::size_t i = shown_lines_; i < model_.Count(); ++i) added << QString::fromStdString(model_.Line(i));
  // One append per redraw: a burst of log lines costs one layout pass, not one per line.
  text_->appendPlainText(added.join(QLatin1Char('\n')));
  shown_lines_ = model_.Count();
  QScrollBar* bar = text_->verticalScrollBar();
  bar->setValue(bar->maximum());
}

}  // namespace lumivane::gui
