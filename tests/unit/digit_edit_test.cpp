// The rules every numeric edit of the windows shares: digits and Backspace only, a value outside the
// range put back to the nearer bound, and arrows that step within it. On bare controls, with the change
// handler wired as the windows wire it.
#include "app/digit_edit.h"

#include <gtest/gtest.h>

#include <string>

#include "vcl/forms.h"
#include "vcl/sysutils.h"

namespace {

using lumivane::DigitRange;
using vcl::TUDBtnType;

constexpr DigitRange kUniverses{0, 32767};
constexpr DigitRange kStartAddresses{1, 512};

class DigitEdit : public ::testing::Test {
 protected:
  // The edit starts as `text`; then its change handler keeps it in `range` and counts its runs, and the
  // arrows span the same range.
  void Wire(const std::string& text, DigitRange range) {
    edit->OnChange = nullptr;
    edit->SetText(text);
    edit->OnChange = [this, range] {
      ++changes;
      kept = lumivane::KeepEditInRange(*edit, range);
    };
    edit->OnKeyPress = [](char32_t& key) { lumivane::FilterDigitKey(key); };
    arrows->Min = range.lowest;
    arrows->Max = range.highest;
    arrows->SetPosition(range.lowest);
    changes = 0;
    kept = -1;
  }

  vcl::RecordingFrontEnd front_end;
  vcl::TApplication application{front_end};
  vcl::TForm form{application, "Form1"};
  vcl::TEdit* edit = form.Create<vcl::TEdit>("Edit1");
  vcl::TUpDown* arrows = form.Create<vcl::TUpDown>("UpDown1");
  int changes = 0;
  int kept = -1;
};

TEST_F(DigitEdit, TypingLetsOnlyDigitsAndBackspaceThrough) {
  Wire("", kUniverses);
  edit->UserType("7x8.-9\b5 +\xEF\xBC\x95");  // ends in a full-width five
  EXPECT_EQ(edit->Text(), "785");
}

struct KeepCase {
  DigitRange range;
  const char* pasted;
  const char* text;  // after the change handler
  int kept;
  int changes;  // runs of the change handler: one more where the text was put back
};

TEST_F(DigitEdit, AValueOutsideTheRangeIsPutBackToTheNearerBoundAndOneWithinIsLeftAlone) {
  const KeepCase cases[] = {
      {kUniverses, "40000", "32767", 32767, 2},
      {kUniverses, "32768", "32767", 32767, 2},
      {kUniverses, "32767", "32767", 32767, 1},
      {kUniverses, "007", "007", 7, 1},
      {kUniverses, "", "", 0, 1},
      {kStartAddresses, "", "1", 1, 2},
      {kStartAddresses, "0", "1", 1, 2},
      {kStartAddresses, "513", "512", 512, 2},
      {kStartAddresses, "512", "512", 512, 1},
  };
  for (const KeepCase& c : cases) {
    SCOPED_TRACE("\"" + std::string(c.pasted) + "\" in " + std::to_string(c.range.lowest) + ".." +
                 std::to_string(c.range.highest));
    Wire("5", c.range);
    edit->UserPaste(c.pasted);
    EXPECT_EQ(edit->Text(), c.text);
    EXPECT_EQ(kept, c.kept);
    EXPECT_EQ(changes, c.changes);
  }
}

struct StepCase {
  DigitRange range;
  const char* text;
  TUDBtnType arrow;
  const char* stepped;
};

TEST_F(DigitEdit, AnArrowStepsByOneWithinTheRangeAndMovesTheArrowsWithTheText) {
  // clang-format off
  const StepCase cases[] = {
      {kUniverses,      "5",     TUDBtnType::btNext, "6"},
      {kUniverses,      "5",     TUDBtnType::btPrev, "4"},
      {kUniverses,      "0",     TUDBtnType::btPrev, "0"},
      {kUniverses,      "32767", TUDBtnType::btNext, "32767"},
      {kUniverses,      "",      TUDBtnType::btNext, "1"},
      {kStartAddresses, "1",     TUDBtnType::btPrev, "1"},
      {kStartAddresses, "512",   TUDBtnType::btNext, "512"},
      {kStartAddresses, "",      TUDBtnType::btPrev, "1"},
      {kStartAddresses, "600",   TUDBtnType::btPrev, "512"},
  };
  // clang-format on
  for (const StepCase& c : cases) {
    SCOPED_TRACE("\"" + std::string(c.text) + (c.arrow == TUDBtnType::btNext ? "\" up" : "\" down"));
    Wire(c.text, c.range);
    EXPECT_EQ(lumivane::StepEdit(*edit, *arrows, c.arrow, c.range), std::stoi(c.stepped));
    EXPECT_EQ(edit->Text(), c.stepped);
    EXPECT_EQ(arrows->Position(), std::stoi(c.stepped));
  }
}

TEST_F(DigitEdit, TextThatIsNoNumberThrowsAndChangesNothing) {
  Wire("12x", kStartAddresses);
  arrows->SetPosition(40);
  EXPECT_THROW(lumivane::KeepEditInRange(*edit, kStartAddresses), vcl::EConvertError);
  EXPECT_THROW(lumivane::StepEdit(*edit, *arrows, TUDBtnType::btNext, kStartAddresses), vcl::EConvertError);
  EXPECT_EQ(edit->Text(), "12x");
  EXPECT_EQ(arrows->Position(), 40);
  EXPECT_EQ(changes, 0);
}

}  // namespace
