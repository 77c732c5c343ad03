#include "gui/program_style.h"

#include <qdrawutil.h>
#include <QGroupBox>
#include <QMargins>
#include <QStyleFactory>
#include <QStyleOption>
#include <algorithm>

#include "gui/picture_files.h"

namespace lumivane::gui {
namespace {

// The picture Fusion's group-box frame is cut from, among Qt's own resources, with the border its
// corners and edges take and the space Fusion leaves above the frame.
constexpr const char* kGroupBoxFramePicture =
    ":/qt-project.org/styles/commonstyle/images/fusion_groupbox.png";
constexpr QMargins kGroupBoxFrameBorder(6, 6, 6, 6);
constexpr int kGroupBoxTopMargin = 3;

}  // namespace

ProgramStyle::ProgramStyle()
    : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))),
      group_box_frame_(ReadPicture(kGroupBoxFramePicture)) {}

void ProgramStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                 const QWidget* widget) const {
  // Without the picture (a Qt that no longer ships it), Fusion draws the frame its own way.
  if (element != PE_FrameGroupBox || group_box_frame_.isNull()) {
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    return;
  }
  // A box with neither a title nor a check box has its frame moved up to the top.
  const auto* box = qobject_cast<const QGroupBox*>(widget);
  const int top = box != nullptr && !box->isCheckable() && box->title().isEmpty()
                      ? kGroupBoxTopMargin
                      : std::max(pixelMetric(PM_ExclusiveIndicatorHeight), option->fontMetrics.height()) +
                            kGroupBoxTopMargin;
  qDrawBorderPixmap(painter, option->rect.adjusted(0, top, 0, 0), kGroupBoxFrameBorder, group_box_frame_);
}

}  // namespace lumivane::gui
