// Input on real widgets reaches the model through its user-action doors only, and the widgets then show
// what the model made of it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest/QTest>
#include <algorithm>
#include <stdexcept>

#include "gui/range_views.h"
#include "tests/gui/demo_form.h"

namespace lumivane::gui::testing {
namespace {

// Sends real Qt events to the demo form's widgets and checks both the model and the lines its
// handlers write to seen. Handlers may also run while the window comes up, so each test starts
// with that list emptied.
class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen.Window()));
    // The first paint has to be over before the list is cleared, or its effects could land in the
    // middle of a test.
    ASSERT_TRUE(QTest::qWaitFor([this] { return screen.form.paints == 1; }));
    screen.form.seen.clear();
  }
  std::vector<std::string>& Seen() { return screen.form.seen; }
  // For tests that care about one line and not about the complete sequence, which Seen() is
  // compared against elsewhere.
  bool SawLine(const std::string& line) const {
    const auto& seen = screen.form.seen;
    return std::find(seen.begin(), seen.end(), line) != seen.end();
  }
  DemoScreen screen;
};

TEST_F(InputTest, AClickOnAButtonRunsItsHandlerAndTheWidgetsShowItsEffect) {
  auto& log = screen.As<QPlainTextEdit>(*screen.form.log);
  // Without text in the log to begin with, finding it empty after the click would prove nothing.
  ASSERT_FALSE(log.toPlainText().isEmpty());
  QTest::mouseClick(&screen.WidgetOf(*screen.form.clear_button), Qt::LeftButton);
  EXPECT_EQ(Seen(), std::vector<std::string>{"clear_button"});
  EXPECT_EQ(screen.form.log->Count(), 0u);
  // No redraw is asked for here: the click alone must bring the widget up to date with the model.
  EXPECT_TRUE(log.toPlainText().isEmpty());

  QTest::mouseClick(&screen.WidgetOf(*screen.form.bit_button), Qt::LeftButton);
  QTest::mouseClick(&screen.WidgetOf(*screen.form.switch_label), Qt::LeftButton);
  QTest::mouseClick(&screen.WidgetOf(*screen.form.picture), Qt::LeftButton);
  EXPECT_EQ(Seen(), (std::vector<std::string>{"clear_button", "bit_button", "switch_label", "picture"}));
}

TEST_F(InputTest, EachTypedCharacterGoesThroughOnKeyPressWhichMayDropIt) {
  auto& edit = screen.As<QLineEdit>(*screen.form.digits);
  edit.setFocus();
  QTest::keyClicks(&edit, QStringLiteral("1a2"));
  EXPECT_EQ(screen.form.digits->Text(), "12");
  EXPECT_EQ(edit.text(), QStringLiteral("12"));
  // The codes are those of the characters: 49 is 1, 97 is a, 50 is 2. The letter reaches
  // OnKeyPress but is dropped there, so no change line follows it.
  EXPECT_EQ(Seen(), (std::vector<std::string>{"digits key 49", "digits change 1", "digits key 97",
                                              "digits key 50", "digits change 12"}));
  QTest::keyClick(&edit, Qt::Key_Backspace);
  EXPECT_EQ(screen.form.digits->Text(), "1");
  EXPECT_EQ(edit.text(), QStringLiteral("1"));
}

TEST_F(InputTest, TypingGoesInAtTheCaretTheUserPlacedAndDeleteRemovesTheNextCharacter) {
  screen.form.digits->SetText("123");
  // Brings the new text into the widget first; the caret set below has to land in "123", not in
  // what the edit showed before.
  screen.display.RedrawDirty();
  auto& edit = screen.As<QLineEdit>(*screen.form.digits);
  edit.setFocus();
  edit.setCursorPosition(1);
  // With the caret after the 1, typing 9 gives 1923 and moves the caret to 2. Delete then takes
  // the character after it, the 2, which leaves 193.
  QTest::keyClick(&edit, Qt::Key_9);
  EXPECT_EQ(screen.form.digits->Text(), "1923");
  EXPECT_EQ(edit.cursorPosition(), 2);
  QTest::keyClick(&edit, Qt::Key_Delete);
  EXPECT_EQ(screen.form.digits->Text(), "193");
  // A selection is replaced by what is typed.
  edit.setSelection(0, 2);
  // The selected "19" goes and the 5 takes its place before the remaining 3.
  QTest::keyClick(&edit, Qt::Key_5);
  EXPECT_EQ(screen.form.digits->Text(), "53");
  EXPECT_EQ(edit.text(), QStringLiteral("53"));
}

TEST_F(InputTest, APasteReplacesTheTextWithoutOnKeyPress) {
  auto& edit = screen.As<QLineEdit>(*screen.form.digits);
  edit.setFocus();
  // The letter is one that typing would drop, so its arrival shows that a paste is not filtered.
  // OnChange runs once for the whole text, not once per character.
  QApplication::clipboard()->setText(QStringLiteral("7a7"));
  QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(screen.form.digits->Text(), "7a7");
  EXPECT_EQ(edit.text(), QStringLiteral("7a7"));
  EXPECT_EQ(Seen(), std::vector<std::string>{"digits change 7a7"});
}

TEST_F(InputTest, KeysThatWouldEditBehindTheModelAreKeptFromTheLineEdit) {
  screen.form.digits->SetText("42");
  screen.display.RedrawDirty();
  auto& edit = screen.As<QLineEdit>(*screen.form.digits);
  edit.setFocus();
  QTest::keyClick(&edit, Qt::Key_Z, Qt::ControlModifier);          // undo
  QTest::keyClick(&edit, Qt::Key_Backspace, Qt::ControlModifier);  // delete a word
  // Compared with the model and not with a fixed text, because what counts is that the widget and
  // the model have not drifted apart.
  EXPECT_EQ(edit.text(), QString::fromStdString(screen.form.digits->Text()));
  // Qt's standard menu for a line edit offers undo, cut and delete, which would change the
  // widget's text directly.
  EXPECT_EQ(Qt::NoContextMenu, edit.contextMenuPolicy());
}

TEST_F(InputTest, AClickOnAnEditIsItsOnClick) {
  QTest::mouseClick(&screen.WidgetOf(*screen.form.digits), Qt::LeftButton);
  EXPECT_TRUE(SawLine("digits click"));
}

TEST_F(InputTest, AComboPickIsUserSelectAndAnEditableComboTypesThroughItsFilter) {
  auto& picker = screen.As<QComboBox>(*screen.form.picker);
  picker.setFocus();
  // Nothing is picked at first, so one step down lands on item 0.
  QTest::keyClick(&picker, Qt::Key_Down);
  EXPECT_EQ(screen.form.picker->ItemIndex(), 0);
  EXPECT_EQ(Seen(), std::vector<std::string>{"picker change 0"});
  EXPECT_EQ(picker.currentIndex(), 0);

  auto& typed = screen.As<QComboBox>(*screen.form.typed);
  // Only an editable QComboBox has a line edit, and the lines below use it without checking.
  ASSERT_NE(typed.lineEdit(), nullptr);
  typed.lineEdit()->setFocus();
  // The x is dropped on the way, so the text grows from 2 straight to 25.
  QTest::keyClicks(typed.lineEdit(), QStringLiteral("2x5"));
  EXPECT_EQ(screen.form.typed->Text(), "25");
  EXPECT_EQ(typed.currentText(), QStringLiteral("25"));
  EXPECT_TRUE(SawLine("typed change 2"));
  EXPECT_TRUE(SawLine("typed change 25"));
}

TEST_F(InputTest, TheUpDownArrowsAreNextAndPrevWithinTheRange) {
  auto& arrows = dynamic_cast<UpDownWidget&>(screen.WidgetOf(*screen.form.arrows));
  // Vertical: the upper arrow steps up.
  EXPECT_LT(arrows.NextButton().geometry().top(), arrows.PrevButton().geometry().top());
  for (int i = 0; i < 4; ++i) QTest::mouseClick(&arrows.NextButton(), Qt::LeftButton);
  QTest::mouseClick(&arrows.PrevButton(), Qt::LeftButton);
  // The range ends at 3: the fourth click still runs the handler, but the value stays at 3, and
  // the step back then gives 2.
  EXPECT_EQ(Seen(), (std::vector<std::string>{"arrows next 1", "arrows next 2", "arrows next 3",
                                              "arrows next 3", "arrows prev 2"}));
  auto& side = dynamic_cast<UpDownWidget&>(screen.WidgetOf(*screen.form.side_arrows));
  EXPECT_LT(side.PrevButton().geometry().left(), side.NextButton().geometry().left());
  QTest::mouseClick(&side.NextButton(), Qt::LeftButton);
  EXPECT_TRUE(SawLine("side next"));
}

TEST_F(InputTest, TheUpDownArrowsTakeTheFocusFromTabOnlyAndTheArrowKeysStepThem) {
  auto& arrows = dynamic_cast<UpDownWidget&>(screen.WidgetOf(*screen.form.arrows));
  auto& edit = screen.As<QLineEdit>(*screen.form.digits);
  // A click on an arrow leaves the focus in the edit.
  edit.setFocus();
  QTest::mouseClick(&arrows.NextButton(), Qt::LeftButton);
  EXPECT_EQ(QApplication::focusWidget(), &edit);
  EXPECT_NE(arrows.focusPolicy() & Qt::TabFocus, 0);
  // Gives the focus with the reason Qt uses for the Tab key, as the widget does not take it from a
  // click.
  arrows.setFocus(Qt::TabFocusReason);
  ASSERT_EQ(QApplication::focusWidget(), &arrows);
  // The click above left the value at 1. Up, Right, Space and both Enter keys step up, Down and
  // Left step down, giving 2, 3, 2, 3, 3, 2, 3, 3 with 3 as the upper limit. Tab comes last
  // because it must move the focus away.
  for (const Qt::Key key : {Qt::Key_Up, Qt::Key_Up, Qt::Key_Down, Qt::Key_Space, Qt::Key_Return, Qt::Key_Left,
                            Qt::Key_Right, Qt::Key_Enter, Qt::Key_Tab}) {
    // The focus widget is asked for at each key, so a key that moved the focus too early would
    // make the following steps go missing from the list.
    QTest::keyClick(QApplication::focusWidget(), key);
  }
  EXPECT_EQ(Seen(), (std::vector<std::string>{"arrows next 1", "arrows next 2", "arrows next 3",
                                              "arrows prev 2", "arrows next 3", "arrows next 3",
                                              "arrows prev 2", "arrows next 3", "arrows next 3"}));
  EXPECT_NE(QApplication::focusWidget(), &arrows) << "Tab does not leave the arrows";
  // A key with a modifier steps nothing.
  arrows.setFocus(Qt::TabFocusReason);
  Seen().clear();
  QTest::keyClick(&arrows, Qt::Key_Up, Qt::ControlModifier);
  EXPECT_TRUE(Seen().empty());
}

TEST_F(InputTest, MovingTheScrollBarIsUserScroll) {
  auto& bar = screen.As<QScrollBar>(*screen.form.fader);
  // Slider actions change the value as a user's move does, without depending on where the style
  // draws the bar's parts.
  bar.triggerAction(QAbstractSlider::SliderPageStepAdd);
  bar.triggerAction(QAbstractSlider::SliderToMaximum);
  EXPECT_EQ(screen.form.fader->Position(), 255);
  EXPECT_EQ(Seen(), (std::vector<std::string>{"fader 1", "fader 255"}));
  // The program moves it back: the bar follows without a second handler run from the widget.
  screen.form.fader->SetPosition(10);
  screen.display.RedrawDirty();
  EXPECT_EQ(bar.value(), 10);
  // This line comes from the model's own SetPosition. Had the bar's change been sent back to the
  // model as user input, there would be a fourth line.
  EXPECT_EQ(Seen().back(), "fader 10");
  EXPECT_EQ(Seen().size(), 3u);
}

TEST_F(InputTest, AClickOnATreeItemSelectsIt) {
  auto& tree = screen.As<QTreeWidget>(*screen.form.tree);
  const QRect second = tree.visualItemRect(tree.topLevelItem(1));
  // Item views receive the mouse in their viewport, and visualItemRect is given in its
  // coordinates, so the click goes there and not to the tree itself.
  QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, second.center());
  EXPECT_EQ(screen.form.tree->Selected(), 1);
  EXPECT_EQ(Seen(), std::vector<std::string>{"tree 1"});
}

TEST_F(InputTest, ListRowsAreClickedAndKeysGoDownAndUp) {
  auto& list = screen.As<QTreeWidget>(*screen.form.list);
  const QRect second = list.visualItemRect(list.topLevelItem(1));
  QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, second.center());
  EXPECT_EQ(screen.form.list->ItemIndex(), 1);
  EXPECT_TRUE(list.topLevelItem(1)->isSelected());
  // The same row again: one more click, no change.
  QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, second.center());
  // Empty space below the rows: a click that keeps the selection.
  QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, QPoint(10, list.viewport()->height() - 5));
  // Three clicks but one change: selecting row 1 reports the change before the click, while
  // clicking it again or clicking empty space reports only a click.
  EXPECT_EQ(Seen(),
            (std::vector<std::string>{"list change 1", "list click 1", "list click 1", "list click 1"}));
  Seen().clear();
  QTest::keyClick(&list, Qt::Key_Down);
  // The selection moves between the two key events, so a key-down handler still sees the old row
  // and a key-up handler the new one. 40 is the virtual key code of Down.
  EXPECT_EQ(Seen(), (std::vector<std::string>{"list down 40", "list change 2", "list up 40"}));
  EXPECT_TRUE(list.topLevelItem(2)->isSelected());
  Seen().clear();
  QTest::keyClick(&list, Qt::Key_Delete);
  // Delete, code 46, reaches both key handlers but leaves the selection as it is.
  EXPECT_EQ(Seen(), (std::vector<std::string>{"list down 46", "list up 46"}));
}

TEST_F(InputTest, AClickOnATabShowsThatPageThroughTheModel) {
  auto& tabs = screen.As<QTabWidget>(*screen.form.pages);
  QTabBar& bar = *tabs.tabBar();
  QTest::mouseClick(&bar, Qt::LeftButton, {}, bar.tabRect(1).center());
  EXPECT_EQ(screen.form.pages->ActivePage(), screen.form.page_b);
  EXPECT_EQ(Seen(), std::vector<std::string>{"pages page_b"});
  EXPECT_EQ(tabs.currentIndex(), 1);
  // The program switches back: no handler runs.
  screen.form.pages->SetActivePage(screen.form.page_a);
  // The model's page changes at once, but the tab widget follows only with the redraw.
  screen.display.RedrawDirty();
  EXPECT_EQ(tabs.currentIndex(), 0);
  EXPECT_EQ(Seen().size(), 1u);
}

TEST_F(InputTest, MouseOnThePaintBoxIsDownMoveWithTheButtonHeldAndUp) {
  // The positions below are in the widget's own coordinates, and the handlers must report them
  // unchanged.
  QWidget& map = screen.WidgetOf(*screen.form.map);
  QTest::mouseMove(&map, QPoint(5, 6));
  QTest::mousePress(&map, Qt::LeftButton, {}, QPoint(12, 13));
  QTest::mouseMove(&map, QPoint(30, 14));
  QTest::mouseRelease(&map, Qt::LeftButton, {}, QPoint(30, 14));
  QTest::mouseMove(&map, QPoint(31, 15));
  std::vector<std::string> expected{"map move free 5,6", "map down 12,13", "map move held 30,14",
                                    "map up 30,14", "map move free 31,15"};
  // Qt may report the press position as a move too; only the order and the held state matter.
  std::vector<std::string> seen;
  // Folds a line repeated directly after itself into one, since the number of move events Qt
  // delivers for one position is not fixed.
  for (const std::string& line : Seen()) {
    if (seen.empty() || seen.back() != line) seen.push_back(line);
  }
  // Taken out in both forms, because an extra move at the press position may come before or after
  // the button counts as held.
  seen.erase(std::remove(seen.begin(), seen.end(), "map move held 12,13"), seen.end());
  seen.erase(std::remove(seen.begin(), seen.end(), "map move free 12,13"), seen.end());
  EXPECT_EQ(seen, expected);
}

TEST_F(InputTest, ResizingTheWindowIsUserResizeAndMovesAnchoredControls) {
  int resizes = 0;
  screen.form.OnResize = [&resizes] { ++resizes; };
  screen.Window().resize(1000, 600);
  // The resize reaches the model through Qt's event loop, so it is waited for; the handler must
  // have run exactly once by then.
  ASSERT_TRUE(QTest::qWaitFor([&resizes] { return resizes == 1; }));
  EXPECT_EQ(screen.form.Width(), 1000);
  // Written as the old size plus the growth: 504 + 100 = 604 wide and 190 + 40 = 230 high. The
  // model is checked first, then the widget that has to follow it.
  EXPECT_EQ(screen.form.log->Width(), 504 + 100);
  EXPECT_EQ(screen.WidgetOf(*screen.form.log).width(), 604);
  EXPECT_EQ(screen.WidgetOf(*screen.form.log).height(), 190 + 40);
}

TEST_F(InputTest, ClosingASecondWindowHidesItAndClosingTheMainWindowEndsTheProgram) {
  screen.second.ShowWindow();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen.SecondWindow()));
  screen.SecondWindow().close();
  EXPECT_FALSE(screen.second.Visible());
  EXPECT_FALSE(screen.SecondWindow().isVisible());
  EXPECT_FALSE(screen.terminated);
  // Showing the window again proves that closing only hid it and that its widget is still usable.
  screen.second.ShowWindow();
  EXPECT_TRUE(screen.SecondWindow().isVisible());

  screen.Window().close();
  EXPECT_TRUE(screen.application.Terminated());
  // Checked besides the model's own flag, since the screen learns of the end through a separate
  // notification.
  EXPECT_TRUE(screen.terminated);
}

TEST_F(InputTest, AnErrorInAHandlerIsShownInAnErrorBoxAndTheProgramGoesOn) {
  // Qt does not support exceptions that leave an event handler, so this one has to be caught
  // before it gets back to Qt's event code.
  screen.form.bit_button->OnClick = [] { throw std::runtime_error("'abc' is not a valid integer value"); };
  QTest::mouseClick(&screen.WidgetOf(*screen.form.bit_button), Qt::LeftButton);
  EXPECT_EQ(screen.message_boxes, std::vector<QString>{QStringLiteral("'abc' is not a valid integer value")});
  // A second click on another button shows that input is still handled after the error.
  QTest::mouseClick(&screen.WidgetOf(*screen.form.clear_button), Qt::LeftButton);
  EXPECT_EQ(screen.form.log->Count(), 0u);
}

}  // namespace
}  // namespace lumivane::gui::testing
