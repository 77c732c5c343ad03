/*
 * Picks the data folder first, then derives the settings folder from that choice. Questions to the
 * machine go through the callbacks in FolderQueries, except current_path, which ConfigHome asks
 * directly as its last resort. The one-argument DecideProgramFolders supplies the real system's
 * callbacks and hands over to the other overload, which holds the whole decision.
 */
#include "platform/program_folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>
#include <vector>

namespace platform {

namespace {

std::optional<std::filesystem::path> AbsoluteValue(const std::optional<std::string>& value) {
  if (!value || value->empty()) return std::nullopt;
  std::filesystem::path path(*value);
  if (!path.is_absolute()) return std::nullopt;  // the XDG rules: a relative path is invalid, ignore it
  return path;
}

std::filesystem::path ConfigHome(const FolderQueries& queries) {
  if (auto xdg = AbsoluteValue(queries.environment("XDG_CONFIG_HOME"))) return *xdg;
  auto home = AbsoluteValue(queries.environment("HOME"));
  if (!home) home = AbsoluteValue(queries.home_of_user());
  // No home at all (a service account without one): the root of the file system is no better than the
  // current folder, which at least is where the user started the program.
  return home ? *home / ".config" : std::filesystem::current_path() / ".config";
}

}  // namespace

FolderQueries SystemFolderQueries() {
  FolderQueries queries;
  queries.environment = [](const char* name) -> std::optional<std::string> {
    const char* value = std::getenv(name);
    if (value == nullptr) return std::nullopt;
    return std::string(value);
  };
  queries.exists = [](const std::filesystem::path& path) {
    std::error_code error;
    // With an error code, a failed lookup such as a folder that may not be searched answers false
    // instead of throwing.
    return std::filesystem::exists(path, error);
  };
  queries.writable = [](const std::filesystem::path& path) { return ::access(path.c_str(), W_OK) == 0; };
  queries.home_of_user = []() -> std::optional<std::string> {
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when the system names no limit, hence the fallback size.
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    // A user without an account entry is no error: the call returns 0 and leaves found null.
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr ||
        found->pw_dir == nullptr) {
      return std::nullopt;
    }
    // pw_dir points into buffer, which ends with this call, so the text is copied out.
    return std::string(found->pw_dir);
  };
  return queries;
}

ProgramFolders DecideProgramFolders(const std::filesystem::path& executable_dir,
                                    const FolderQueries& queries) {
  // Normalised as text, without following links: /usr/bin gives /usr/share/lumivane.
  const std::filesystem::path installed = (executable_dir / kInstalledDataDir).lexically_normal();
  const bool beside = queries.exists(executable_dir / kDataMarkerFile);
  ProgramFolders folders;
  // With the marker in neither place this is executable_dir, so settings may land there too.
  folders.data = !beside && queries.exists(installed / kDataMarkerFile) ? installed : executable_dir;
  if (folders.data == executable_dir && queries.writable(executable_dir)) {
    folders.settings = executable_dir;
  } else {
    folders.settings = ConfigHome(queries) / kSettingsSubdir;
  }
  return folders;
}

ProgramFolders DecideProgramFolders(const std::filesystem::path& executable_dir) {
  return DecideProgramFolders(executable_dir, SystemFolderQueries());
}

}  // namespace platform
