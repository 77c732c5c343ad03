// The language pass over both windows: which file, the window's look, captions by component name, the
// ParentFont rule and the errors a file can raise; and the four files the program ships.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "app/localisation.h"
#include "platform/codepage.h"
#include "tests/support/test_program.h"
#include "vcl/sysutils.h"

namespace {

using lumivane::ApplyLanguageFile;
using lumivane::kMainWindowLanguage;
using lumivane::kPatchWindowLanguage;
using lumivane::NameCheck;
using lumivane::testing::TestProgram;

// A language file as a user would write it: UTF-8 here, code page 936 on disk.
vcl::TMemIniFile Cp936File(const std::string& utf8) {
  // The text is converted here so that the pass has to decode code page 936 itself. A caption such
  // as 查找 takes six bytes in this source but four in the file text.
  return vcl::TMemIniFile::FromText(platform::Utf8ToCp936(utf8));
}

// Bundles the control and the log that go with a pass over the main window. Calls for the patch
// window leave this argument out, and their pass adds nothing to the log.
NameCheck MainCheck(lumivane::TForm1& form) { return {form.SpeedButtonSave, form.Message}; }

// The file choice and the toggle each compare the code exactly, but against different values.
// English files need "ENU", and the toggle gives "ENU" only for "CHS". With "enu" the Chinese file
// is used and the toggle yields "CHS", so it takes a second toggle to reach English.
TEST(Localisation, TheEnglishFileIsChosenOnlyForExactlyEnuAndTheToggleFlipsChineseOnly) {
  struct Case {
    const char* code;
    const char* main_file;
    const char* patch_file;
    const char* toggled;
  };
  const Case cases[] = {
      {"ENU", "lang_en.ini", "lang_en_2.ini", "CHS"},
      {"CHS", "lang_ch.ini", "lang_ch_2.ini", "ENU"},
      {"enu", "lang_ch.ini", "lang_ch_2.ini", "CHS"},
      {"", "lang_ch.ini", "lang_ch_2.ini", "CHS"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(lumivane::LanguageFileName(kMainWindowLanguage, c.code), c.main_file);
    EXPECT_EQ(lumivane::LanguageFileName(kPatchWindowLanguage, c.code), c.patch_file);
    EXPECT_EQ(lumivane::ToggledLanguage(c.code), c.toggled);
  }
}

TEST(Localisation, AnEmptyFileGivesTheDefaultLookAndOneEmptyLogLineForTheUnnamedPanel) {
  TestProgram program;
  lumivane::TForm1& form = program.Form1();
  const std::string label_caption = form.Label2->Caption();
  // The count is taken before the pass because starting the program may already have logged lines.
  // Only the growth by one belongs to this pass.
  const std::size_t lines = form.Message->Count();
  ApplyLanguageFile(form, vcl::TMemIniFile::FromText(""), kMainWindowLanguage, MainCheck(form));

  EXPECT_EQ(form.Caption(), "LUMIVANE V2.0.0");
  // The three bytes are equal, so this grey reads the same in BGR and in RGB order.
  EXPECT_EQ(form.Color(), 0x2E2E2E);
  EXPECT_EQ(form.Font().Name, "MS Sans Serif");
  EXPECT_EQ(form.Font().Color, 0xFFFFFF);
  EXPECT_EQ(form.Font().Size(), 12);
  EXPECT_EQ(form.Font().Charset, 1);
  // A component without a key in the file keeps the caption it had, while the window's own look
  // falls back to defaults.
  EXPECT_EQ(form.Label2->Caption(), label_caption);
  // This has to be a fatal check, because the next line reads the log at index `lines`, which
  // exists only if a line was added.
  ASSERT_EQ(form.Message->Count(), lines + 1);
  EXPECT_EQ(form.Message->Line(lines), "");
  EXPECT_TRUE(program.TakeErrors().empty());
}

// The file sets both the general Caption and the window's own key, so the result shows which one
// wins. The section is written [form1] here and [Form1] in other tests, which also holds the
// lookup to ignoring case.
TEST(Localisation, TheWindowsOwnKeyWinsOverCaptionAndNamedComponentsTakeTheirCaptionsInCodePage936) {
  TestProgram program;
  lumivane::TForm1& form = program.Form1();
  const std::string before = form.SpeedButton2->Caption();
  ApplyLanguageFile(form,
                    Cp936File("[General]\nCaption=Other\n[form1]\nForm1=My Tool\nSpeedButton1=查找\n"
                              "TabSheet3=DMX out\nSpeedButton2=\n"),
                    kMainWindowLanguage, MainCheck(form));
  EXPECT_EQ(form.Caption(), "My Tool");
  EXPECT_EQ(form.SpeedButton1->Caption(), "查找");
  EXPECT_EQ(form.TabSheet3->Caption(), "DMX out");
  EXPECT_EQ(form.SpeedButton2->Caption(), before);  // an empty value leaves the caption
}

TEST(Localisation, BytesThatAreNotCodePage936ShowAsReplacementCharacters) {
  TestProgram program;
  lumivane::TForm1& form = program.Form1();
  // The literal is split after \xFF because B is a hex digit, and joined up it would be read as
  // part of the escape. On disk the value is the three bytes 41 FF 42.
  ApplyLanguageFile(form,
                    vcl::TMemIniFile::FromText("[Form1]\nSpeedButton1=A\xFF"
                                               "B\n"),
                    kMainWindowLanguage, MainCheck(form));
  // EF BF BD is U+FFFD in UTF-8. Only the bad byte is replaced, and the B after it survives. The
  // literal is split for the same reason as the one above.
  EXPECT_EQ(form.SpeedButton1->Caption(),
            "A\xEF\xBF\xBD"
            "B");
}

TEST(Localisation, ColoursAreLibraryNamesOrIntegersInDecimalOrHexAndBgrOrder) {
  struct Case {
    const char* text;
    vcl::TColor color;
  };
  // Integers hold blue in the high byte and red in the low one, so $00FF0000 is blue and
  // 0x000000ff is red. A system colour has FF as its top byte and an index below. For example,
  // -16777201 is FF00000F as 32 bits, which is index 15, the button face. The odd case of
  // clwindowframe checks that names match regardless of case.
  const Case cases[] = {
      {"clLime", 0x00FF00},
      {"clwindowframe", vcl::clWindowFrame},
      {"$00FF0000", 0xFF0000},
      {"0x000000ff", 0x0000FF},
      {"255", 255},
      {"-16777201", vcl::clBtnFace},
      {"clHighlightText", static_cast<vcl::TColor>(0xFF00000Eu)},
      {"clInfoBk", static_cast<vcl::TColor>(0xFF000018u)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // A fresh program for each row keeps the colour set by one row from passing for the result of
    // the next.
    TestProgram program;
    lumivane::TForm1& form = program.Form1();
    // The same text goes into both keys, so the window colour and the font colour must be read by
    // the same rules.
    ApplyLanguageFile(
        form, Cp936File(std::string("[General]\nBackgroundColor=") + c.text + "\nFontColor=" + c.text),
        kMainWindowLanguage, MainCheck(form));
    EXPECT_EQ(form.Color(), c.color);
    EXPECT_EQ(form.Font().Color, c.color);
  }
  // System colours show in fixed colours of the program's dark palette.
  EXPECT_EQ(vcl::ColorToRgb(vcl::clGrayText), 0x808080);
  EXPECT_EQ(vcl::ColorToRgb(vcl::clHighlightText), 0xFFFFFF);
  EXPECT_EQ(vcl::ColorToRgb(vcl::clWindowFrame), 0x202020);
  EXPECT_EQ(vcl::ColorToRgb(static_cast<vcl::TColor>(0xFF0000FFu)), 0x2E2E2E);  // no such index
}

// The pass applies values as it goes and takes nothing back on an error. Caption and font name
// come before the background colour and stay applied. Font size and component captions come after
// it and are not reached.
TEST(Localisation, AColourThatIsNotAnIntegerEndsThePassAfterWhatCameBefore) {
  TestProgram program;
  lumivane::TForm1& form = program.Form1();
  const std::string label = form.Label2->Caption();
  // The exception is caught by hand, not with a macro, so that its exact message can be compared.
  try {
    ApplyLanguageFile(form,
                      Cp936File("[General]\nCaption=T\nFontName=Tahoma\nBackgroundColor=blue\nFontSize=20\n"
                                "[Form1]\nLabel2=Device MAC:\n"),
                      kMainWindowLanguage, MainCheck(form));
    // Reached only if the pass returns normally. This failure does not end the test, so the checks
    // on the window's state below still run.
    ADD_FAILURE() << "no error";
  } catch (const vcl::EConvertError& error) {
    EXPECT_EQ(std::string(error.what()), "'blue' is not a valid integer value");
  }
  EXPECT_EQ(form.Caption(), "T");
  EXPECT_EQ(form.Font().Name, "Tahoma");
  EXPECT_NE(form.Font().Size(), 20);
  EXPECT_EQ(form.Label2->Caption(), label);
}

// Unlike a bad colour, a font size that is not a number raises nothing. It reads as 12, the same
// as when the key is absent, and the pass goes on.
TEST(Localisation, IntegerKeysThatAreNotIntegersReadAsTheirDefaults) {
  TestProgram program;
  lumivane::TForm1& form = program.Form1();
  ApplyLanguageFile(form, Cp936File("[General]\nFontSize=big\nCharset=x1\n"), kMainWindowLanguage,
                    MainCheck(form));
  EXPECT_EQ(form.Font().Size(), 12);
  EXPECT_EQ(form.Font().Charset, 1);
}

// An edit has text but no Caption property, so a key with its name raises in the main window.
// SpeedButton1 has its new caption by then and keeps it, while Label28 is not reached.
TEST(Localisation, ACaptionForAComponentWithoutOneRaisesAndLaterComponentsKeepTheirs) {
  TestProgram program;
  lumivane::TForm1& form = program.Form1();
  const std::string later = form.Label28->Caption();  // Label28 comes after Edit_MYIP
  try {
    ApplyLanguageFile(form, Cp936File("[Form1]\nSpeedButton1=Find Node\nEdit_MYIP=10.0.0.1\nLabel28=Mask:\n"),
                      kMainWindowLanguage, MainCheck(form));
    ADD_FAILURE() << "no error";
  } catch (const vcl::EPropertyError& error) {
    EXPECT_EQ(std::string(error.what()), "Property Caption does not exist");
  }
  EXPECT_EQ(form.SpeedButton1->Caption(), "Find Node");
  // The address from the file must not end up in the edit's text, which still holds its starting
  // value.
  EXPECT_EQ(form.Edit_MYIP->Text(), "2.168.1.168");
  EXPECT_EQ(form.Label28->Caption(), later);
}

TEST(Localisation, ControlsWithAFontOfTheirOwnTakeTheWindowsColourAndFontOthersFollowTheWindow) {
  TestProgram program;
  lumivane::TForm1& form = program.Form1();
  // Changing a copy of the current font and setting it back gives the label a font of its own.
  // Bold is the one difference, which later shows whether the pass replaces the whole font or only
  // some parts of it.
  form.Label2->SetFont([&] {
    vcl::TFont own = form.Label2->Font();
    own.Bold = true;
    return own;
  }());
  // Label3 is the opposite case: it has no font of its own and follows its parent, so the pass
  // must reach it indirectly.
  form.Label3->SetParentFont(true);
  const vcl::TColor page_colour = form.Label3->Color();
  ApplyLanguageFile(form,
                    Cp936File("[General]\nFontName=Arial\nBackgroundColor=clNavy\nFontColor=clYellow\n"
                              "FontSize=10\nCharset=134\n"),
                    kMainWindowLanguage, MainCheck(form));
  // The vector names its element type because the two controls are of different classes and are
  // checked here through their common base.
  for (const vcl::TControl* c : std::vector<const vcl::TControl*>{form.Label2, form.Edit_IPAddr}) {
    SCOPED_TRACE(c->Name());
    EXPECT_EQ(c->Color(), vcl::clNavy);
    EXPECT_EQ(c->Font().Name, "Arial");
    EXPECT_EQ(c->Font().Color, vcl::clYellow);
    EXPECT_EQ(c->Font().Size(), 10);
    EXPECT_EQ(c->Font().Charset, 134);
  }
  EXPECT_TRUE(form.Label2->Font().Bold);  // only charset, face, size and colour are taken
  // A control that follows its parent (here a page) keeps its own colour and gets the font through it.
  EXPECT_EQ(form.Label3->Color(), page_colour);
  EXPECT_TRUE(form.Label3->ParentFont());
  EXPECT_EQ(form.Label3->Font().Name, "Arial");
}

// The patch window is treated more mildly than the main one. Keys for an edit and a list are
// ignored where the main window's pass would raise on an edit, and controls outside the captioned
// ones keep their colour and font.
TEST(Localisation, ThePatchWindowsPassVisitsOnlyCaptionedComponentsAndLogsNothing) {
  TestProgram program;
  lumivane::TForm2& patch = program.Form2();
  const vcl::TColor map_colour = patch.PaintBox1->Color();
  const vcl::TFont list_font = patch.ListView1->Font();
  // The log belongs to the main window, so its count is taken there although the pass runs over
  // the patch window.
  const std::size_t lines = program.Form1().Message->Count();
  ApplyLanguageFile(patch,
                    Cp936File("[General]\nBackgroundColor=clMaroon\n[Form2]\nForm2=Patch\nSpeedButton6=写入\n"
                              "Edit_dmxuni=5\nListView1=x\n"),
                    kPatchWindowLanguage);
  EXPECT_EQ(patch.Caption(), "Patch");
  EXPECT_EQ(patch.SpeedButton6->Caption(), "写入");
  EXPECT_EQ(patch.SpeedButton6->Color(), vcl::clMaroon);
  EXPECT_EQ(patch.PaintBox1->Color(), map_colour);
  EXPECT_EQ(patch.ListView1->Font(), list_font);
  EXPECT_EQ(patch.Edit_dmxuni->Text(), "0");
  EXPECT_EQ(program.Form1().Message->Count(), lines);
}

// ---- the files laid beside the executable ----

vcl::TMemIniFile Shipped(const char* name) {
  // The folder comes from a macro set at build time, so these tests read the very files that are
  // shipped and fail when one of them drifts from the program.
  return vcl::TMemIniFile(std::filesystem::path(LUMIVANE_READY_DIR) / name);
}

bool HasChinese(const std::string& utf8) {
  for (const char c : utf8) {
    // Every character outside ASCII has bytes with the top bit set in UTF-8. The test is therefore
    // wider than its name: an accented letter or a degree sign counts too.
    if ((static_cast<unsigned char>(c) & 0x80) != 0) return true;
  }
  return false;
}

// Captions whose handlers compare them with a literal, or that name both languages by design.
bool KeepsItsCaption(const std::string& name) {
  // The same four names are listed again in the test that checks they are absent from the English
  // file. Change both lists together.
  for (const char* kept : {"BitBtn_Identify", "SpeedButton18", "SpeedButton23", "Label_korvelan"}) {
    if (name == kept) return true;
  }
  return false;
}

// The title is held apart from the controls because the two are compared separately. A language
// file may change the window's title while every control returns to its built-in caption.
struct CaptionSnapshot {
  std::string window;
  std::vector<std::pair<std::string, std::string>> captions;
};

CaptionSnapshot CaptionsOf(const vcl::TForm& window) {
  CaptionSnapshot out{window.Caption(), {}};
  // Each caption is stored with its control's name and in the window's own order, so comparing two
  // snapshots also compares the set and order of controls.
  for (const vcl::TControl* c : window.AllControls()) out.captions.emplace_back(c->Name(), c->Caption());
  return out;
}

TEST(LanguageFiles, TheChineseFilesHoldTheBuiltInCaptions) {
  TestProgram program;
  const CaptionSnapshot main_before = CaptionsOf(program.Form1());
  const CaptionSnapshot patch_before = CaptionsOf(program.Form2());
  // Applying the Chinese files to a fresh program must change no caption. A caption edited in the
  // program but not in the file, or the other way round, fails here.
  ApplyLanguageFile(program.Form1(), Shipped("lang_ch.ini"), kMainWindowLanguage, MainCheck(program.Form1()));
  ApplyLanguageFile(program.Form2(), Shipped("lang_ch_2.ini"), kPatchWindowLanguage);
  EXPECT_EQ(CaptionsOf(program.Form1()).captions, main_before.captions);
  EXPECT_EQ(CaptionsOf(program.Form2()).captions, patch_before.captions);
  EXPECT_EQ(program.Form1().Caption(), main_before.window);
  EXPECT_EQ(program.Form2().Caption(), "RDM System");
  EXPECT_TRUE(program.TakeErrors().empty());
}

TEST(LanguageFiles, EnglishLeavesNoChineseButOnTheTogglesAndTheLanguageLabelAndChineseTurnsItBack) {
  TestProgram program;
  lumivane::TForm1& form = program.Form1();
  const CaptionSnapshot built_in = CaptionsOf(form);
  ApplyLanguageFile(form, Shipped("lang_en.ini"), kMainWindowLanguage, MainCheck(form));
  ApplyLanguageFile(program.Form2(), Shipped("lang_en_2.ini"), kPatchWindowLanguage);
  EXPECT_FALSE(HasChinese(form.Caption()));
  // The casts give both pointers one type, without which the braced list has no type to loop over.
  for (const vcl::TForm* window :
       {static_cast<vcl::TForm*>(&form), static_cast<vcl::TForm*>(&program.Form2())}) {
    for (const vcl::TControl* c : window->AllControls()) {
      // The exemption holds for the main window only. A control of the patch window with one of
      // these names must still be free of Chinese.
      const bool toggle = window == &form && KeepsItsCaption(c->Name());
      if (toggle) continue;
      EXPECT_FALSE(HasChinese(c->Caption())) << window->Name() << "." << c->Name() << ": " << c->Caption();
    }
  }
  for (const char* name : {"BitBtn_Identify", "SpeedButton18", "SpeedButton23", "Label_korvelan"}) {
    // The default "(absent)" tells a missing key from one with an empty value, which a default of
    // "" could not do.
    EXPECT_EQ(Shipped("lang_en.ini").ReadString("Form1", name, "(absent)"), "(absent)") << name;
  }
  EXPECT_EQ(Shipped("lang_en_2.ini").ReadString("Form2", "SpeedButton2", "(absent)"), "(absent)");
  // English is still applied at this point, so this proves that each caption the English file
  // changed is also present in the Chinese one.
  ApplyLanguageFile(form, Shipped("lang_ch.ini"), kMainWindowLanguage, MainCheck(form));
  EXPECT_EQ(CaptionsOf(form).captions, built_in.captions);
  EXPECT_TRUE(program.TakeErrors().empty());
}

// ---- the passes of the two windows: at start, and from the two toggles ----

namespace at_start {

std::string ShippedBytes(const char* name) {
  // Binary mode hands the bytes over unchanged, which matters for code page 936 text. If the file
  // cannot be opened, the result is an empty string and no error.
  std::ifstream in(std::filesystem::path(LUMIVANE_READY_DIR) / name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The executable's folder as installed, with config.cfg holding the given text (none: no file).
lumivane::testing::TestProgramOptions Installed(std::optional<std::string> config) {
  lumivane::testing::TestProgramOptions options;
  for (const char* name : {"lang_ch.ini", "lang_en.ini", "lang_ch_2.ini", "lang_en_2.ini"}) {
    options.files.push_back({name, ShippedBytes(name)});
  }
  // Having no file is a different start from having a file without a language. Without the file no
  // pass runs, while with one the pass runs even if no code is given.
  if (config) options.files.push_back({"config.cfg", *config});
  return options;
}

// A pass over the main window logs one empty line, so this number serves as a count of those
// passes.
std::size_t EmptyLines(const std::vector<std::string>& log) {
  return static_cast<std::size_t>(std::count(log.begin(), log.end(), std::string()));
}

// The first click gives ENU, which the toggle yields only for CHS. The setting therefore starts as
// Chinese although no language file has been applied.
TEST(LanguagePass, WithoutConfigNothingIsAppliedAndTheFirstLabelClickWritesEnglishAndSwitchesBothWindows) {
  TestProgram program(Installed(std::nullopt));
  lumivane::TForm1& form = program.Form1();
  EXPECT_EQ(form.SpeedButton1->Caption(), "查找节点Node");
  EXPECT_EQ(form.Caption(), "LUMIVANE V1.0.35 灯光WIFI ArtNet sACN RDM DMX512 无线DMX 转码器");
  EXPECT_EQ(EmptyLines(program.Log()), 0u);

  form.Label_korvelan->UserClick();
  EXPECT_EQ(program.ExeDir().Read("config.cfg"), "[Form1]\r\nLanguage=ENU\r\n");
  EXPECT_EQ(form.Settings.LanguageCode, "ENU");
  EXPECT_EQ(form.SpeedButton1->Caption(), "Find Node");
  EXPECT_EQ(program.Form2().Label6->Caption(), "Uni:");
  EXPECT_EQ(EmptyLines(program.Log()), 1u);  // the unnamed panel, once per pass of the main window
  EXPECT_TRUE(program.TakeErrors().empty());
}

TEST(LanguagePass, EnglishAtStartAfterARestartAndTheGroupBoxSwitchesOnlyTheMainWindow) {
  TestProgram program(Installed("[Form1]\nLanguage=ENU\n"));
  lumivane::TForm1& form = program.Form1();
  EXPECT_EQ(form.SpeedButton1->Caption(), "Find Node");
  EXPECT_EQ(program.Form2().Label6->Caption(), "Uni:");
  EXPECT_EQ(form.Font().Size(), 12);

  // The group box and the label both toggle the code, but the group box reapplies only the main
  // window. The patch window stays in English, and the log has two empty lines: one from the
  // start, one from this click.
  form.GroupBox1->UserClick();
  EXPECT_EQ(form.Settings.LanguageCode, "CHS");
  EXPECT_EQ(form.SpeedButton1->Caption(), "查找节点Node");
  EXPECT_EQ(program.Form2().Label6->Caption(), "Uni:");
  EXPECT_EQ(EmptyLines(program.Log()), 2u);
}

TEST(LanguagePass, ACodeOtherThanExactlyEnuAppliesChineseAndTheNextToggleWritesChs) {
  TestProgram program(Installed("[Form1]\nLanguage=enu\n"));
  EXPECT_EQ(program.Form1().SpeedButton1->Caption(), "查找节点Node");
  // The window already shows Chinese, so this toggle corrects the stored code but brings no change
  // of language.
  program.Form1().GroupBox1->UserClick();
  EXPECT_EQ(program.ExeDir().Read("config.cfg"), "[Form1]\r\nLanguage=CHS\r\n");
}

TEST(LanguagePass, AConfigWithoutLanguageAndNoLanguageFileGivesTheDefaultLook) {
  lumivane::testing::TestProgramOptions options;
  // The file exists but has no Language key, and no language file lies beside it. The pass still
  // runs, finds nothing to read and sets the default title, colour and font.
  options.files.push_back({"config.cfg", "[General]\nIP=0\n"});
  TestProgram program(options);
  EXPECT_EQ(program.Form1().Caption(), "LUMIVANE V2.0.0");
  EXPECT_EQ(program.Form1().Color(), 0x2E2E2E);
  EXPECT_EQ(program.Form1().Font().Name, "MS Sans Serif");
  EXPECT_EQ(program.Form2().Caption(), "RDM System");
}

TEST(LanguagePass, AnErrorIsShownAndEndsThePassButTheFaderLabelsAreStillSet) {
  lumivane::testing::TestProgramOptions options;
  options.files.push_back({"config.cfg", "[Form1]\nLanguage=CHS\n"});
  // Edit_MYIP raises partway, so Label28 keeps its built-in caption. The file also renames two
  // fader labels, and the numbers expected at the end show that they are written by a step that
  // runs even after a failed pass.
  options.files.push_back({"lang_ch.ini", "[Form1]\nLabel_C3=x\nLabel_D1=y\nEdit_MYIP=1\nLabel28=Mask:\n"});
  TestProgram program(options);
  lumivane::TForm1& form = program.Form1();
  EXPECT_EQ(program.TakeErrors(), std::vector<std::string>{"Property Caption does not exist"});
  EXPECT_EQ(form.Label28->Caption(), "Mask掩码:");
  EXPECT_EQ(form.Label_C[2]->Caption(), "3");
  EXPECT_EQ(form.Label_D[0]->Caption(), "0");
}

TEST(LanguagePass, AToggleWhoseWriteFailsShowsTheErrorAndDoesNotReapply) {
  TestProgram program(Installed(std::nullopt));
  // The folder is made after the program has started, so the start itself still finds no config. A
  // folder in the file's place makes the write fail.
  std::filesystem::create_directories(program.ExeDir().Path() / "config.cfg" / "x");
  program.Form1().Label_korvelan->UserClick();
  EXPECT_EQ(program.TakeErrors(),
            std::vector<std::string>{"Unable to write to " +
                                     (program.ExeDir().Path() / "config.cfg").string() + ": Is a directory"});
  // The code in memory changes before the write and is not set back. After the failure it says ENU
  // while both windows still show Chinese.
  EXPECT_EQ(program.Form1().Settings.LanguageCode, "ENU");
  EXPECT_EQ(program.Form1().SpeedButton1->Caption(), "查找节点Node");
  EXPECT_EQ(program.Form2().Label6->Caption(), "域:");
}

}  // namespace at_start

}  // namespace
