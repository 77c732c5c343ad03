// Temporary save files left by a killed save: at start the program removes its own that are older than
// an hour from the show file's and the settings file's folders, and nothing else.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/stale_save_files.h"
#include "tests/support/test_program.h"

namespace {

using lumivane::testing::TempDir;
using lumivane::testing::TestProgram;
using lumivane::testing::TestProgramOptions;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

void Age(const fs::path& path, std::chrono::minutes age) {
  fs::last_write_time(path, fs::file_time_type::clock::now() - age);
}

TEST(StaleSaveFiles, OnlyTheProgramsOwnOlderThanTheLimitGo) {
  TempDir folder;
  struct Case {
    const char* name;
    std::chrono::minutes age;
    bool removed;
  };
  const std::vector<Case> cases{
      {".korvelan.show.tmp-1804289383", 120min, true},
      {".config.cfg.tmp-42", 61min, true},
      {".korvelan.show.tmp-846930886", 5min, false},  // another copy may be saving now
      {".korvelan.show.tmp-12x", 120min, false},      // not a name the writer makes
      {".korvelan.show.tmp-", 120min, false},
      {"korvelan.show.tmp-1", 120min, false},
      {".PATCH.tmp-7", 120min, false},  // a file the program does not save here
      {"korvelan.show", 120min, false},
  };
  for (const Case& c : cases) {
    folder.Write(c.name, "x");
    Age(folder.Path() / c.name, c.age);
  }
  // Neither a folder nor a link of that name is a file the program left.
  fs::create_directory(folder.Path() / ".korvelan.show.tmp-5");
  Age(folder.Path() / ".korvelan.show.tmp-5", 120min);
  TempDir elsewhere;
  elsewhere.Write("target", "keep");
  fs::create_symlink(elsewhere.Path() / "target", folder.Path() / ".config.cfg.tmp-6");

  const std::vector<std::string> names{"korvelan.show", "config.cfg"};
  const auto removed =
      platform::RemoveStaleSaveFiles(folder.Path(), names, fs::file_time_type::clock::now() - 60min);
  EXPECT_EQ(removed.size(), 2u);
  for (const Case& c : cases) EXPECT_EQ(!fs::exists(folder.Path() / c.name), c.removed) << c.name;
  EXPECT_TRUE(fs::is_directory(folder.Path() / ".korvelan.show.tmp-5"));
  EXPECT_TRUE(fs::is_symlink(folder.Path() / ".config.cfg.tmp-6"));
  EXPECT_EQ(elsewhere.Read("target"), "keep");
}

TEST(StaleSaveFiles, TheProgramClearsItsShowFolderAtStartAndLeavesAYoungerOne) {
  TempDir work;
  for (const char* name : {"A.bmp", "B.bmp", "C.bmp"}) work.Write(name, lumivane::testing::TinyBitmap());
  for (const char* name : {".korvelan.show.tmp-11", ".korvelan.show.tmp-22", ".config.cfg.tmp-33"})
    work.Write(name, "half a show");
  Age(work.Path() / ".korvelan.show.tmp-11", 90min);
  Age(work.Path() / ".config.cfg.tmp-33", 90min);  // the settings are not kept in this folder
  TestProgramOptions options;
  options.work_dir = work.Path();
  TestProgram program(options);
  EXPECT_FALSE(fs::exists(work.Path() / ".korvelan.show.tmp-11"));
  EXPECT_TRUE(fs::exists(work.Path() / ".korvelan.show.tmp-22"));
  EXPECT_TRUE(fs::exists(work.Path() / ".config.cfg.tmp-33"));
  EXPECT_TRUE(program.TakeErrors().empty());
}

}  // namespace
