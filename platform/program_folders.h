// Where the program finds its data (pictures, language files) and keeps its settings, decided once at
// start from where the data is, never from who runs the program.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace platform {

// The file whose presence marks a folder as holding the program's data.
inline constexpr const char* kDataMarkerFile = "lang_ch.ini";
// Below a prefix: bin/ holds the programs, share/lumivane/ their data.
inline constexpr const char* kInstalledDataDir = "../share/lumivane";
inline constexpr const char* kSettingsSubdir = "lumivane";

struct ProgramFolders {
  std::filesystem::path data;      // the pictures and language files
  std::filesystem::path settings;  // config.cfg; created on its first write
};

// What the decision asks of the machine, so that a test can answer for it.
struct FolderQueries {
  std::function<std::optional<std::string>(const char* name)> environment;
  std::function<bool(const std::filesystem::path&)> exists;
  std::function<bool(const std::filesystem::path&)> writable;
  std::function<std::optional<std::string>()> home_of_user;  // the account's home, where HOME is unset
};
FolderQueries SystemFolderQueries();

// Data: beside the executable when it is there (the ready folder, a portable install), else
// ../share/lumivane beside its bin/ when the data is there, else beside the executable all the same.
// Settings: beside the executable when the data is there and the folder is writable; otherwise
// $XDG_CONFIG_HOME/lumivane (a relative value is ignored), else ~/.config/lumivane.
ProgramFolders DecideProgramFolders(const std::filesystem::path& executable_dir,
                                    const FolderQueries& queries);
ProgramFolders DecideProgramFolders(const std::filesystem::path& executable_dir);

}  // namespace platform
