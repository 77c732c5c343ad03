// The program's style draws group boxes exactly as Fusion does.
#include "gui/program_style.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QStyleFactory>
#include <memory>

namespace lumivane::gui {
namespace {

QImage Drawn(QGroupBox& box, QStyle& style) {
  box.setStyle(&style);
  return box.grab().toImage();
}

TEST(ProgramStyleTest, GroupBoxesLookAsFusionDrawsThem) {
  // The picture the frame is cut from is there, so the style draws the frame itself, not Fusion.
  ASSERT_TRUE(
      QFile::exists(QStringLiteral(":/qt-project.org/styles/commonstyle/images/fusion_groupbox.png")));
  struct Case {
    const char* title;
    bool checkable;
    bool flat;
  };
  const Case cases[] = {
      {"language", false, false}, {"", false, false},        {"", true, false},
      {"语言", true, false},      {"language", false, true},
  };
  const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
  ProgramStyle program;
  for (const Case& c : cases) {
    QGroupBox box(QString::fromUtf8(c.title));
    box.setCheckable(c.checkable);
    box.setFlat(c.flat);
    box.resize(160, 90);
    const QImage by_fusion = Drawn(box, *fusion);
    const QImage by_program = Drawn(box, program);
    EXPECT_EQ(by_program, by_fusion) << c.title << " checkable " << c.checkable << " flat " << c.flat;
    // Something is drawn besides the background: the frame's top row differs from the box's middle.
    EXPECT_NE(by_program.pixel(80, 45), by_program.pixel(80, by_program.height() - 1)) << c.title;
  }
}

}  // namespace
}  // namespace lumivane::gui
