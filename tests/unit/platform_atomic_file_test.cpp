// Whole-file writes: the old file stays whole whichever step fails, the file and then its folder are
// synced around the rename, links are written through, read-only files are refused.
#include <fcntl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "platform/atomic_file.h"
#include "tests/support/test_program.h"

namespace {

namespace fs = std::filesystem;
using lumivane::testing::TempDir;

// The span only points into the string. A temporary built in a call's arguments lives until that
// call returns, which is long enough here.
std::span<const std::uint8_t> Bytes(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Directory order is unspecified, so the tests compare the whole list only when one name is
// expected and otherwise just its size.
std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  return names;
}

mode_t ModeOf(const fs::path& path) {
  struct stat status {};
  EXPECT_EQ(::stat(path.c_str(), &status), 0);
  // The mask drops the file type bits, leaving the permissions with set-id and sticky bits. As
  // stat follows links, a link would give its target's mode.
  return status.st_mode & 07777;
}

// The real calls, each recorded by what it acts on; one chosen call fails with a chosen error, and
// writes can be made to take at most a few bytes at a time, with an interruption first.
class ScriptedCalls : public platform::SystemFileCalls {
 public:
  enum class Step { Open, Write, Fsync, Close, Rename };
  struct Failure {
    Step step;
    int error;
  };
  // While this is empty every call goes through to the real one.
  std::optional<Failure> fail;
  std::size_t max_write = SIZE_MAX;
  bool interrupt_first_write = false;
  std::vector<std::string> log;

  int Open(const char* path, int flags, mode_t mode) override {
    if (Failing(Step::Open)) return -1;
    const int fd = SystemFileCalls::Open(path, flags, mode);
    // The later calls get only a descriptor, so the name is kept under it. The system may hand out
    // a closed number again, and the new open then overwrites the old name, as can happen when the
    // folder is opened after the temporary file is closed.
    if (fd >= 0) names_[fd] = fs::path(path).filename().string();
    log.push_back("open " + names_[fd]);
    return fd;
  }
  ssize_t Write(int fd, const void* bytes, std::size_t count) override {
    if (Failing(Step::Write)) return -1;
    // The exchange clears the flag as it reads it, so one write fails with EINTR and the retry
    // goes through. The interrupted attempt is not logged.
    if (std::exchange(interrupt_first_write, false)) {
      errno = EINTR;
      return -1;
    }
    log.push_back("write " + names_[fd]);
    // Returning fewer bytes than asked for is a legal short write, and the caller has to carry on
    // from there.
    return SystemFileCalls::Write(fd, bytes, std::min(count, max_write));
  }
  int Fsync(int fd) override {
    log.push_back("fsync " + names_[fd]);
    return Failing(Step::Fsync) ? -1 : SystemFileCalls::Fsync(fd);
  }
  int Close(int fd) override {
    log.push_back("close " + names_[fd]);
    // The descriptor is really closed even when a failure is scripted, so none leaks. Failing runs
    // afterwards, so the real close cannot overwrite the errno it sets.
    const int closed = SystemFileCalls::Close(fd);
    return Failing(Step::Close) ? -1 : closed;
  }
  int Rename(const char* from, const char* to) override {
    log.push_back("rename to " + fs::path(to).filename().string());
    // A scripted failure skips the real rename, so the target is not touched.
    return Failing(Step::Rename) ? -1 : SystemFileCalls::Rename(from, to);
  }

 private:
  // Sets errno just as a failed system call would, so the code under test reads its reason in the
  // usual way. It does not use up the failure: every later call of the same step fails too.
  bool Failing(Step step) {
    if (!fail || fail->step != step) return false;
    errno = fail->error;
    return true;
  }
  std::map<int, std::string> names_;
};

TEST(AtomicFile, ReplacesTheFileKeepingItsPermissionsAndLeavesNothingBeside) {
  TempDir dir;
  dir.Write("config.cfg", "old text");
  ::chmod((dir.Path() / "config.cfg").c_str(), 0640);
  platform::WriteFileAtomically(dir.Path() / "config.cfg", Bytes("new text"));
  EXPECT_EQ(dir.Read("config.cfg"), "new text");
  EXPECT_EQ(ModeOf(dir.Path() / "config.cfg"), 0640u);
  EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"config.cfg"});

  // Empty content must still create the file, though there is nothing to write.
  platform::WriteFileAtomically(dir.Path() / "new.show", Bytes(""));
  EXPECT_TRUE(fs::is_regular_file(dir.Path() / "new.show"));
}

TEST(AtomicFile, SyncsTheFileBeforeTheRenameAndTheFolderAfterIt) {
  TempDir dir;
  ScriptedCalls calls;
  platform::WriteFileAtomically(dir.Path() / "config.cfg", Bytes("text"), calls);
  // Four steps on the temporary file, the rename, then three on the folder. It is an ASSERT
  // because the next line indexes the log.
  ASSERT_EQ(calls.log.size(), 8u);
  // Skips the five characters of "open " to get the temporary name, whose ending is not fixed and
  // so is taken from the log.
  const std::string temporary = calls.log[0].substr(5);
  EXPECT_EQ(temporary.rfind(".config.cfg.tmp-", 0), 0u) << temporary;
  const std::string folder = dir.Path().filename().string();
  // The data must be on disk before the rename makes it visible under the final name, or a crash
  // could leave an empty or partial file there. The folder sync afterwards makes the rename itself
  // durable.
  EXPECT_EQ(calls.log,
            (std::vector<std::string>{"open " + temporary, "write " + temporary, "fsync " + temporary,
                                      "close " + temporary, "rename to config.cfg", "open " + folder,
                                      "fsync " + folder, "close " + folder}));
}

TEST(AtomicFile, ShortAndInterruptedWritesAreCarriedOnToTheEnd) {
  TempDir dir;
  ScriptedCalls calls;
  // 1003 bytes at three a call need at least 335 writes: 334 full ones and a last one of a single
  // byte. The differing end of the text would show a lost or repeated piece.
  calls.max_write = 3;
  calls.interrupt_first_write = true;
  const std::string text(1000, 'x');
  platform::WriteFileAtomically(dir.Path() / "patch.txt", Bytes(text + "end"), calls);
  EXPECT_EQ(dir.Read("patch.txt"), text + "end");
}

TEST(AtomicFile, AFailureAtAnyStepLeavesTheOldFileWholeAndNamesThePathAndTheReason) {
  using Step = ScriptedCalls::Step;
  // Each step has its own error code, so the message checked below also proves that the intended
  // step failed.
  const std::vector<ScriptedCalls::Failure> failures{{Step::Open, EACCES},
                                                     {Step::Write, ENOSPC},
                                                     {Step::Fsync, EIO},
                                                     {Step::Close, EDQUOT},
                                                     {Step::Rename, EXDEV}};
  for (const auto& failure : failures) {
    SCOPED_TRACE(std::strerror(failure.error));
    TempDir dir;
    dir.Write("config.cfg", "[General]\r\nIP=1\r\n");
    ScriptedCalls calls;
    calls.fail = failure;
    try {
      platform::WriteFileAtomically(dir.Path() / "config.cfg", Bytes("[General]\r\nIP=2\r\n"), calls);
      ADD_FAILURE() << "no error raised";
    } catch (const std::system_error& e) {
      EXPECT_EQ(std::string(e.what()),
                (dir.Path() / "config.cfg").string() + ": " + std::strerror(failure.error));
    }
    EXPECT_EQ(dir.Read("config.cfg"), "[General]\r\nIP=1\r\n");
    // One name means that the temporary file was removed as well, whichever step failed after
    // creating it.
    EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"config.cfg"});
  }
}

TEST(AtomicFile, SymbolicLinksAreWrittenThroughToTheFileTheyEndAt) {
  TempDir dir;
  fs::create_directories(dir.Path() / "shared");
  dir.Write("shared/config.cfg", "old");
  // A relative target is resolved from the folder holding the link, not from the current folder.
  // The chain is absolute.cfg to relative.cfg to shared/config.cfg.
  fs::create_symlink("shared/config.cfg", dir.Path() / "relative.cfg");
  fs::create_symlink(dir.Path() / "relative.cfg", dir.Path() / "absolute.cfg");
  // The target does not exist yet, so the write has to create it there and not replace the link.
  fs::create_symlink("shared/not-yet.cfg", dir.Path() / "dangling.cfg");

  platform::WriteFileAtomically(dir.Path() / "absolute.cfg", Bytes("through two links"));
  platform::WriteFileAtomically(dir.Path() / "dangling.cfg", Bytes("created"));

  EXPECT_TRUE(fs::is_symlink(dir.Path() / "absolute.cfg"));
  EXPECT_TRUE(fs::is_symlink(dir.Path() / "relative.cfg"));
  EXPECT_TRUE(fs::is_symlink(dir.Path() / "dangling.cfg"));
  EXPECT_EQ(dir.Read("shared/config.cfg"), "through two links");
  EXPECT_EQ(dir.Read("shared/not-yet.cfg"), "created");
  // Just config.cfg and not-yet.cfg, so no temporary file stays beside the targets.
  EXPECT_EQ(Names(dir.Path() / "shared").size(), 2u);
}

TEST(AtomicFile, WhatMustNotBeReplacedIsRefusedAndLeftAsItWas) {
  TempDir dir;
  dir.Write("read-only.cfg", "keep");
  ::chmod((dir.Path() / "read-only.cfg").c_str(), 0444);
  fs::create_directories(dir.Path() / "folder.cfg");
  // The link points to itself, so following it never ends and gives ELOOP.
  fs::create_symlink("loop.cfg", dir.Path() / "loop.cfg");
  // A rename needs write permission on the folder, not on the file it replaces, so the read-only
  // file would be replaced without a check of its own.
  const std::vector<std::pair<std::string, int>> cases{
      {"read-only.cfg", EACCES}, {"folder.cfg", EISDIR}, {"loop.cfg", ELOOP}, {"missing/x.cfg", ENOENT}};
  for (const auto& [name, error] : cases) {
    SCOPED_TRACE(name);
    try {
      platform::WriteFileAtomically(dir.Path() / name, Bytes("new"));
      ADD_FAILURE() << "no error raised";
    } catch (const std::system_error& e) {
      EXPECT_EQ(e.code().value(), error);
      EXPECT_EQ(std::string(e.what()), (dir.Path() / name).string() + ": " + std::strerror(error));
    }
  }
  EXPECT_EQ(dir.Read("read-only.cfg"), "keep");
  EXPECT_EQ(ModeOf(dir.Path() / "read-only.cfg"), 0444u);
  // The read-only file, the folder and the looping link: no temporary file is left, and the
  // missing folder was not created.
  EXPECT_EQ(Names(dir.Path()).size(), 3u);
}

}  // namespace
