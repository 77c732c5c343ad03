/*
 * Lays a transparent child widget of the window over the focused control. The application's focus
 * signal leads to Follow, which picks the control and watches it through an event filter. The
 * control's moves, resizes, shows and hides then lead to Place, which refits or hides the ring.
 */
#include "gui/focus_ring.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QPainter>

#include "gui/look.h"

namespace lumivane::gui {
namespace {

constexpr int kRingWidth = 2;

}  // namespace

FocusRing::FocusRing(QWidget& window) : QWidget(&window) {
  // The ring overlaps the control, so clicks must pass through to it.
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_NoSystemBackground);
  setFocusPolicy(Qt::NoFocus);
  hide();
  QObject::connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { Follow(now); });
}

QWidget* FocusRing::Framed(QWidget* focused) {
  if (focused == nullptr) return nullptr;
  QWidget* parent = focused->parentWidget();
  if (parent != nullptr &&
      (qobject_cast<QComboBox*>(parent) != nullptr || qobject_cast<QAbstractSpinBox*>(parent) != nullptr)) {
    return parent;
  }
  return focused;
}

void FocusRing::Follow(QWidget* focused) {
  QWidget* framed = Framed(focused);
  // A focus in another window, or on the window itself, leaves no target and Place hides the ring.
  if (framed != nullptr && (framed->isWindow() || framed->window() != parentWidget())) framed = nullptr;
  if (target_ != nullptr) target_->removeEventFilter(this);
  target_ = framed;
  if (framed != nullptr) framed->installEventFilter(this);
  Place();
}

void FocusRing::Place() {
  if (target_ == nullptr || !target_->isVisible()) {
    hide();
    return;
  }
  const QRect framed(target_->mapTo(parentWidget(), QPoint(0, 0)), target_->size());
  // A control of 100 by 20 at (10, 10) gets a ring of 104 by 24 at (8, 8).
  setGeometry(framed.adjusted(-kRingWidth, -kRingWidth, kRingWidth, kRingWidth));
  show();
  raise();
}

bool FocusRing::eventFilter(QObject* watched, QEvent* event) {
  if (watched == target_) {
    switch (event->type()) {
      case QEvent::Move:
      case QEvent::Resize:
      case QEvent::Show:
      case QEvent::Hide:
        Place();
        break;
      default:
        break;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void FocusRing::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  QPen pen(ToQColor(vcl::clHighlight).lighter(170), kRingWidth);
  pen.setJoinStyle(Qt::MiterJoin);
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  // A pen is centred on its path; the inset of half its width keeps the stroke inside the widget.
  painter.drawRect(
      QRectF(rect()).adjusted(kRingWidth / 2.0, kRingWidth / 2.0, -kRingWidth / 2.0, -kRingWidth / 2.0));
}

}  // namespace lumivane::gui
