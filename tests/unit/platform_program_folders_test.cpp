// Where the data and the settings are: from where the data lies, whether the program's folder may be
// written, and the XDG variables; the machine answered by a table.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <string>

#include "platform/program_folders.h"

namespace {

// Runs DecideProgramFolders against tables that answer for the environment, the existing files and
// the writable folders. Each Case pairs a program folder and a Machine with the expected results,
// and Queries turns the Machine into the callbacks the decision asks. The rows pin down the order:
// data beside the program first, then share/lumivane next to the program's folder, then the
// program's folder as a fallback. Settings join the data only if it lies beside the program in a
// writable folder; otherwise they go under the user's configuration folder.
struct Machine {
  std::map<std::string, std::string> environment;
  std::set<std::string> files;
  std::set<std::string> writable;
  std::optional<std::string> home_of_user = "/home/from-passwd";

  platform::FolderQueries Queries() const {
    // The callbacks capture this, not a copy of the tables, so the Machine must outlive the
    // returned queries.
    platform::FolderQueries q;
    q.environment = [this](const char* name) -> std::optional<std::string> {
      const auto found = environment.find(name);
      // An unset variable gives nullopt while one set to nothing gives an empty string, which lets
      // the table test the two apart.
      if (found == environment.end()) return std::nullopt;
      return found->second;
    };
    // Paths match by exact text: asking for /usr/bin/../share/lumivane/lang_ch.ini would miss the
    // entry /usr/share/lumivane/lang_ch.ini.
    q.exists = [this](const std::filesystem::path& path) { return files.count(path.string()) > 0; };
    q.writable = [this](const std::filesystem::path& path) { return writable.count(path.string()) > 0; };
    q.home_of_user = [this] { return home_of_user; };
    return q;
  }
};

TEST(ProgramFolders, DataAndSettingsFollowWhereTheDataIsAndWhetherItsFolderMayBeWritten) {
  const std::map<std::string, std::string> home{{"HOME", "/home/ann"}};
  struct Case {
    const char* what;
    const char* executable_dir;
    Machine machine;
    const char* data;
    const char* settings;
  };
  const Case cases[] = {
      {"ready folder the user may write",
       "/home/ann/lumivane",
       {home, {"/home/ann/lumivane/lang_ch.ini"}, {"/home/ann/lumivane"}},
       "/home/ann/lumivane",
       "/home/ann/lumivane"},
      {"ready folder that is read-only",
       "/media/stick/lumivane",
       {home, {"/media/stick/lumivane/lang_ch.ini"}, {}},
       "/media/stick/lumivane",
       "/home/ann/.config/lumivane"},
      {"installed, the bin folder writable (root)",
       "/usr/bin",
       {home, {"/usr/share/lumivane/lang_ch.ini"}, {"/usr/bin"}},
       "/usr/share/lumivane",
       "/home/ann/.config/lumivane"},
      {"installed under a prefix",
       "/opt/tools/bin",
       {{{"HOME", "/home/ann"}, {"XDG_CONFIG_HOME", "/home/ann/conf"}},
        {"/opt/tools/share/lumivane/lang_ch.ini"},
        {}},
       "/opt/tools/share/lumivane",
       "/home/ann/conf/lumivane"},
      {"data beside the program wins over an installed copy",
       "/p/bin",
       {home, {"/p/bin/lang_ch.ini", "/p/share/lumivane/lang_ch.ini"}, {"/p/bin"}},
       "/p/bin",
       "/p/bin"},
      {"no data anywhere: beside the program", "/tmp/x", {home, {}, {"/tmp/x"}}, "/tmp/x", "/tmp/x"},
      {"a relative XDG_CONFIG_HOME is ignored",
       "/usr/bin",
       {{{"HOME", "/home/ann"}, {"XDG_CONFIG_HOME", "conf"}}, {"/usr/share/lumivane/lang_ch.ini"}, {}},
       "/usr/share/lumivane",
       "/home/ann/.config/lumivane"},
      {"an empty XDG_CONFIG_HOME is ignored",
       "/usr/bin",
       {{{"HOME", "/home/ann"}, {"XDG_CONFIG_HOME", ""}}, {"/usr/share/lumivane/lang_ch.ini"}, {}},
       "/usr/share/lumivane",
       "/home/ann/.config/lumivane"},
      {"no HOME: the account's home",
       "/usr/bin",
       {{}, {"/usr/share/lumivane/lang_ch.ini"}, {}},
       "/usr/share/lumivane",
       "/home/from-passwd/.config/lumivane"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const platform::ProgramFolders folders =
        platform::DecideProgramFolders(c.executable_dir, c.machine.Queries());
    // Path equality compares the elements without consulting the disk, so an unresolved ".." in
    // the result would fail here.
    EXPECT_EQ(folders.data, std::filesystem::path(c.data));
    EXPECT_EQ(folders.settings, std::filesystem::path(c.settings));
  }
}

}  // namespace
