// The views as built from a window: one widget of the right kind per control, at the control's bounds
// inside the view of its parent, showing the model's state; redraws follow the dirty marks.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextBlock>
#include <QTextDocument>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest/QTest>

#include "gui/look.h"
#include "tests/gui/demo_form.h"

namespace lumivane::gui::testing {
namespace {

// GoogleTest builds a new fixture object for each test, so every test starts with its own demo
// window and form, and what one test does to the model cannot reach the next.
class ViewsTest : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running. The wait matters because visibility,
  // painting and scrolling are checked on a window that is really on screen.
  void SetUp() override { ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen.Window())); }
  DemoScreen screen;
};

// Walks the document's blocks, one per line of a plain text edit. A document with no text still
// has one block, so an emptied log gives a list of one empty string, not an empty list.
QStringList LinesOf(const QPlainTextEdit& text) {
  QStringList lines;
  for (QTextBlock block = text.document()->begin(); block.isValid(); block = block.next())
    lines << block.text();
  return lines;
}

TEST_F(ViewsTest, EveryControlGetsAWidgetOfItsKindInsideItsParentsView) {
  DemoForm& f = screen.form;
  // One row per control. The expected parent is looked up through the view of the control's own
  // parent, so a widget made directly in the window instead of in its panel, group or page fails.
  struct Case {
    const vcl::TControl* control;
    const char* qt_class;  // what Qt calls the widget (or the one it is made from)
    QWidget* expected_parent;
  };
  QWidget* window = &screen.Window();
  const std::vector<Case> cases{
      {f.panel, "QFrame", window},
      {f.clear_button, "QToolButton", &screen.WidgetOf(*f.panel)},
      {f.bit_button, "QPushButton", window},
      {f.group, "QGroupBox", window},
      {f.switch_label, "QLabel", &screen.WidgetOf(*f.group)},
      {f.digits, "QLineEdit", window},
      {f.picker, "QComboBox", window},
      {f.fader, "QScrollBar", window},
      {f.tree, "QTreeWidget", window},
      {f.list, "QTreeWidget", &screen.WidgetOf(*f.page_a)},
      {f.grid, "QTableWidget", &screen.WidgetOf(*f.page_b)},
      {f.hidden_edit, "QLineEdit", &screen.WidgetOf(*f.page_hidden)},
      {f.log, "QPlainTextEdit", window},
      {f.progress, "QProgressBar", window},
      {f.pages, "QTabWidget", window},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.control->Name());
    QWidget& widget = screen.WidgetOf(*c.control);
    // inherits() accepts the named class and anything derived from it, so a view may use its own
    // subclass; on failure the message gives the actual class.
    EXPECT_TRUE(widget.inherits(c.qt_class)) << widget.metaObject()->className();
    EXPECT_EQ(widget.parentWidget(), c.expected_parent);
    const vcl::TBounds& b = c.control->Bounds();
    // Both sides are relative to the parent, which is why the model's bounds can be compared with
    // geometry() without any conversion.
    EXPECT_EQ(widget.geometry(), QRect(b.Left, b.Top, b.Width, b.Height));
  }
  // The arrows, the paint box and the picture are widgets of our own, placed the same way.
  for (const vcl::TControl* control :
       std::vector<const vcl::TControl*>{f.arrows, f.side_arrows, f.map, f.picture}) {
    SCOPED_TRACE(control->Name());
    EXPECT_EQ(screen.WidgetOf(*control).parentWidget(), window);
    EXPECT_EQ(screen.WidgetOf(*control).geometry(),
              QRect(control->Left(), control->Top(), control->Width(), control->Height()));
  }
}

TEST_F(ViewsTest, TabSheetsArePagesOfTheirTabWidgetAndNonVisualComponentsGetNoView) {
  // The hidden page still counts among the three and keeps index 2; only its tab is invisible. Tab
  // indexes therefore match the order of the model's sheets, hidden or not.
  auto& tabs = screen.As<QTabWidget>(*screen.form.pages);
  ASSERT_EQ(tabs.count(), 3);
  EXPECT_EQ(tabs.widget(0), &screen.WidgetOf(*screen.form.page_a));
  EXPECT_EQ(tabs.widget(2), &screen.WidgetOf(*screen.form.page_hidden));
  EXPECT_EQ(tabs.tabText(1), QStringLiteral("VIEW"));
  EXPECT_TRUE(tabs.isTabVisible(0));
  EXPECT_FALSE(tabs.isTabVisible(2));
  EXPECT_EQ(screen.display.WidgetOf(*screen.form.page_a), tabs.widget(0));
  // Every control placed on the window has a view; the image list and the dialog are no controls.
  for (vcl::TControl* control : screen.form.AllControls())
    EXPECT_NE(screen.display.ViewOf(*control), nullptr);
}

// Each tab is at least as wide as its caption once the window shows, the tabs side by side without
// overlap, and still so after the program renames one tab and shows a hidden one.
TEST_F(ViewsTest, TabsFitTheirCaptionsSideBySideOnceShownAndAfterARenameOrAShownTab) {
  DemoForm& f = screen.form;
  QTabBar& bar = *screen.As<QTabWidget>(*f.pages).tabBar();
  const auto expect_tabs_fit = [&bar](const char* when) {
    int free_from = 0;
    for (int i = 0; i < bar.count(); ++i) {
      if (!bar.isTabVisible(i)) continue;
      const QRect tab = bar.tabRect(i);
      EXPECT_GE(tab.width(), bar.fontMetrics().horizontalAdvance(bar.tabText(i))) << when << ", tab " << i;
      EXPECT_GE(tab.left(), free_from) << when << ", tab " << i << " overlaps the tab before it";
      free_from = tab.right() + 1;
    }
  };
  expect_tabs_fit("shown");
  f.page_b->SetCaption("VIEW and monitor");
  f.page_hidden->SetTabVisible(true);
  screen.display.RedrawDirty();
  ASSERT_TRUE(bar.isTabVisible(2));
  ASSERT_EQ(bar.tabText(1), QStringLiteral("VIEW and monitor"));
  expect_tabs_fit("after the changes");
}

// A page's controls get their widgets when the page is first shown; what the model did meanwhile shows.
TEST(LazyPages, APagesWidgetsComeWhenItIsFirstShownAndShowTheModelAsItIsThen) {
  // A plain TEST, so it makes its own screen and does the wait that the fixture does for the
  // others.
  DemoScreen screen;
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen.Window()));
  DemoForm& f = screen.form;
  ASSERT_EQ(f.pages->ActivePage(), f.page_a);
  auto& tabs = *qobject_cast<QTabWidget*>(screen.display.WidgetOf(*f.pages));
  // The second page already exists as a tab with a widget of its own, but no table has been made
  // in it yet.
  EXPECT_TRUE(tabs.widget(1)->findChildren<QTableWidget*>().isEmpty());
  f.grid->SetCell(1, 1, "99");  // while the page has no widgets
  QTabBar& bar = *tabs.tabBar();
  // Clicks the middle of the second tab, so the switch goes through Qt's own handling as it would
  // for a user, rather than through a call on the model.
  QTest::mouseClick(&bar, Qt::LeftButton, {}, bar.tabRect(1).center());
  const auto grids = tabs.widget(1)->findChildren<QTableWidget*>();
  ASSERT_EQ(grids.size(), 1);
  // Model cell (1, 1) is table item (0, 0), because the fixed row and column are shown as headers.
  // Finding "99" proves that the new widget was filled from the model's present state.
  EXPECT_EQ(grids.front()->item(0, 0)->text(), QStringLiteral("99"));
  EXPECT_EQ(tabs.currentIndex(), 1);
}

TEST_F(ViewsTest, WidgetsShowTheModelsTextsItemsAndPositions) {
  DemoForm& f = screen.form;
  EXPECT_EQ(screen.Window().windowTitle(), QStringLiteral("Demo 演示"));
  EXPECT_EQ(screen.As<QToolButton>(*f.clear_button).text(), QStringLiteral("清除 Clear"));
  EXPECT_EQ(screen.As<QGroupBox>(*f.group).title(), QStringLiteral("language"));
  EXPECT_EQ(screen.As<QLabel>(*f.switch_label).text(), QStringLiteral("中文/English"));
  auto& picker = screen.As<QComboBox>(*f.picker);
  ASSERT_EQ(picker.count(), 3);
  EXPECT_EQ(picker.itemText(1), QStringLiteral("dhcp"));
  // An index of -1 is Qt's way of saying that no item is chosen, although the list has three.
  EXPECT_EQ(picker.currentIndex(), -1);
  auto& tree = screen.As<QTreeWidget>(*f.tree);
  ASSERT_EQ(tree.topLevelItemCount(), 2);
  EXPECT_EQ(tree.topLevelItem(1)->text(0), QStringLiteral("node 192.0.2.22"));
  auto& list = screen.As<QTreeWidget>(*f.list);
  EXPECT_EQ(list.headerItem()->text(2), QStringLiteral("Hold"));
  EXPECT_EQ(list.header()->sectionSize(1), 90);
  ASSERT_EQ(list.topLevelItemCount(), 3);
  EXPECT_EQ(list.topLevelItem(2)->text(0), QStringLiteral("Scene3"));
  EXPECT_EQ(list.topLevelItem(2)->text(2), QStringLiteral("1500"));
  EXPECT_EQ(screen.As<QProgressBar>(*f.progress).value(), 40);
  auto& fader = screen.As<QScrollBar>(*f.fader);
  EXPECT_EQ(fader.orientation(), Qt::Vertical);
  EXPECT_EQ(fader.maximum(), 255);
  EXPECT_EQ(screen.As<QPlainTextEdit>(*f.log).toPlainText(), QStringLiteral("Message"));
}

TEST_F(ViewsTest, TheGridShowsItsFixedRowAndColumnAsHeadersAndFollowsTheDefaultColumnWidthWhereItFits) {
  auto& table = screen.As<QTableWidget>(*screen.form.grid);
  ASSERT_EQ(table.columnCount(), 3);
  // The model's fixed row and column are not counted here: they become the table's headers, and
  // only the cells beyond them are items.
  ASSERT_EQ(table.rowCount(), 2);
  EXPECT_EQ(table.horizontalHeaderItem(0)->text(), QStringLiteral("1"));
  EXPECT_EQ(table.verticalHeaderItem(1)->text(), QStringLiteral("17"));
  EXPECT_EQ(table.item(1, 2)->text(), QStringLiteral("32"));  // cell (3, 2)
  EXPECT_EQ(table.columnWidth(0), 40);

  // SetCell takes the column first, while QTableWidget::item takes the row first and counts
  // without the headers. Cell (2, 1), column 2 and row 1, is therefore item(0, 1).
  screen.form.grid->SetCell(2, 1, "255");
  screen.form.grid->SetDefaultColWidth(50);
  screen.display.RedrawDirty();
  EXPECT_EQ(table.item(0, 1)->text(), QStringLiteral("255"));
  EXPECT_EQ(table.columnWidth(2), 50);
  // Three quarters of the new width of 50 is 37.5, and the fraction is dropped, giving 37.
  EXPECT_EQ(table.verticalHeader()->width(), 37);  // the header column: three quarters of a cell
}

TEST_F(ViewsTest, ARedrawTouchesOnlyDirtyControlsAndClearsTheirMarks) {
  auto& label = screen.As<QLabel>(*screen.form.switch_label);
  // Changed behind the model's back: a control that is not dirty is not redrawn.
  label.setText(QStringLiteral("stale"));
  // Nothing in the model has changed since the label was filled, so this redraw must leave the
  // foreign text alone. If it rewrote every control, "stale" would be gone.
  screen.display.RedrawDirty();
  EXPECT_EQ(label.text(), QStringLiteral("stale"));
  screen.form.switch_label->SetCaption("English/中文");
  EXPECT_TRUE(screen.form.switch_label->Dirty());
  screen.display.RedrawDirty();
  EXPECT_EQ(label.text(), QStringLiteral("English/中文"));
  // The redraw takes the mark away; a mark left standing would make each later redraw do the same
  // work again.
  EXPECT_FALSE(screen.form.switch_label->Dirty());
}

TEST_F(ViewsTest, ALabelGrowsToACaptionLongerThanItsBounds) {
  QWidget& label = screen.WidgetOf(*screen.form.switch_label);
  EXPECT_EQ(label.width(), 150);
  screen.form.switch_label->SetCaption("English / Chinese language switch");
  screen.display.RedrawDirty();
  EXPECT_GT(label.width(), 150);
  // The label grows to the right only; its left edge stays at the model's 10.
  EXPECT_EQ(label.x(), 10);
  screen.form.switch_label->SetCaption("EN");
  screen.display.RedrawDirty();
  // With a short caption the width goes back to that of the bounds, not down to that of the text:
  // the bounds are the least width.
  EXPECT_EQ(label.width(), 150);
}

TEST_F(ViewsTest, HiddenAndDisabledControlsAreHiddenAndDisabled) {
  screen.form.bit_button->Hide();
  screen.form.digits->SetEnabled(false);
  screen.display.RedrawDirty();
  // isVisible() is true only if the widget and all its ancestors are shown, so the check after
  // Show() also relies on the window being open.
  EXPECT_FALSE(screen.WidgetOf(*screen.form.bit_button).isVisible());
  EXPECT_FALSE(screen.WidgetOf(*screen.form.digits).isEnabled());
  screen.form.bit_button->Show();
  screen.display.RedrawDirty();
  EXPECT_TRUE(screen.WidgetOf(*screen.form.bit_button).isVisible());
}

TEST_F(ViewsTest, ColoursAndFontsComeFromTheModel) {
  auto& tree = screen.As<QTreeWidget>(*screen.form.tree);
  EXPECT_EQ(tree.palette().color(QPalette::Base), ToQColor(vcl::clWindowFrame));
  EXPECT_EQ(tree.palette().color(QPalette::Text), QColor(0, 255, 0));
  // The size is in pixels, so it does not change with the screen's resolution as a point size
  // would.
  EXPECT_EQ(tree.font().pixelSize(), 19);
  // Looks at the families asked for, not at the one Qt finds, so the test passes on a machine
  // without this font.
  EXPECT_TRUE(tree.font().families().contains(QStringLiteral("WenQuanYi Micro Hei")));
  EXPECT_EQ(screen.Window().palette().color(QPalette::Window), QColor(0x2E, 0x2E, 0x2E));
  EXPECT_EQ(screen.As<QLabel>(*screen.form.switch_label).palette().color(QPalette::WindowText),
            QColor(255, 0, 255));
  EXPECT_EQ(screen.WidgetOf(*screen.form.clear_button).cursor().shape(), Qt::PointingHandCursor);
  EXPECT_EQ(screen.WidgetOf(*screen.form.map).cursor().shape(), Qt::SizeAllCursor);
  EXPECT_EQ(screen.WidgetOf(*screen.form.picture).cursor().shape(), Qt::PointingHandCursor);
  EXPECT_TRUE(screen.As<QToolButton>(*screen.form.clear_button).autoRaise());
}

TEST_F(ViewsTest, TheLogAppendsOnlyNewLinesAndReloadsOnlyAfterAClear) {
  auto& text = screen.As<QPlainTextEdit>(*screen.form.log);
  int removed_chars = 0;
  // contentsChange reports how many characters each edit took out. Appending takes out none, while
  // setting the whole text again would take out the old text, so a sum of zero shows that the view
  // was never reloaded.
  QObject::connect(text.document(), &QTextDocument::contentsChange, &text,
                   [&removed_chars](int, int removed, int) { removed_chars += removed; });
  for (int i = 1; i <= 500; ++i) screen.form.log->Add("line " + std::to_string(i));
  screen.display.RedrawDirty();
  screen.form.log->Add("line 501");
  screen.display.RedrawDirty();
  // Checked before the log is cleared below, since that reload does remove text.
  EXPECT_EQ(removed_chars, 0);
  const QStringList lines = LinesOf(text);
  // The first "Message", 500 lines from the loop and one more make 502.
  ASSERT_EQ(lines.size(), 502);
  EXPECT_EQ(lines.front(), QStringLiteral("Message"));
  EXPECT_EQ(lines.back(), QStringLiteral("line 501"));
  // The newest line is in view.
  EXPECT_EQ(text.verticalScrollBar()->value(), text.verticalScrollBar()->maximum());

  screen.form.log->Clear();
  screen.form.log->Add("after the clear");
  screen.display.RedrawDirty();
  EXPECT_EQ(LinesOf(text), QStringList{QStringLiteral("after the clear")});
}

TEST_F(ViewsTest, TheLogViewKeepsTheLinesTheModelKeepsAndNoMore) {
  auto& text = screen.As<QPlainTextEdit>(*screen.form.log);
  constexpr int kKept = 100'000;
  // Two redraws: the first leaves the view full, the second has it drop its oldest lines as it appends.
  for (int i = 1; i < kKept; ++i) screen.form.log->Add("line " + std::to_string(i));
  screen.display.RedrawDirty();
  for (int i = kKept; i < kKept + 250; ++i) screen.form.log->Add("line " + std::to_string(i));
  screen.display.RedrawDirty();
  EXPECT_EQ(text.document()->blockCount(), kKept);
  EXPECT_EQ(text.document()->firstBlock().text(), QStringLiteral("line 250"));
  EXPECT_EQ(text.document()->lastBlock().text(), QStringLiteral("line 100249"));
  // More lines in one go than either keeps: the view shows what the model still has.
  for (int i = 0; i < kKept + 10; ++i) screen.form.log->Add("burst " + std::to_string(i));
  screen.display.RedrawDirty();
  EXPECT_EQ(text.document()->blockCount(), kKept);
  // The burst has 100,010 lines, numbered from 0. The first ten do not fit, so burst 10 is the
  // oldest one left.
  EXPECT_EQ(text.document()->firstBlock().text(), QStringLiteral("burst 10"));
  EXPECT_EQ(text.document()->lastBlock().text(), QStringLiteral("burst 100009"));
}

TEST_F(ViewsTest, ThePaintBoxAsksForADrawingOnceShownAndReplaysIt) {
  QWidget& map = screen.WidgetOf(*screen.form.map);
  // Shown with nothing recorded: the model is asked to draw once.
  ASSERT_TRUE(QTest::qWaitFor([this] { return screen.form.paints == 1; }));
  const QImage image = map.grab().toImage();
  EXPECT_EQ(image.pixelColor(10, 10), QColor(0, 0, 255));      // cell 0, blue
  EXPECT_EQ(image.pixelColor(30, 10), QColor(0, 255, 0));      // cell 1, lime
  // Cells are 20 pixels square, four to a row: x = 70 is column 3 and y = 30 is row 1, so the cell
  // is 1 * 4 + 3 = 7.
  EXPECT_EQ(image.pixelColor(70, 30), QColor(255, 255, 255));  // cell 7, white
  EXPECT_EQ(image.pixelColor(20, 10), QColor(0, 0, 0));        // the outline of cell 1 starts at x = 20
  EXPECT_EQ(image.pixelColor(19, 10), QColor(0, 0, 0));        // cell 0's right edge at x = 19
  EXPECT_EQ(image.pixelColor(18, 10), QColor(0, 0, 255));

  // Qt repainting the widget replays the recording; the model is not asked again.
  map.repaint();
  EXPECT_EQ(screen.form.paints, 1);
  // The model draws anew when it decides to.
  screen.form.map->Canvas().Clear();
  screen.form.map->Canvas().BrushColor = vcl::clRed;
  screen.form.map->Canvas().FillRect(0, 0, 80, 40);
  screen.form.map->Invalidate();
  screen.display.RedrawDirty();
  EXPECT_EQ(map.grab().toImage().pixelColor(10, 10), QColor(255, 0, 0));
}

TEST_F(ViewsTest, ThePictureIsDrawnScaledToItsBox) {
  const QImage image = screen.WidgetOf(*screen.form.picture).grab().toImage();
  // A 4 x 2 red bitmap stretched over 120 x 60.
  EXPECT_EQ(image.pixelColor(5, 5), QColor(255, 0, 0));
  // Points near opposite corners: drawn at its own size, the bitmap would cover neither.
  EXPECT_EQ(image.pixelColor(115, 55), QColor(255, 0, 0));
}

TEST_F(ViewsTest, AProgramSetSelectionShowsWithoutRunningAnyHandler) {
  screen.form.picker->SetItemIndex(2);
  screen.form.tree->SetSelected(1);
  // Emptied after the model is set and before the redraw, so anything logged from here on comes
  // from the widgets. Qt's combo box signals a changed index even when code sets it, and that must
  // not reach a handler.
  screen.form.seen.clear();
  screen.display.RedrawDirty();
  EXPECT_EQ(screen.As<QComboBox>(*screen.form.picker).currentIndex(), 2);
  EXPECT_TRUE(screen.As<QTreeWidget>(*screen.form.tree).topLevelItem(1)->isSelected());
  // GoogleTest evaluates the streamed part only on failure, when the list has an entry, so front()
  // is never called on an empty one.
  EXPECT_TRUE(screen.form.seen.empty()) << screen.form.seen.front();
}

TEST_F(ViewsTest, ScreenshotOfTheDemoWindow) {
  // Waits for the first drawing so that the saved picture includes the paint box's contents.
  ASSERT_TRUE(QTest::qWaitFor([this] { return screen.form.paints == 1; }));
  const char* folder = std::getenv("LUMIVANE_SCREENSHOT_DIR");
  if (folder == nullptr) GTEST_SKIP() << "LUMIVANE_SCREENSHOT_DIR not set";
  const QString path = QString::fromLocal8Bit(folder) + QStringLiteral("/gui-demo.png");
  // save() returns false if the folder does not exist or cannot be written, and the test then
  // fails.
  EXPECT_TRUE(screen.Window().grab().save(path));
}

}  // namespace
}  // namespace lumivane::gui::testing
