// The widget style of the program's windows.
#pragma once

#include <QPixmap>
#include <QProxyStyle>

namespace lumivane::gui {

// Fusion, drawing its group-box frame from the same picture as Fusion does, read once as the PNG it
// is. Fusion reads that picture by name when it draws the first group box, and a read by name loads
// every installed image plug-in (gif, ico, jpeg with its codec library) to ask whether it knows the
// file: milliseconds in the window's first frame, for a picture Qt's own PNG reader handles.
class ProgramStyle : public QProxyStyle {
 public:
  ProgramStyle();

  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;

 private:
  QPixmap group_box_frame_;
};

}  // namespace lumivane::gui
