// The rules of the two doors into a control, which the windows' handlers rely on.
#include <gtest/gtest.h>

#include <stdexcept>

#include "vcl/comctrls.h"
#include "vcl/forms.h"
#include "vcl/stdctrls.h"
#include "vcl/sysutils.h"

namespace {

// Each test gets a fresh front end, application and window. The members are built in the order
// written and destroyed in reverse, so the front end has to stay above the application that uses
// it, and the application above the form.
class ControlsTest : public ::testing::Test {
 protected:
  vcl::RecordingFrontEnd front_end;
  vcl::TApplication application{front_end};
  vcl::TForm form{application, "Form1"};
};

// The second "12" equals the text already there and fires nothing, which leaves the first "12" and
// "13" as the two changes.
TEST_F(ControlsTest, ProgramSetEditTextFiresOnChangeOnlyWhenTheTextChanges) {
  auto* edit = form.Create<vcl::TEdit>("Edit1");
  int changes = 0;
  edit->OnChange = [&] { ++changes; };
  edit->SetText("12");
  edit->SetText("12");
  edit->SetText("13");
  EXPECT_EQ(changes, 2);
}

TEST_F(ControlsTest, ChangeHandlerThatRewritesTheTextRunsOnceMoreAndSettles) {
  auto* edit = form.Create<vcl::TEdit>("Edit1");
  int changes = 0;
  // SetText inside the handler runs the handler again before the outer call returns. It settles
  // because the inner run sees "32767", which the condition lets pass; a handler that rewrote
  // every text to a new one would not end.
  edit->OnChange = [&] {
    ++changes;
    if (edit->Text() == "40000") edit->SetText("32767");
  };
  edit->UserType("40000");
  EXPECT_EQ(edit->Text(), "32767");
  EXPECT_EQ(changes, 6);  // four digits, the fifth, and the rewrite
}

TEST_F(ControlsTest, KeyPressSeesEachTypedCharacterFirstAndCanDropIt) {
  auto* edit = form.Create<vcl::TEdit>("Edit1");
  edit->OnKeyPress = [](char32_t& key) {
    // Setting the key to 0 drops the character. Backspace passes through the same filter and has
    // to be let in, or the user could not delete.
    if (!((key >= '0' && key <= '9') || key == vcl::kKeyBackspace)) key = 0;
  };
  edit->SetText("1");
  // Starting from "1": 2 gives "12", a is dropped, 3 gives "123", backspace takes it back to "12",
  // and 4 gives "124".
  edit->UserType("2a3\b4");
  EXPECT_EQ(edit->Text(), "124");
}

TEST_F(ControlsTest, PasteReplacesTheTextAndSkipsTheKeyFilter) {
  auto* edit = form.Create<vcl::TEdit>("Edit1");
  bool filtered = false;
  int changes = 0;
  edit->OnKeyPress = [&](char32_t& key) {
    filtered = true;
    key = 0;
  };
  edit->OnChange = [&] { ++changes; };
  edit->SetText("5");
  // The filter would drop every key, so "abc" can arrive only by going around it. Handlers
  // therefore cannot count on the key filter to keep letters out of the text. The paste fires one
  // change, not one per character.
  edit->UserPaste("abc");
  EXPECT_EQ(edit->Text(), "abc");
  EXPECT_FALSE(filtered);
  EXPECT_EQ(changes, 2);
}

TEST_F(ControlsTest, TypingReplacesASelectionAsAnEditDoes) {
  auto* edit = form.Create<vcl::TEdit>("Edit1");
  edit->SetText("123");
  edit->SelectAll();
  edit->UserKeyPress(U'9');
  EXPECT_EQ(edit->Text(), "9");
}

// A program that selects an item must do by itself whatever OnChange would have done; the text
// follows the index in both cases.
TEST_F(ControlsTest, ComboSelectionByTheProgramFiresNothingButAUsersPickDoes) {
  auto* combo = form.Create<vcl::TComboBox>("ComboBox1");
  combo->SetItems({"A", "B"});
  int changes = 0;
  combo->OnChange = [&] { ++changes; };
  combo->SetItemIndex(1);
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(combo->Text(), "B");
  combo->UserSelect(0);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(combo->ItemIndex(), 0);
}

TEST_F(ControlsTest, ScrollBarPositionSetByTheProgramFiresWhenItChangesAndIsClamped) {
  auto* bar = form.Create<vcl::TScrollBar>("ScrollBar1");
  bar->Min = 0;
  bar->Max = 255;
  int changes = 0;
  bar->OnChange = [&] { ++changes; };
  bar->SetPosition(255);
  bar->SetPosition(255);
  // 300 is clamped to 255 before the comparison with the current position, so nothing changes and
  // nothing fires.
  bar->SetPosition(300);
  EXPECT_EQ(bar->Position(), 255);
  EXPECT_EQ(changes, 1);
}

TEST_F(ControlsTest, ErrorLeavingAUserActionIsShownAndEndsOnlyThatHandler) {
  auto* button = form.Create<vcl::TSpeedButton>("SpeedButton1");
  int after = 0;
  button->OnClick = [&] {
    // StrToInt throws here, so the line after it never runs. UserClick catches the error and shows
    // its message, and the second click works as before, which gives two messages.
    vcl::StrToInt("x");
    ++after;
  };
  button->UserClick();
  button->UserClick();
  EXPECT_EQ(after, 0);
  ASSERT_EQ(front_end.messages.size(), 2u);
  EXPECT_EQ(front_end.messages[0], "'x' is not a valid integer value");
}

// Only the user's door has the guard. An error raised while the program sets a text passes through
// SetText, so a handler that sets another control's text is ended by that control's error too,
// unless it catches it.
TEST_F(ControlsTest, ErrorInAChangeHandlerReachesTheProgramCallerNotTheGuard) {
  auto* edit = form.Create<vcl::TEdit>("Edit1");
  edit->OnChange = [] { throw std::runtime_error("bad"); };
  EXPECT_THROW(edit->SetText("1"), std::runtime_error);
  EXPECT_TRUE(front_end.messages.empty());
}

TEST_F(ControlsTest, AnchorsStretchAndMoveChildrenWithTheirParent) {
  form.SetBounds(0, 0, 1000, 700);
  auto* stretched = form.Create<vcl::TMemo>("Memo1");
  stretched->SetParent(&form);
  stretched->SetBounds(10, 400, 900, 280);
  stretched->SetAnchors(vcl::akLeft | vcl::akTop | vcl::akRight | vcl::akBottom);
  auto* corner = form.Create<vcl::TPanel>("Panel1");
  corner->SetParent(&form);
  corner->SetBounds(960, 660, 30, 30);
  corner->SetAnchors(vcl::akRight | vcl::akBottom);
  auto* inner = form.Create<vcl::TStringGrid>("Grid");
  auto* page = form.Create<vcl::TPanel>("Page");
  page->SetParent(&form);
  page->SetBounds(0, 0, 600, 300);
  page->SetAnchors(vcl::akLeft | vcl::akTop | vcl::akRight);
  inner->SetParent(page);
  inner->SetBounds(8, 8, 560, 200);
  inner->SetAnchors(vcl::akLeft | vcl::akTop | vcl::akRight);

  // The window grows by 240 and 100. Anchored on all sides, the memo takes both into its size: 900
  // becomes 1140 and 280 becomes 380. The corner panel, held right and bottom, moves instead: 960
  // to 1200 and 660 to 760.
  form.UserResize(1240, 800);
  EXPECT_EQ(stretched->Bounds(), (vcl::TBounds{10, 400, 1140, 380}));
  EXPECT_EQ(corner->Bounds(), (vcl::TBounds{1200, 760, 30, 30}));
  // The page widens from 600 to 840, and the grid takes the same 240 on top of its 560.
  EXPECT_EQ(inner->Width(), 800);  // nested: the page widens, and the grid with it
}

TEST_F(ControlsTest, ChildrenWithParentFontFollowTheWindowFontOthersKeepTheirOwn) {
  auto* follows = form.Create<vcl::TLabel>("Label1");
  follows->SetParent(&form);
  auto* own = form.Create<vcl::TLabel>("Label2");
  own->SetParent(&form);
  vcl::TFont fuchsia;
  fuchsia.Color = vcl::clFuchsia;
  // Giving a control its own font also ends its following of the parent, so the white window font
  // set below does not reach it.
  own->SetFont(fuchsia);
  EXPECT_FALSE(own->ParentFont());

  vcl::TFont window;
  window.Name = "Arial";
  window.Color = vcl::clWhite;
  form.SetFont(window);
  EXPECT_EQ(follows->Font().Name, "Arial");
  EXPECT_EQ(own->Font().Color, vcl::clFuchsia);
}

TEST_F(ControlsTest, PublishedPropertiesAreLookedUpByName) {
  auto* label = form.Create<vcl::TLabel>("Label1");
  auto* edit = form.Create<vcl::TEdit>("Edit1");
  vcl::SetCaptionProperty(*label, "Find Node");
  EXPECT_EQ(label->Caption(), "Find Node");
  EXPECT_TRUE(vcl::HasPublishedProperty(*edit, "ParentFont"));
  // An edit has a text but no caption, so setting one by name raises an error instead of being
  // ignored.
  EXPECT_FALSE(vcl::HasPublishedProperty(*edit, "Caption"));
  try {
    vcl::SetCaptionProperty(*edit, "x");
    FAIL() << "no error raised";
  } catch (const vcl::EPropertyError& e) {
    EXPECT_STREQ(e.what(), "Property Caption does not exist");
  }
}

// The first sheet created is the active one. A request for the hidden sheet is refused without a
// change event.
TEST_F(ControlsTest, HiddenTabCannotBeShownByTheUser) {
  auto* pages = form.Create<vcl::TPageControl>("PageControl1");
  auto* shown = form.Create<vcl::TTabSheet>("TabSheet1", pages);
  auto* hidden = form.Create<vcl::TTabSheet>("TabSheet2", pages);
  hidden->SetTabVisible(false);
  int changes = 0;
  pages->OnChange = [&] { ++changes; };
  pages->UserShowPage(hidden);
  EXPECT_EQ(pages->ActivePage(), shown);
  EXPECT_EQ(changes, 0);
}

// After the clear and one new line the count is 1 again, as before, so a view that compared counts
// alone would keep showing the old line. The clear count tells the two apart.
TEST_F(ControlsTest, MemoClearCountTellsAViewThatLinesWereRemoved) {
  auto* memo = form.Create<vcl::TMemo>("Message");
  memo->Add("Message");
  memo->Clear();
  memo->Add("first");
  EXPECT_EQ(memo->Count(), 1u);
  EXPECT_EQ(memo->Line(0), "first");
  EXPECT_EQ(memo->ClearCount(), 1u);
}

TEST(MessageQueue, SlottedMessageWaitsAtMostOnceAndFullQueueDropsAndCounts) {
  vcl::MessageQueue queue(3);
  int ticks = 0;
  EXPECT_TRUE(queue.PostOnce(0, [&] { ++ticks; }));
  // Refused because slot 0 is still waiting. That is not counted as a drop: the one counted below
  // is the post that found all three places taken.
  EXPECT_FALSE(queue.PostOnce(0, [&] { ++ticks; }));
  EXPECT_TRUE(queue.Post([] {}));
  EXPECT_TRUE(queue.Post([] {}));
  EXPECT_FALSE(queue.Post([] {}));
  EXPECT_EQ(queue.Dropped(), 1u);
  auto first = queue.Take(std::chrono::nanoseconds::zero());
  first();
  EXPECT_EQ(ticks, 1);
  EXPECT_TRUE(queue.PostOnce(0, [&] { ++ticks; }));  // the slot is free again once taken
}

}  // namespace
