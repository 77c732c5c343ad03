// config.cfg: which interface was chosen, read at start and written on each choice.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/test_program.h"

namespace {

using lumivane::testing::TestProgram;
using lumivane::testing::TestProgramOptions;

TestProgramOptions TwoInterfacesWithConfig(std::optional<std::string> config) {
  TestProgramOptions options;
  options.interfaces =
      std::vector<platform::InterfaceAddress>{{"192.168.1.10", "255.255.255.0"}, {"2.0.0.10", "255.0.0.0"}};
  if (config) options.files.push_back({"config.cfg", *config});
  return options;
}

struct StoredIndexCase {
  const char* config;
  int selected;
};

TEST(Settings, StoredInterfaceIndexIsUsedWhenInRangeAndOtherwiseTheFirstEntry) {
  // With two interfaces only 0 and 1 are in range. Section and key match in either case of
  // letters; 7, -1, a value that is no number and a missing key all fall back to 0.
  const StoredIndexCase cases[] = {
      {"[General]\nIP=1\n", 1},  {"[general]\nip=1\n", 1},   {"[General]\nIP=7\n", 0},
      {"[General]\nIP=-1\n", 0}, {"[General]\nIP=abc\n", 0}, {"[Form1]\nLanguage=ENU\n", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.config);
    TestProgram program(TwoInterfacesWithConfig(c.config));
    EXPECT_EQ(program.Form1().ComboBox_IP->ItemIndex(), c.selected);
    EXPECT_EQ(program.Form1().ComboBoxSend->ItemIndex(), c.selected);
    EXPECT_EQ(program.Form1().Settings.SelectedInterfaceIndex, c.selected);
    // The correction of an index out of range is not written back.
    EXPECT_EQ(program.ExeDir().Read("config.cfg"), c.config);
  }
}

// Falling back to entry 0 at start is not a choice by the user, so it must leave no file behind.
TEST(Settings, NoFileIsCreatedUntilASettingChanges) {
  TestProgram program(TwoInterfacesWithConfig(std::nullopt));
  EXPECT_EQ(program.Form1().ComboBox_IP->ItemIndex(), 0);
  EXPECT_FALSE(std::filesystem::exists(program.ExeDir().Path() / "config.cfg"));
}

TEST(Settings, PickingAnInterfaceSelectsItsBroadcastAndWritesTheIndexKeepingOtherKeys) {
  // The stored 7 is out of range, so the program starts on entry 0 and the pick of 1 is a real
  // change.
  TestProgram program(TwoInterfacesWithConfig("[General]\nIP=7\n[Form1]\nLanguage=ENU\n"));
  program.Form1().ComboBox_IP->UserSelect(1);
  EXPECT_EQ(program.Form1().ComboBoxSend->ItemIndex(), 1);
  EXPECT_EQ(program.Form1().ComboBoxSend->Text(), "2.255.255.255");
  // The whole file is written again with CRLF line ends, also for the lines that came in with a
  // bare LF; the [Form1] section survives.
  EXPECT_EQ(program.ExeDir().Read("config.cfg"), "[General]\r\nIP=1\r\n[Form1]\r\nLanguage=ENU\r\n");
}

TEST(Settings, FirstChoiceOnAFreshInstallationCreatesTheFile) {
  TestProgram program(TwoInterfacesWithConfig(std::nullopt));
  program.Form1().ComboBox_IP->UserSelect(1);
  EXPECT_EQ(program.ExeDir().Read("config.cfg"), "[General]\r\nIP=1\r\n");
}

TEST(Settings, FailedWriteIsShownWithItsReasonKeepsTheFileAndTheNewChoiceStillTakesEffect) {
  struct Case {
    const char* what;
    // Puts the obstacle at the path of config.cfg, which it is handed.
    std::function<void(const std::filesystem::path&)> make;
    const char* reason;
  };
  const std::vector<Case> cases{
      {"a folder where config.cfg should be",
       [](const std::filesystem::path& file) { std::filesystem::create_directories(file / "x"); },
       "Is a directory"},
      {"a read-only config.cfg",
       [](const std::filesystem::path& file) {
         // The temporary stream closes at the end of this statement, so the text is on disk before
         // the write permission is taken away.
         std::ofstream(file) << "[General]\r\nIP=0\r\n";
         // This replaces the whole mode, leaving read access for the owner alone. The expected
         // refusal needs a user whom mode bits bind; root would be able to write all the same.
         std::filesystem::permissions(file, std::filesystem::perms::owner_read);
       },
       "Permission denied"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TestProgram program(TwoInterfacesWithConfig(std::nullopt));
    const auto file = program.ExeDir().Path() / "config.cfg";
    // The obstacle is made after the program has started, so the start sees no config.cfg and only
    // the write meets it.
    c.make(file);
    program.Form1().ComboBox_IP->UserSelect(1);
    const auto errors = program.TakeErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "Unable to write to " + file.string() + ": " + c.reason);
    // The choice holds in memory and in the broadcast box even though it could not be stored.
    EXPECT_EQ(program.Form1().Settings.SelectedInterfaceIndex, 1);
    EXPECT_EQ(program.Form1().ComboBoxSend->Text(), "2.255.255.255");
    // Only the read-only case leaves a regular file to compare; in the other case a folder stands
    // at that path.
    if (std::filesystem::is_regular_file(file)) {
      EXPECT_EQ(program.ExeDir().Read("config.cfg"), "[General]\r\nIP=0\r\n");
    }
  }
}

TEST(Settings, ASymbolicallyLinkedConfigIsWrittenThroughAndStaysALink) {
  TestProgram program(TwoInterfacesWithConfig(std::nullopt));
  program.ExeDir().Write("kept-elsewhere.cfg", "[General]\r\nIP=0\r\n");
  // The link target is a relative name, resolved from the folder the link lies in, so it reaches
  // the file written just above.
  std::filesystem::create_symlink("kept-elsewhere.cfg", program.ExeDir().Path() / "config.cfg");
  program.Form1().ComboBox_IP->UserSelect(1);
  EXPECT_TRUE(program.TakeErrors().empty());
  // Saving by renaming a new file over config.cfg would replace the link and leave the old index
  // in its target; this check and the next one catch that.
  EXPECT_TRUE(std::filesystem::is_symlink(program.ExeDir().Path() / "config.cfg"));
  EXPECT_EQ(program.ExeDir().Read("kept-elsewhere.cfg"), "[General]\r\nIP=1\r\n");
}

TEST(Settings, LanguageCodeReadsAsChineseWhenTheKeyIsMissing) {
  TestProgram program(TwoInterfacesWithConfig("[General]\nIP=0\n"));
  EXPECT_EQ(program.Form1().ReadLanguageCode(), "CHS");
  // The code is set in Settings first because WriteLanguageCode takes no argument. The missing
  // [Form1] section is then added after [General], which keeps its key.
  program.Form1().Settings.LanguageCode = "ENU";
  program.Form1().WriteLanguageCode();
  EXPECT_EQ(program.ExeDir().Read("config.cfg"), "[General]\r\nIP=0\r\n[Form1]\r\nLanguage=ENU\r\n");
  EXPECT_EQ(program.Form1().ReadLanguageCode(), "ENU");
}

// An installed program keeps config.cfg in the user's settings folder, made on the first write, and
// reads it from there at the next start; nothing is written beside the data.
TEST(Settings, ASettingsFolderApartFromTheDataIsMadeOnTheFirstWriteAndReadAfterARestart) {
  const lumivane::testing::TempDir home;
  const std::filesystem::path settings = home.Path() / ".config" / "lumivane";
  // The same options serve both runs, so the restart is given no config.cfg beside the data
  // either.
  TestProgramOptions options = TwoInterfacesWithConfig(std::nullopt);
  options.files.push_back({"lang_en.ini", "[Form1]\nSpeedButton1=Find Node\n"});
  options.settings_dir = settings;
  {
    TestProgram program(options);
    // Starting alone makes no folder, not even the parent .config.
    EXPECT_FALSE(std::filesystem::exists(home.Path() / ".config"));
    program.Form1().ComboBox_IP->UserSelect(1);
    // This click switches to the English texts of lang_en.ini and stores Language=ENU, the second
    // section expected in the file.
    program.Form1().Label_korvelan->UserClick();
    EXPECT_TRUE(program.TakeErrors().empty());
    EXPECT_EQ(program.Form1().SpeedButton1->Caption(), "Find Node");
    EXPECT_FALSE(std::filesystem::exists(program.ExeDir().Path() / "config.cfg"));
  }
  // Binary mode keeps the CRLF line ends as they lie on disk. The first program is already gone
  // here, so the file holds what it left behind.
  std::ifstream in(settings / "config.cfg", std::ios::binary);
  const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(written, "[General]\r\nIP=1\r\n[Form1]\r\nLanguage=ENU\r\n");

  // Index 1 and the English caption can only come from the settings folder, since a start without
  // stored settings selects entry 0.
  TestProgram restarted(options);
  EXPECT_EQ(restarted.Form1().ComboBox_IP->ItemIndex(), 1);
  EXPECT_EQ(restarted.Form1().SpeedButton1->Caption(), "Find Node");
}

// A settings folder that cannot be made (a file stands in its way) fails the write with its reason.
TEST(Settings, ASettingsFolderThatCannotBeMadeFailsTheWriteWithItsReason) {
  const lumivane::testing::TempDir home;
  // A plain file named .config makes it impossible to create .config/lumivane below it, hence the
  // reason "Not a directory".
  home.Write(".config", "a file, not a folder");
  TestProgramOptions options = TwoInterfacesWithConfig(std::nullopt);
  options.settings_dir = home.Path() / ".config" / "lumivane";
  TestProgram program(options);
  program.Form1().ComboBox_IP->UserSelect(1);
  EXPECT_EQ(
      program.TakeErrors(),
      std::vector<std::string>{"Unable to write to " +
                               (home.Path() / ".config/lumivane/config.cfg").string() + ": Not a directory"});
  // As with any failed write of the index, the choice itself still takes effect.
  EXPECT_EQ(program.Form1().ComboBoxSend->ItemIndex(), 1);
}

}  // namespace
