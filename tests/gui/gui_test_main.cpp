// One QApplication for every test, on whatever platform QT_QPA_PLATFORM names (offscreen under ctest).
#include <gtest/gtest.h>

#include <QApplication>

#include "gui/look.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("LUMIVANE"));
  lumivane::gui::ApplyDarkLook(application);
  return RUN_ALL_TESTS();
}
