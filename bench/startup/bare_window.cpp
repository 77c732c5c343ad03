// The yardstick of the start-up benchmark: a bare Qt window of the main window's size showing one
// label in the main window's font, with the same first-paint mark.
#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QWidget>

#include "bench/startup/first_paint_mark.h"
#include "gui/look.h"

int main(int argc, char** argv) {
  QApplication qt(argc, argv);
  lumivane::bench::FirstPaintMark mark;
  qt.installEventFilter(&mark);
  QWidget window;
  window.resize(1282, 752);
  QLabel label(QStringLiteral("查找节点Node"), &window);
  QFont font;
  font.setFamilies(lumivane::gui::FontFamiliesFor("MS Sans Serif"));
  font.setPixelSize(19);
  label.setFont(font);
  label.move(20, 20);
  window.show();
  return QApplication::exec();
}
