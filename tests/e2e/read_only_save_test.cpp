// Saving onto a read-only file system: the failure names the system's reason, "Read-only file system",
// and not a permission it never asked about. It mounts a file system, so like the socket tests it runs
// only inside the private namespaces made for these tests (LUMIVANE_IN_NETNS=1, a mount namespace too).
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/atomic_file.h"
#include "vcl/inifiles.h"
#include "vcl/sysutils.h"

namespace {

namespace fs = std::filesystem;

class ReadOnlyFileSystem : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* flag = std::getenv("LUMIVANE_IN_NETNS");
    if (flag == nullptr || std::string_view(flag) != "1")
      GTEST_SKIP() << "needs the tests' private namespaces";
    folder_ = fs::temp_directory_path() / ("lumivane-ro-" + std::to_string(::getpid()));
    fs::create_directories(folder_);
    if (::mount("tmpfs", folder_.c_str(), "tmpfs", 0, "size=1m") != 0)
      GTEST_SKIP() << "cannot mount a file system here: " << std::strerror(errno);
    mounted_ = true;
    std::ofstream(folder_ / "korvelan.show") << "old show";
    std::ofstream(folder_ / "config.cfg") << "[General]\nIP=0\n";
    ASSERT_EQ(::mount(nullptr, folder_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0)
        << std::strerror(errno);
  }
  void TearDown() override {
    if (mounted_) ::umount(folder_.c_str());
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }
  fs::path folder_;
  bool mounted_ = false;
};

TEST_F(ReadOnlyFileSystem, ASaveFailsWithTheSystemsReasonAndLeavesTheOldFile) {
  const std::vector<std::uint8_t> bytes(518, 7);
  for (const char* name : {"korvelan.show", "new.show"}) {
    SCOPED_TRACE(name);
    try {
      platform::WriteFileAtomically(folder_ / name, bytes);
      ADD_FAILURE() << "the save was taken";
    } catch (const std::system_error& error) {
      EXPECT_EQ(std::string(error.what()), (folder_ / name).string() + ": Read-only file system");
    }
  }
  std::ifstream in(folder_ / "korvelan.show");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "old show");
}

TEST_F(ReadOnlyFileSystem, TheSettingsFileKeepsItsFailureTextWithTheSystemsReason) {
  vcl::TIniFile ini(folder_ / "config.cfg");
  try {
    ini.WriteInteger("General", "IP", 3);
    ADD_FAILURE() << "the write was taken";
  } catch (const vcl::EIniFileException& error) {
    EXPECT_EQ(std::string(error.what()),
              "Unable to write to " + (folder_ / "config.cfg").string() + ": Read-only file system");
  }
}

}  // namespace
