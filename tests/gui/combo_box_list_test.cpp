// A combo box's drop-down list is built when it first opens: until then the box has no list, and the list
// it opens shows the box's font and colours as they are at that time and is as wide as its widest item.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QScrollBar>
#include <QWheelEvent>
#include <QWidget>
#include <QtTest/QTest>

#include "gui/late_list_combo_box.h"
#include "gui/look.h"
#include "tests/gui/demo_form.h"

namespace lumivane::gui::testing {
namespace {

// Looked up without asking the box, which would build the list.
bool HasList(const QComboBox& box) { return box.findChild<QAbstractItemView*>() != nullptr; }

class ComboBoxListTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen.Window())); }
  DemoScreen screen;
};

TEST_F(ComboBoxListTest, TheListIsBuiltWhenItOpensWithTheFontColoursAndWidthTheBoxHasThen) {
  vcl::TComboBox& model = *screen.form.picker;
  auto& box = screen.As<QComboBox>(model);
  EXPECT_FALSE(HasList(box)) << "built with the box";

  // Changed while there is no list: the list must still open with these.
  const QString long_item = QStringLiteral("static ip address with a name longer than the box");
  model.SetItems({"static ip address", "dhcp", long_item.toStdString()});
  model.SetItemIndex(2);
  vcl::TFont font = model.Font();
  font.Height = -26;
  font.Color = vcl::clRed;
  model.SetFont(font);
  model.SetColor(vcl::clNavy);
  screen.display.RedrawDirty();
  ASSERT_EQ(box.font().pixelSize(), 26);
  EXPECT_FALSE(HasList(box)) << "built by a font, colour or item change";
  // The cut text shows whole in the tooltips, list or no list.
  EXPECT_EQ(box.toolTip(), long_item);
  EXPECT_EQ(box.itemData(2, Qt::ToolTipRole).toString(), long_item);

  QTest::mouseClick(&box, Qt::LeftButton);
  ASSERT_TRUE(HasList(box));
  QAbstractItemView& list = *box.view();
  ASSERT_TRUE(list.isVisible());
  QWidget& popup = *list.window();
  for (const QWidget* shown : {static_cast<const QWidget*>(&list), static_cast<const QWidget*>(&popup)}) {
    EXPECT_EQ(shown->font(), box.font());
    EXPECT_EQ(shown->palette().color(QPalette::Text), QColor(Qt::red));
    EXPECT_EQ(shown->palette().color(QPalette::Base), QColor(Qt::darkBlue));
  }
  const QFontMetrics metrics(ToQFont(font));
  EXPECT_EQ(list.minimumWidth(), metrics.horizontalAdvance(long_item) + 2 * metrics.averageCharWidth() +
                                     list.verticalScrollBar()->sizeHint().width());
  EXPECT_GE(popup.width(), list.minimumWidth());
  box.hidePopup();

  // With the list there, a change reaches it at once.
  font.Height = -14;
  font.Color = vcl::clGreen;
  model.SetFont(font);
  screen.display.RedrawDirty();
  EXPECT_EQ(list.font().pixelSize(), 14);
  EXPECT_EQ(popup.font().pixelSize(), 14);
  EXPECT_EQ(list.palette().color(QPalette::Text), QColor(0, 0x80, 0));
  const QFontMetrics smaller(ToQFont(font));
  EXPECT_EQ(list.minimumWidth(), smaller.horizontalAdvance(long_item) + 2 * smaller.averageCharWidth() +
                                     list.verticalScrollBar()->sizeHint().width());
}

TEST_F(ComboBoxListTest, AClosedBoxPicksWithTheKeysAndTheWheelAndItsListStillOpensWithItsFont) {
  vcl::TComboBox& model = *screen.form.picker;
  auto& box = screen.As<QComboBox>(model);
  vcl::TFont font = model.Font();
  font.Height = -24;
  model.SetFont(font);
  screen.display.RedrawDirty();
  box.setFocus();
  QTest::keyClick(&box, Qt::Key_Down);
  EXPECT_EQ(model.ItemIndex(), 0);
  QTest::keyClick(&box, Qt::Key_End);
  EXPECT_EQ(model.ItemIndex(), 2);
  EXPECT_FALSE(HasList(box)) << "built by a key";
  // Qt builds the list for a wheel notch (to ask whether it is open): the pick still goes to the model.
  const QPointF middle(box.width() / 2.0, box.height() / 2.0);
  QWheelEvent notch(middle, box.mapToGlobal(middle), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(&box, &notch);  // a notch up picks the item above
  EXPECT_EQ(model.ItemIndex(), 1);
  EXPECT_EQ(box.currentIndex(), 1);
  box.showPopup();
  EXPECT_EQ(box.view()->font().pixelSize(), 24);
  EXPECT_EQ(box.view()->window()->font().pixelSize(), 24);
  box.hidePopup();
}

// Skipping QComboBox's handling of a font change while there is no list must not leave a size hint or a
// line edit placed for the old font: the box measures as a plain QComboBox given the same font does.
TEST(LateListComboBoxTest, MeasuresAsAPlainComboBoxAfterAFontChange) {
  struct Case {
    const char* name;
    bool editable;
    bool size_asked_before;  // Qt keeps the size hint once asked
  };
  for (const Case c : {Case{"asked before", false, true}, Case{"never asked", false, false},
                       Case{"editable", true, false}, Case{"editable, asked", true, true}}) {
    SCOPED_TRACE(c.name);
    QWidget window;
    LateListComboBox box(&window);
    QComboBox plain(&window);
    for (QComboBox* each : {static_cast<QComboBox*>(&box), &plain}) {
      each->addItems({QStringLiteral("dhcp"), QStringLiteral("static ip address")});
      each->setEditable(c.editable);
      each->setGeometry(0, 0, 160, 30);
      if (c.size_asked_before) {
        static_cast<void>(each->sizeHint());
        static_cast<void>(each->minimumSizeHint());
      }
    }
    QFont big = box.font();
    big.setPixelSize(30);
    box.setFont(big);
    plain.setFont(big);
    EXPECT_EQ(box.sizeHint(), plain.sizeHint());
    EXPECT_EQ(box.minimumSizeHint(), plain.minimumSizeHint());
    if (c.editable) {
      EXPECT_EQ(box.lineEdit()->geometry(), plain.lineEdit()->geometry());
    }
    if (!c.size_asked_before && !c.editable) {
      EXPECT_FALSE(HasList(box)) << "built for a font change";
    }
  }
}

}  // namespace
}  // namespace lumivane::gui::testing
