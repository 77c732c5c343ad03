// The script file of a headless run: only a readable regular file is taken, and its whole text.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "headless/script_file.h"

namespace {

using lumivane::headless::ReadScriptFile;

// Each test gets a folder of its own below the system's temporary directory. A random number in
// its name makes it unlikely that two runs at the same time share one.
class ScriptFileTest : public ::testing::Test {
 protected:
  ScriptFileTest() {
    std::random_device random;
    folder = std::filesystem::temp_directory_path() / ("lumivane-script-" + std::to_string(random()));
    std::filesystem::create_directories(folder);
  }
  // The file "locked" may have been left without permissions, so its owner's rights come back
  // first. Both calls take an error code, so tests that never made that file do not throw out of
  // the destructor.
  ~ScriptFileTest() override {
    std::error_code ignored;
    std::filesystem::permissions(folder / "locked", std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(folder, ignored);
  }
  // The unnamed stream is destroyed at the end of its statement, so the text is written out before
  // the path is returned.
  std::filesystem::path Write(const char* name, const std::string& text) {
    std::ofstream(folder / name, std::ios::binary) << text;
    return folder / name;
  }

  std::filesystem::path folder;
};

TEST_F(ScriptFileTest, ARegularFileGivesItsWholeText) {
  // The long middle part and the missing final line break would show a reader that stops at a
  // small buffer or ends the last line itself.
  const std::string text = "click SpeedButton1\nwait 100\n" + std::string(10000, '#') + "\ndump Form1";
  std::string read;
  std::string reason;
  ASSERT_TRUE(ReadScriptFile(Write("run.txt", text), read, reason)) << reason;
  EXPECT_EQ(read, text);
}

TEST_F(ScriptFileTest, WhatIsNoReadableRegularFileIsRefusedWithTheReason) {
  // Opening a pipe for reading normally blocks until somebody writes, and nobody does here.
  ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0600), 0);
  std::filesystem::create_directory(folder / "dir");
  const std::vector<std::pair<std::filesystem::path, std::string>> cases{
      {folder / "missing.txt", "No such file or directory"},
      {folder / "dir", "Is a directory"},
      {folder / "pipe", "not a regular file"},  // refused at once, never waited on
  };
  for (const auto& [path, expected] : cases) {
    SCOPED_TRACE(path.string());
    std::string read = "left over";
    std::string reason;
    EXPECT_FALSE(ReadScriptFile(path, read, reason));
    EXPECT_EQ(reason, expected);
  }
}

TEST_F(ScriptFileTest, AFileThatCannotBeReadIsRefused) {
  if (::geteuid() == 0) GTEST_SKIP() << "root reads any file";
  const auto path = Write("locked", "quit\n");
  std::filesystem::permissions(path, std::filesystem::perms::none);
  std::string read;
  std::string reason;
  EXPECT_FALSE(ReadScriptFile(path, read, reason));
  EXPECT_EQ(reason, "Permission denied");
}

}  // namespace
