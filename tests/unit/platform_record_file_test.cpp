// The recording's file: created or emptied, one record per write, failures named with path and reason.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "platform/record_file.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/test_program.h"

namespace {

using lumivane::testing::TempDir;

TEST(RecordFile, ReplacesWhatWasThereAndKeepsEveryRecordInOrder) {
  TempDir dir;
  dir.Write("rec", "old contents that must go");
  {
    platform::RecordFile file(dir.Path() / "rec");
    file.Append(std::vector<std::uint8_t>{'a', 'b'});
    file.Append(std::vector<std::uint8_t>{'c'});
    // Each record is in the file as soon as Append returns: nothing waits in a buffer of ours.
    EXPECT_EQ(dir.Read("rec"), "abc");
    file.Close();
    file.Close();  // a second close does nothing
  }
  EXPECT_EQ(dir.Read("rec"), "abc");
}

TEST(RecordFile, AFileThatCannotBeCreatedOrWrittenSaysWhereAndWhy) {
  TempDir dir;
  try {
    platform::RecordFile file(dir.Path() / "no-such-folder" / "rec");
    FAIL() << "created a file in a folder that does not exist";
  } catch (const std::system_error& error) {
    EXPECT_NE(std::string(error.what()).find("no-such-folder/rec"), std::string::npos) << error.what();
    EXPECT_NE(std::string(error.what()).find("No such file or directory"), std::string::npos) << error.what();
  }
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  platform::RecordFile full("/dev/full");
  try {
    full.Append(std::vector<std::uint8_t>(518, 1));
    FAIL() << "a write to a full device was taken";
  } catch (const std::system_error& error) {
    EXPECT_NE(std::string(error.what()).find("No space left on device"), std::string::npos) << error.what();
  }
}

TEST(RecordFile, ADiskThatFillsUpMidRecordLeavesOnlyWholeRecords) {
  TempDir dir;
  platform::RecordFile file(dir.Path() / "rec");
  {
    // Room for two records of 4 bytes and 3 bytes of a third.
    lumivane::testing::FileSizeLimit full(11);
    file.Append(std::vector<std::uint8_t>{'a', 'a', 'a', 'a'});
    file.Append(std::vector<std::uint8_t>{'b', 'b', 'b', 'b'});
    try {
      file.Append(std::vector<std::uint8_t>{'c', 'c', 'c', 'c'});
      FAIL() << "a record that did not fit was taken";
    } catch (const std::system_error& error) {
      EXPECT_NE(std::string(error.what()).find("No space left on device"), std::string::npos) << error.what();
    }
  }
  EXPECT_EQ(dir.Read("rec"), "aaaabbbb");
  // With room again, a record goes on right after the last whole one.
  file.Append(std::vector<std::uint8_t>{'d'});
  file.Close();
  EXPECT_EQ(dir.Read("rec"), "aaaabbbbd");
}

}  // namespace
