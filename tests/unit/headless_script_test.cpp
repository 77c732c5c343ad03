// The headless script interpreter on two small windows of its own: how lines are read, which door each
// command reaches, the dump and error lines, and the printing of the log as it grows.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "headless/headless_front_end.h"
#include "headless/script_interpreter.h"
#include "headless/script_line.h"
#include "platform/clock.h"
#include "vcl/comctrls.h"
#include "vcl/dialogs.h"
#include "vcl/forms.h"
#include "vcl/stdctrls.h"
#include "vcl/sysutils.h"

namespace {

using lumivane::headless::HeadlessFrontEnd;
using lumivane::headless::IsValidUtf8;
using lumivane::headless::ParseInteger;
using lumivane::headless::ScriptInterpreter;
using lumivane::headless::ScriptLine;

// ---- reading lines ----

struct LineCase {
  const char* line;
  std::vector<std::string> words;  // command first; empty for a blank line
  std::string text_after_name;     // TextAfterWord(1), when the line has a second word
};

// Words end at a '#' that starts one, but the free text does not. After "type Edit_Name" exactly
// one blank is dropped, so "  two  spaces # kept\r" gives " two  spaces # kept": the second
// leading blank, the inner ones and the '#' stay, and the carriage return goes.
TEST(HeadlessScriptLine, SplitsWordsStopsAtCommentsAndKeepsFreeTextVerbatim) {
  const std::vector<LineCase> cases{
      {"", {}, ""},
      {" \t ", {}, ""},
      {"# a whole comment", {}, ""},
      {"   # indented comment", {}, ""},
      {"\r", {}, ""},
      {"quit", {"quit"}, ""},
      {"  click\t SpeedButton1  ", {"click", "SpeedButton1"}, " "},
      {"wait 40 # ticks", {"wait", "40"}, "# ticks"},
      {"type Edit_Name  two  spaces # kept\r", {"type", "Edit_Name", "two", "spaces"}, " two  spaces # kept"},
      {"paste Edit_Name", {"paste", "Edit_Name"}, ""},
      {"paste Edit_Name ", {"paste", "Edit_Name"}, ""},
      {"type Edit_Name 灯光 DMX", {"type", "Edit_Name", "灯光", "DMX"}, "灯光 DMX"},
      {"dump Form2.ListView1", {"dump", "Form2.ListView1"}, ""},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.line);
    const ScriptLine line(c.line);
    // An assertion, not an expectation, because the checks below ask for a command, which a blank
    // line does not have.
    ASSERT_EQ(line.IsBlank(), c.words.empty());
    if (c.words.empty()) continue;
    EXPECT_EQ(line.Command(), c.words[0]);
    ASSERT_EQ(line.ArgumentCount(), c.words.size() - 1);
    // Arguments count from 0 after the command, while words[0] is the command itself, hence the
    // shift by one.
    for (std::size_t i = 1; i < c.words.size(); ++i) EXPECT_EQ(line.Argument(i - 1), c.words[i]);
    // With the command alone there is no word 1 to read after, so the free text is not asked for.
    if (c.words.size() > 1) {
      EXPECT_EQ(line.TextAfterWord(1), c.text_after_name);
    }
  }
}

// 2147483647 is the largest 32-bit int and is taken; one more gives no value instead of wrapping
// round. Blanks, signs of a fraction and trailing letters also refuse the whole word, so "1x" is
// not read as 1.
TEST(HeadlessScriptLine, IntegersAreWholeDecimalWordsWithinInt) {
  const std::vector<std::pair<const char*, std::optional<int>>> cases{
      {"0", 0},
      {"40", 40},
      {"-3", -3},
      {"2147483647", 2147483647},
      {"", std::nullopt},
      {"1x", std::nullopt},
      {"x1", std::nullopt},
      {"2147483648", std::nullopt},
      {"1.5", std::nullopt},
      {" 1", std::nullopt},
  };
  for (const auto& [word, expected] : cases) {
    SCOPED_TRACE(word);
    EXPECT_EQ(ParseInteger(word), expected);
  }
}

TEST(HeadlessScriptLine, Utf8CheckRejectsMalformedSequences) {
  EXPECT_TRUE(IsValidUtf8("DMX 512"));
  EXPECT_TRUE(IsValidUtf8("\xE7\x81\xAF\xE5\x85\x89"));  // 灯光
  EXPECT_TRUE(IsValidUtf8("\xF0\x9F\x92\xA1"));          // U+1F4A1
  EXPECT_FALSE(IsValidUtf8("\xFF"));                     // no lead byte
  EXPECT_FALSE(IsValidUtf8("\xE7\x81"));                 // cut short
  // The two bytes carry the bits of 0x2F, which fits in one byte, so the longer form is not
  // allowed.
  EXPECT_FALSE(IsValidUtf8("\xC0\xAF"));                 // overlong '/'
  // Decodes to U+D800, the first of the surrogates, which UTF-8 may not encode.
  EXPECT_FALSE(IsValidUtf8("\xED\xA0\x80"));             // surrogate
  // Decodes to U+110000, one past the last code point, although the bytes have the right shape.
  EXPECT_FALSE(IsValidUtf8("\xF4\x90\x80\x80"));         // past U+10FFFF
  EXPECT_FALSE(IsValidUtf8("a\x80"));                    // stray continuation byte
}

// ---- two small windows ----

// Every handler reports what reached it on the main window's log, so a test reads the doors from the
// printed lines alone.
class MainWindow : public vcl::TForm {
 public:
  // The order of creation is part of what is tested: dump-all lists the controls in this order.
  // The log memo comes first, since the handlers below write to it. A control added here also
  // needs its line in the dump-all test.
  explicit MainWindow(vcl::TApplication& application) : vcl::TForm(application, "Form1") {
    SetCaption("Main window");
    Message = Create<vcl::TMemo>("Message");

    Digits = Create<vcl::TEdit>("Edit_digits");
    // Setting the key to 0 drops it. Typing "1a2b3" therefore changes the text three times and
    // leaves "123", while a paste does not pass through here and may leave letters.
    Digits->OnKeyPress = [](char32_t& key) {
      if (!((key >= '0' && key <= '9') || key == vcl::kKeyBackspace)) key = 0;
    };
    Digits->OnChange = [this] { Log("edit:" + Digits->Text()); };

    Pick = Create<vcl::TComboBox>("ComboBox_pick");
    // Keeps the style it is created with, a drop-down list, so typing or pasting into it must be
    // refused. The next combo is set to DropDown to take text.
    Pick->SetItems({"a", "b", "c"});
    Pick->OnChange = [this] { Log("pick:" + std::to_string(Pick->ItemIndex()) + " " + Pick->Text()); };
    Free = Create<vcl::TComboBox>("ComboBox_free");
    Free->Style = vcl::TComboBoxStyle::DropDown;
    Free->OnChange = [this] { Log("free:" + Free->Text()); };

    Pages = Create<vcl::TPageControl>("PageControl1");
    Create<vcl::TTabSheet>("TabSheet1", Pages)->SetCaption("Art-Net");
    Create<vcl::TTabSheet>("TabSheet2", Pages)->SetCaption("DMX");
    auto* hidden = Create<vcl::TTabSheet>("TabSheet3", Pages);
    hidden->SetCaption("USART");
    // The hidden tab is left out when PageControl1 is dumped, and the page command refuses it by
    // caption and by name. As a component it still has its own line in dump-all.
    hidden->SetTabVisible(false);
    Pages->OnChange = [this] { Log("page:" + Pages->ActivePage()->Caption()); };

    Bar = Create<vcl::TScrollBar>("ScrollBar1");
    Bar->Max = 255;
    Bar->OnChange = [this] { Log("bar:" + std::to_string(Bar->Position())); };

    List = Create<vcl::TListView>("ListView1");
    List->AddItem({"Scene 1", {"1000", "1000"}});
    List->AddItem({"Scene 2", {"500", "0"}});
    // Logs the chosen row, so a click on the list as a whole, with no row picked, shows as -1.
    List->OnClick = [this] { Log("list click:" + std::to_string(List->ItemIndex())); };

    Tree = Create<vcl::TTreeView>("TreeView1");
    Tree->AddItem("node 1");
    Tree->AddItem("node 2");
    Tree->OnChange = [this] { Log("tree:" + std::to_string(Tree->Selected())); };

    Arrows = Create<vcl::TUpDown>("UpDown1");
    // A minimum below zero lets the arrows step past it: up, down, down from 0 logs 1, 0 and -1
    // instead of stopping at 0.
    Arrows->Min = -5;
    Arrows->Max = 5;
    Arrows->OnClick = [this](vcl::TUDBtnType which) {
      Log(std::string(which == vcl::TUDBtnType::btNext ? "arrow:next " : "arrow:prev ") +
          std::to_string(Arrows->Position()));
    };

    Box = Create<vcl::TPaintBox>("PaintBox1");
    Box->OnMouseDown = [this](vcl::TMouseButton button, int x, int y) {
      Log("down:" + Button(button) + " " + std::to_string(x) + "," + std::to_string(y));
    };
    // The held flag tells a plain move from a drag. The script never passes it: the move before
    // "down" logs "free" and the move after it "held", so the state must be kept between two
    // lines.
    Box->OnMouseMove = [this](bool held, int x, int y) {
      Log(std::string(held ? "move:held " : "move:free ") + std::to_string(x) + "," + std::to_string(y));
    };
    Box->OnMouseUp = [this](vcl::TMouseButton button, int x, int y) {
      Log("up:" + Button(button) + " " + std::to_string(x) + "," + std::to_string(y));
    };

    Create<vcl::TSpeedButton>("SpeedButton1")->OnClick = [this] { Log("clicked"); };
    // One of two ways to be out of reach: this button is hidden itself, while the edit below is
    // hidden only through the page it sits on. Each has its own error text. Both handlers log, so
    // a command that got through would show on standard output.
    auto* hidden_button = Create<vcl::TSpeedButton>("SpeedButton7");
    hidden_button->OnClick = [this] { Log("hidden clicked"); };
    hidden_button->SetVisible(false);
    auto* on_hidden_page = Create<vcl::TEdit>("Edit_MYIP");
    // Moves the edit onto the hidden page. Its place in dump-all stays that of its creation, after
    // SpeedButton7 and not beside TabSheet3.
    on_hidden_page->SetParent(hidden);
    on_hidden_page->OnChange = [this] { Log("hidden page edit"); };
    // The conversion fails before Log is reached, so the click leaves no log line and only the
    // application's error message.
    Create<vcl::TSpeedButton>("SpeedButton2")->OnClick = [this] { Log(std::to_string(vcl::StrToInt("x"))); };
    // Shortens the log while a command runs and then adds to it, the case in which a printer that
    // merely counts lines would lose some.
    Create<vcl::TSpeedButton>("SpeedButton10")->OnClick = [this] {
      Message->Clear();
      Log("after clear");
    };
    OpenDialog1 = Create<vcl::TOpenDialog>("OpenDialog1");
    // Execute gives true when the script has queued a path for this kind of dialog, and false, as
    // if cancelled, once the queue is empty.
    Create<vcl::TSpeedButton>("SpeedButton3")->OnClick = [this] {
      Log(OpenDialog1->Execute() ? "open:" + OpenDialog1->FileName : "open:cancelled");
    };
    SaveDialog1 = Create<vcl::TSaveDialog>("SaveDialog1");
    Create<vcl::TSpeedButton>("SpeedButton4")->OnClick = [this] {
      Log(SaveDialog1->Execute() ? "save:" + SaveDialog1->FileName : "save:cancelled");
    };
  }

  void Log(const std::string& line) { Message->Add(line); }

  // Set in the constructor body and public, so that tests can arrange a state directly, without
  // going through script commands.
  vcl::TMemo* Message;
  vcl::TEdit* Digits;
  vcl::TComboBox* Pick;
  vcl::TComboBox* Free;
  vcl::TPageControl* Pages;
  vcl::TScrollBar* Bar;
  vcl::TListView* List;
  vcl::TTreeView* Tree;
  vcl::TUpDown* Arrows;
  vcl::TPaintBox* Box;
  vcl::TOpenDialog* OpenDialog1;
  vcl::TSaveDialog* SaveDialog1;

 private:
  // The script has a single mouse button, so telling left from the rest is enough to show a wrong
  // one.
  static std::string Button(vcl::TMouseButton button) {
    return button == vcl::TMouseButton::Left ? "left" : "other";
  }
};

// Shares a control name with the main window, so that a wrong window would show.
class PatchWindow : public vcl::TForm {
 public:
  // This window has no log, so its handler writes to the main window's, the one whose lines are
  // printed. The handler keeps a reference to that window, which must therefore outlive this one.
  PatchWindow(vcl::TApplication& application, MainWindow& main) : vcl::TForm(application, "Form2") {
    SetCaption("RDM System");
    Edit = Create<vcl::TEdit>("Edit_digits");
    // Set before the handler is attached, so the starting "0" leaves no line in the log.
    Edit->SetText("0");
    Edit->OnChange = [this, &main] { main.Log("patch edit:" + Edit->Text()); };
  }
  vcl::TEdit* Edit;
};

// The members depend on one another in the order they are declared: the front end writes to err,
// the application takes the front end, the windows take the application, and the interpreter takes
// them all. C++ builds them in this order and destroys them in reverse, so moving one can leave
// another with a reference to something not yet built.
class HeadlessScriptTest : public ::testing::Test {
 protected:
  // Returns everything printed since out was last emptied, not just the output of these lines. The
  // result of RunLine is ignored, so a "quit" among them would not stop the rest.
  std::string Run(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) script.RunLine(line);
    return out.str();
  }

  std::ostringstream out;
  std::ostringstream err;
  // Shares err with the interpreter, so application errors ("error: ...") and script faults ("line
  // N: ...") arrive in one stream and can be checked together.
  HeadlessFrontEnd front_end{err};
  vcl::TApplication application{front_end};
  platform::VirtualClock clock;
  MainWindow main{application};
  PatchWindow patch{application, main};
  // Both windows have an Edit_digits. The plain name reaches the main window's, and
  // "Form2.Edit_digits" reaches the other.
  ScriptInterpreter script{application, clock, front_end, {&main, &patch}, out, err};
};

// ---- each command reaches its door ----

struct DoorCase {
  // Also becomes the last part of the test's name, so it may hold only letters, digits and
  // underscores and must differ from case to case.
  const char* what;
  std::vector<std::string> lines;
  std::string printed;  // the log lines printed on standard output
};

// Test listings name a case by what it shows, not by its bytes.
void PrintTo(const DoorCase& c, std::ostream* os) { *os << c.what; }

class HeadlessScriptDoorTest : public HeadlessScriptTest, public ::testing::WithParamInterface<DoorCase> {};

TEST_P(HeadlessScriptDoorTest, CommandReachesTheControlsUserDoor) {
  // The whole output is compared, so a handler that runs once too often fails the case just as one
  // that does not run. Each case starts with new windows, and no state passes between them.
  EXPECT_EQ(Run(GetParam().lines), GetParam().printed);
  EXPECT_EQ(err.str(), "");
}

// Expected lines are what the handlers of the two windows log. In the dotted-name case the patch
// window's edit starts as "0" with the caret at its end, so typing 5 gives "05"; the main window's
// edit of the same name would have logged "edit:5".
INSTANTIATE_TEST_SUITE_P(
    Commands, HeadlessScriptDoorTest,
    ::testing::Values(
        DoorCase{"ClickFiresOnClick", {"click SpeedButton1"}, "clicked\n"},
        // Keys go in one by one through the key handler, which drops the letters.
        DoorCase{
            "TypeSendsEachKeyThroughTheFilter", {"type Edit_digits 1a2b3"}, "edit:1\nedit:12\nedit:123\n"},
        DoorCase{"TypeAppendsToTheCurrentText",
                 {"paste Edit_digits 9", "type Edit_digits 8"},
                 "edit:9\nedit:98\n"},
        // A paste skips the key handler and keeps the text verbatim, '#' and spaces included.
        DoorCase{"PasteReplacesTheTextVerbatim", {"paste Edit_digits 4a  # 5"}, "edit:4a  # 5\n"},
        DoorCase{
            "PasteOfNothingEmptiesTheEdit", {"paste Edit_digits 7", "paste Edit_digits"}, "edit:7\nedit:\n"},
        DoorCase{"TypeIntoAnEditableCombo", {"type ComboBox_free ab"}, "free:a\nfree:ab\n"},
        DoorCase{"PasteIntoAnEditableCombo", {"paste ComboBox_free x y"}, "free:x y\n"},
        DoorCase{"SelectPicksAComboItem", {"select ComboBox_pick 2"}, "pick:2 c\n"},
        DoorCase{"SelectClicksAListRow", {"select ListView1 1"}, "list click:1\n"},
        DoorCase{"ClickOnAListClicksNoRow", {"click ListView1"}, "list click:-1\n"},
        DoorCase{"SelectPicksATreeItem", {"select TreeView1 1"}, "tree:1\n"},
        DoorCase{"ScrollMovesTheBar", {"scroll ScrollBar1 77"}, "bar:77\n"},
        DoorCase{"ArrowsStepTheUpDown",
                 {"arrow UpDown1 up", "arrow UpDown1 down", "arrow UpDown1 down"},
                 "arrow:next 1\narrow:prev 0\narrow:prev -1\n"},
        DoorCase{"MouseUsesTheLeftButton",
                 {"mouse PaintBox1 move 1 1", "mouse PaintBox1 down 2 3", "mouse PaintBox1 move 4 5",
                  "mouse PaintBox1 up 6 7"},
                 "move:free 1,1\ndown:left 2,3\nmove:held 4,5\nup:left 6,7\n"},
        DoorCase{"PageByCaption", {"page DMX"}, "page:DMX\n"},
        DoorCase{"PageByName", {"page TabSheet2", "page TabSheet1"}, "page:DMX\npage:Art-Net\n"},
        DoorCase{"DottedNameReachesThePatchWindow", {"type Form2.Edit_digits 5"}, "patch edit:05\n"},
        DoorCase{"OpenDialogsTakeQueuedAnswersThenCancel",
                 {"answer-open /tmp/a b.list", "answer-open /tmp/c.list", "click SpeedButton3",
                  "click SpeedButton3", "click SpeedButton3"},
                 "open:/tmp/a b.list\nopen:/tmp/c.list\nopen:cancelled\n"},
        // Each kind of dialog has its own answers.
        DoorCase{
            "SaveDialogsKeepAQueueOfTheirOwn",
            {"answer-save /tmp/out.list", "click SpeedButton3", "click SpeedButton4", "click SpeedButton4"},
            "open:cancelled\nsave:/tmp/out.list\nsave:cancelled\n"},
        DoorCase{"CommentsAndBlankLinesDoNothing",
                 {"# click SpeedButton1", "", "   ", "click SpeedButton1 # go"},
                 "clicked\n"}),
    [](const ::testing::TestParamInfo<DoorCase>& door) { return std::string(door.param.what); });

// ---- dumps ----

TEST_F(HeadlessScriptTest, DumpPrintsTheNameAndTheComponentsState) {
  // A '*' marks the selected entry. For a combo the text comes first, then a bar and the items:
  // with item 1 of a, b, c chosen it reads "b | [a] *[b] [c]".
  const std::vector<std::pair<std::string, std::string>> cases{
      {"dump Edit_digits", "Edit_digits: 42\n"},
      {"dump ComboBox_pick", "ComboBox_pick: b | [a] *[b] [c]\n"},
      {"dump ListView1", "ListView1:  [Scene 1, 1000, 1000] | *[Scene 2, 500, 0]\n"},
      {"dump PageControl1", "PageControl1:  [Art-Net] | *[DMX]\n"},  // the hidden tab is not listed
      {"dump ScrollBar1", "ScrollBar1: 200\n"},
      {"dump Form2.Edit_digits", "Form2.Edit_digits: 0\n"},
      {"dump Form2", "Form2: RDM System\n"},
      {"dump Form1", "Form1: Main window\n"},
  };
  main.Digits->SetText("42");
  main.Pick->SetItemIndex(1);
  main.List->SetItemIndex(1);
  main.Pages->SetActivePage(main.Pages->FindPage("DMX"));
  main.Bar->SetPosition(200);
  // Arranging the state above ran handlers that logged. The log is emptied and the printer run
  // once to show that nothing is pending; otherwise the first dump would come out with those lines
  // in front of it.
  main.Message->Clear();
  out.str("");
  script.PrintNewLogLines();
  ASSERT_EQ(out.str(), "");
  for (const auto& [line, printed] : cases) {
    SCOPED_TRACE(line);
    out.str("");
    script.RunLine(line);
    EXPECT_EQ(out.str(), printed);
  }
  EXPECT_EQ(err.str(), "");
}

TEST_F(HeadlessScriptTest, DumpAllPrintsEveryWindowAndNamedControlAsTheirOwnDumpsWouldButNoDialogs) {
  main.Digits->SetText("4\n2");
  // Removes the line that SetText logged, so that the memo holds just "before" and is dumped as "1
  // lines".
  main.Message->Clear();
  main.Log("before");
  out.str("");
  // The expected text follows creation order, window by window, with the second window's controls
  // under their dotted names. Hidden controls are listed as well, since a dump shows state and not
  // what a user can reach.
  script.RunLine("dump-all");
  // The log line first; the edit's line break shown as one replacement character; no dialog listed.
  EXPECT_EQ(out.str(),
            "before\n"
            "Form1: Main window\n"
            "Message: 1 lines\n"
            "Edit_digits: 4\xEF\xBF\xBD"
            "2\n"
            "ComboBox_pick:  | [a] [b] [c]\n"
            "ComboBox_free:  |\n"
            "PageControl1:  *[Art-Net] | [DMX]\n"
            "TabSheet1: Art-Net\n"
            "TabSheet2: DMX\n"
            "TabSheet3: USART\n"
            "ScrollBar1: 0\n"
            "ListView1:  [Scene 1, 1000, 1000] | [Scene 2, 500, 0]\n"
            "TreeView1:  [node 1] | [node 2]\n"
            "UpDown1: 0\n"
            "PaintBox1: \n"
            "SpeedButton1: \n"
            "SpeedButton7: \n"
            "Edit_MYIP: \n"
            "SpeedButton2: \n"
            "SpeedButton10: \n"
            "SpeedButton3: \n"
            "SpeedButton4: \n"
            "Form2: RDM System\n"
            "Form2.Edit_digits: 0\n");
  EXPECT_EQ(err.str(), "");
}

TEST_F(HeadlessScriptTest, ALogLineOrDumpHoldingControlCharactersStaysOnePrintedLine) {
  // Printed as it is, the break would make "Form1: forged" look like the dump of a window.
  main.Log("node\nForm1: forged");
  main.Digits->SetText("4\r2");
  script.RunLine("dump Edit_digits");
  // Three lines come out: the forged one, the one SetText logged, and the dump. The literals are
  // split after the replacement character because a hex escape takes every hex digit that follows,
  // so an "F" or "2" right behind it would become part of the escape.
  EXPECT_EQ(out.str(),
            "node\xEF\xBF\xBD"
            "Form1: forged\nedit:4\xEF\xBF\xBD"
            "2\nEdit_digits: 4\xEF\xBF\xBD"
            "2\n");
}

TEST_F(HeadlessScriptTest, DumpComesAfterTheLogLinesBeforeIt) {
  // The line is logged but not yet printed, so the dump command itself has to print what is
  // pending before its own output.
  main.Log("earlier");
  script.RunLine("dump Edit_digits");
  EXPECT_EQ(out.str(), "earlier\nEdit_digits: \n");
}

// ---- errors ----

TEST_F(HeadlessScriptTest, FaultyLinesPrintOneErrorEachNamingTheLineAndReachNoControl) {
  // Grouped roughly by command. A wrong number of words gives the usage line, and commands are
  // case-sensitive, so "Click" is unknown. Ranges count from 0: a combo with 3 items refuses index
  // 3.
  const std::vector<std::pair<std::string, std::string>> cases{
      {"jump SpeedButton1", "unknown command 'jump'"},
      {"Click SpeedButton1", "unknown command 'Click'"},
      {"click Nothing", "unknown control Nothing"},
      {"click Form3.SpeedButton1", "no window 'Form3'"},
      {"click Form2.SpeedButton1", "unknown control Form2.SpeedButton1"},
      {"click", "usage: click NAME"},
      {"click SpeedButton1 SpeedButton1", "usage: click NAME"},
      {"click UpDown1", "UpDown1 is an up-down: use arrow UpDown1 up|down"},
      {"page USART", "page 'USART' is hidden: its tab cannot be shown"},
      {"click SpeedButton7", "SpeedButton7 is hidden: a user cannot reach it"},
      {"paste Edit_MYIP 1", "Edit_MYIP is on a hidden page: a user cannot reach it"},
      {"page TabSheet3", "page 'TabSheet3' is hidden: its tab cannot be shown"},
      {"page Setup", "no page 'Setup'"},
      {"type", "usage: type NAME TEXT"},
      {"type ScrollBar1 5", "cannot type into ScrollBar1: it is a TScrollBar"},
      {"type ComboBox_pick a",
       "cannot type into ComboBox_pick: it is a drop-down list (pick an item with select)"},
      {"paste ComboBox_pick a",
       "cannot paste into ComboBox_pick: it is a drop-down list (pick an item with select)"},
      {"type Edit_digits 1\xFF", "the text is not valid UTF-8"},
      {"select ComboBox_pick 3", "index 3 is out of range: ComboBox_pick has 3 items"},
      {"select ListView1 -1", "index -1 is out of range: ListView1 has 2 items"},
      {"select TreeView1 2", "index 2 is out of range: TreeView1 has 2 items"},
      {"select ComboBox_pick one", "INDEX 'one' is not an integer"},
      {"select Edit_digits 0", "cannot select in Edit_digits: it is a TEdit"},
      {"scroll ScrollBar1", "usage: scroll NAME POSITION"},
      {"scroll ScrollBar1 1e3", "POSITION '1e3' is not an integer"},
      {"arrow UpDown1 left", "arrow 'left' is neither up nor down"},
      {"arrow ScrollBar1 up", "cannot click an arrow of ScrollBar1: it is a TScrollBar"},
      {"mouse PaintBox1 drag 1 2", "mouse action 'drag' is none of down, move, up"},
      {"mouse PaintBox1 down 1", "usage: mouse NAME down|move|up X Y"},
      {"mouse ListView1 down 1 2", "cannot use the mouse on ListView1: it is a TListView"},
      {"wait", "usage: wait MS"},
      {"wait -1", "MS must not be negative"},
      {"wait soon", "MS 'soon' is not an integer"},
      {"dump", "usage: dump NAME"},
      {"answer-open", "usage: answer-open PATH"},
      {"quit now", "usage: quit"},
  };
  // All cases run on one interpreter, which numbers the lines it is given, so the n-th case must
  // report "line n". A further RunLine before the loop would shift every expected number.
  std::size_t number = 0;
  for (const auto& [line, error] : cases) {
    SCOPED_TRACE(line);
    err.str("");
    // A fault does not end the script: the line still returns true, where "quit" returns false.
    EXPECT_TRUE(script.RunLine(line));
    EXPECT_EQ(err.str(), "line " + std::to_string(++number) + ": " + error + "\n");
  }
  EXPECT_EQ(script.ErrorCount(), cases.size());
  EXPECT_EQ(out.str(), "");  // no handler ran
}

TEST_F(HeadlessScriptTest, ControlsOfAWindowThatIsNotShownCannotBeUsed) {
  // The refused line must leave the text alone. After Show the same command gives "01", the
  // starting "0" and one typed 1; had the first attempt got through, a second 1 would follow.
  patch.Hide();
  EXPECT_EQ(Run({"type Form2.Edit_digits 1"}), "");
  EXPECT_EQ(err.str(),
            "line 1: Form2.Edit_digits is in a window that is not shown: a user cannot reach it\n");
  patch.Show();
  EXPECT_EQ(Run({"type Form2.Edit_digits 1"}), "patch edit:01\n");
}

TEST_F(HeadlessScriptTest, ErrorShownByTheApplicationIsAnErrorLineAndNoFaultOfTheScript) {
  // The first click fails inside the program under test, not in the script. Its message therefore
  // carries no line number and is not counted, and the next line runs as usual.
  std::istringstream lines("click SpeedButton2\nclick SpeedButton1\n");
  script.RunScript(lines);
  EXPECT_EQ(err.str(), "error: 'x' is not a valid integer value\n");
  EXPECT_EQ(out.str(), "clicked\n");
  EXPECT_EQ(script.ErrorCount(), 0u);
}

TEST_F(HeadlessScriptTest, AFaultyLineIsCountedAndTheLinesAfterItStillRun) {
  std::istringstream lines(
      "click SpeedButton1\n\n# a comment counts as a line\nclick Foo\nclick SpeedButton1\n");
  script.RunScript(lines);
  EXPECT_EQ(err.str(), "line 4: unknown control Foo\n");
  EXPECT_EQ(out.str(), "clicked\nclicked\n");
  EXPECT_EQ(script.ErrorCount(), 1u);
}

TEST_F(HeadlessScriptTest, TypeGoesInAtTheCaretAndReplacesTheSelection) {
  // As the universe edits do: a click selects the whole text.
  main.Digits->OnClick = [this] { main.Digits->SelectAll(); };
  main.Digits->SetText("0");
  // The click selects the "0", the first key replaces it and gives "1", and the second follows the
  // caret and gives "12". Without the selection the edit would have ended as "012".
  EXPECT_EQ(Run({"click Edit_digits", "type Edit_digits 12"}), "edit:0\nedit:1\nedit:12\n");
  EXPECT_EQ(main.Digits->Text(), "12");
  // Without a selection the keys follow the caret, which a text set by the program leaves at its end.
  main.Digits->SetText("5");
  // Moves the caret in front of the 5, so a typed 7 gives "75". Keys that were always appended
  // would give "57".
  main.Digits->SetSelection(0, 0);
  // Flushes the line that setting "5" logged, so that emptying out leaves only what the next
  // command prints.
  script.PrintNewLogLines();
  out.str("");
  EXPECT_EQ(Run({"type Edit_digits 7"}), "edit:75\n");
  EXPECT_EQ(err.str(), "");
}

TEST_F(HeadlessScriptTest, ErrorShownWhileMessagesRunIsAnErrorLine) {
  // The clock moves before the conversion fails. The failure cuts the message short, so a later
  // step would be skipped and the 1 ms would not have passed.
  application.Queue().Post([this] {
    clock.Advance(std::chrono::milliseconds(1));
    vcl::StrToInt("12a");
  });
  script.RunLine("wait 1");
  EXPECT_EQ(err.str(), "error: '12a' is not a valid integer value\n");
}

TEST_F(HeadlessScriptTest, QuitEndsTheScript) {
  // The click after "quit" is there to show that it does not run: a single "clicked" is printed.
  std::istringstream lines("click SpeedButton1\nquit\nclick SpeedButton1\n");
  script.RunScript(lines);
  EXPECT_EQ(out.str(), "clicked\n");
  EXPECT_FALSE(script.RunLine("quit"));
}

// ---- the log ----

TEST_F(HeadlessScriptTest, LogLinesPrintOnceEachAndGoOnAfterAClear) {
  main.Log("Message");
  // Called twice on purpose: the second call finds nothing new and must not print the line again.
  script.PrintNewLogLines();
  script.PrintNewLogLines();
  EXPECT_EQ(out.str(), "Message\n");
  // After the clear the log is one line long again, shorter than what was printed before it.
  Run({"click SpeedButton1", "click SpeedButton10", "click SpeedButton1", "click SpeedButton1"});
  // Two lines had been printed when the log was cleared, and "after clear" is then its first line.
  // Going by the old count of two, the printer would have taken it for already printed.
  EXPECT_EQ(out.str(), "Message\nclicked\nafter clear\nclicked\nclicked\n");
}

TEST_F(HeadlessScriptTest, ClearWithNothingAfterItPrintsNothingUntilTheNextLine) {
  main.Log("one");
  main.Log("two");
  script.PrintNewLogLines();
  // An empty log after two printed lines must count as a fresh start. The printer runs while the
  // log is empty, and "three", again the first line, is still printed afterwards.
  main.Message->Clear();
  script.PrintNewLogLines();
  EXPECT_EQ(out.str(), "one\ntwo\n");
  main.Log("three");
  script.PrintNewLogLines();
  EXPECT_EQ(out.str(), "one\ntwo\nthree\n");
}

// ---- waiting ----

// A stand-in for the periodic timer: each tick moves the virtual clock 40 ms on, logs, and queues the next.
class Ticker {
 public:
  // Keeps references only, and every queued message points back at the ticker, so the ticker has
  // to be alive whenever the queue runs.
  Ticker(vcl::TApplication& application, platform::VirtualClock& clock, MainWindow& main,
         const std::ostringstream& out)
      : application_(application), clock_(clock), main_(main), out_(out) {}

  // Posts the tick instead of running it, so nothing happens until a wait command works through
  // the queue.
  void Start() {
    application_.Queue().Post([this] { Tick(); });
  }
  int count = 0;
  std::vector<std::string> printed_before_tick;  // standard output as each tick began

 private:
  // The output is copied before anything else happens, so the entry shows what had been printed
  // before this tick logged its own line. Queuing the next tick last keeps one message waiting
  // after each tick, so the queue alone never ends a wait.
  void Tick() {
    printed_before_tick.push_back(out_.str());
    clock_.Advance(std::chrono::milliseconds(40));
    main_.Log("tick " + std::to_string(++count));
    Start();
  }
  vcl::TApplication& application_;
  platform::VirtualClock& clock_;
  MainWindow& main_;
  const std::ostringstream& out_;
};

TEST_F(HeadlessScriptTest, WaitRunsMessagesUntilTheTimeIsUpPrintingAfterEach) {
  Ticker ticker(application, clock, main, out);
  ticker.Start();
  // Time moves only inside the ticks, 40 ms each, so the wait is over after 5 x 40 = 200 ms and
  // its end does not depend on the speed of the machine.
  script.RunLine("wait 200");
  EXPECT_EQ(ticker.count, 5);  // the fifth tick reaches 200 ms
  EXPECT_EQ(out.str(), "tick 1\ntick 2\ntick 3\ntick 4\ntick 5\n");
  ASSERT_EQ(ticker.printed_before_tick.size(), 5u);
  // Index 2 is the third tick, which must find the lines of the first two already printed.
  // Printing only at the end of the wait would leave this entry empty.
  EXPECT_EQ(ticker.printed_before_tick[2], "tick 1\ntick 2\n");  // printed before the next message ran
  EXPECT_EQ(application.Queue().Size(), 1u);                     // the sixth waits for the next wait

  script.RunLine("click SpeedButton1");
  EXPECT_EQ(ticker.count, 5);  // other commands let no time run
  // No time has to pass, so the wait ends without taking the tick that is still queued.
  script.RunLine("wait 0");
  EXPECT_EQ(ticker.count, 5);
  // Counts from now, not from the start of the script: one more tick of 40 ms is enough.
  script.RunLine("wait 40");
  EXPECT_EQ(ticker.count, 6);
}

}  // namespace
