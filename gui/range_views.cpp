#include "gui/range_views.h"

#include <QKeyEvent>
#include <algorithm>

namespace lumivane::gui {

UpDownWidget::UpDownWidget(QWidget* parent)
    : QWidget(parent), next_(new QToolButton(this)), prev_(new QToolButton(this)) {
  for (QToolButton* button : {next_, prev_}) {
    button->setAutoRepeat(true);  // held down, the arrow keeps stepping
    button->setFocusPolicy(Qt::NoFocus);
  }
  // The pair takes the focus from Tab only, as a speed button does: the edit beside it keeps the focus
  // while its arrows are clicked.
  setFocusPolicy(Qt::TabFocus);
  SetOrientation(vcl::TOrientation::Vertical);
}

void UpDownWidget::keyPressEvent(QKeyEvent* event) {
  if ((event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
    switch (event->key()) {
      case Qt::Key_Up:
      case Qt::Key_Right:
        next_->click();
        return;
      case Qt::Key_Down:
      case Qt::Key_Left:
        prev_->click();
        return;
      case Qt::Key_Space:
      case Qt::Key_Return:
      case Qt::Key_Enter:
        if (!event->isAutoRepeat()) next_->click();
        return;
      default:
        break;
    }
  }
  QWidget::keyPressEvent(event);
}

void UpDownWidget::SetOrientation(vcl::TOrientation orientation) {
  orientation_ = orientation;
  const bool vertical = orientation == vcl::TOrientation::Vertical;
  next_->setArrowType(vertical ? Qt::UpArrow : Qt::RightArrow);
  prev_->setArrowType(vertical ? Qt::DownArrow : Qt::LeftArrow);
  Place();
}

void UpDownWidget::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  Place();
}

void UpDownWidget::Place() {
  // Vertical: increment on top; horizontal: decrement on the left.
  if (orientation_ == vcl::TOrientation::Vertical) {
    const int half = height() / 2;
    next_->setGeometry(0, 0, width(), half);
    prev_->setGeometry(0, half, width(), height() - half);
  } else {
    const int half = width() / 2;
    prev_->setGeometry(0, 0, half, height());
    next_->setGeometry(half, 0, width() - half, height());
  }
}

UpDownView::UpDownView(vcl::TUpDown& model, QWidget& parent, ViewContext& context)
    : ControlView(model, context), model_(model), arrows_(new UpDownWidget(&parent)) {
  QObject::connect(&arrows_->NextButton(), &QToolButton::clicked, arrows_,
                   [this] { Act([this] { model_.UserClick(vcl::TUDBtnType::btNext); }); });
  QObject::connect(&arrows_->PrevButton(), &QToolButton::clicked, arrows_,
                   [this] { Act([this] { model_.UserClick(vcl::TUDBtnType::btPrev); }); });
}

void UpDownView::RedrawContent() { arrows_->SetOrientation(model_.Orientation); }

ScrollBarView::ScrollBarView(vcl::TScrollBar& model, QWidget& parent, ViewContext& context)
    : ControlView(model, context), model_(model), bar_(new QScrollBar(&parent)) {
  // A fader takes the focus on a click or Tab, so the arrow keys, Page Up/Down, Home and End move it.
  bar_->setFocusPolicy(Qt::StrongFocus);
  QObject::connect(bar_, &QScrollBar::valueChanged, bar_,
                   [this](int position) { Act([this, position] { model_.UserScroll(position); }); });
}

void ScrollBarView::RedrawContent() {
  bar_->setOrientation(model_.Kind == vcl::TOrientation::Vertical ? Qt::Vertical : Qt::Horizontal);
  // The last position leaves a page's worth of room, as the model clamps it.
  const int top = std::max(model_.Min, model_.Max - std::max(model_.PageSize - 1, 0));
  bar_->setRange(model_.Min, top);
  // A wheel notch moves three single steps, but never more than a page: the page is LargeChange.
  bar_->setSingleStep(std::max(model_.SmallChange, 1));
  bar_->setPageStep(std::max({model_.PageSize, model_.LargeChange, 1}));
  bar_->setValue(model_.Position());
}

ProgressBarView::ProgressBarView(vcl::TProgressBar& model, QWidget& parent, ViewContext& context)
    : ControlView(model, context), model_(model), bar_(new QProgressBar(&parent)) {
  bar_->setTextVisible(false);
}

void ProgressBarView::RedrawContent() {
  bar_->setRange(model_.Min, std::max(model_.Min, model_.Max));
  bar_->setValue(model_.Position());
}

}  // namespace lumivane::gui
