/*
 * Walks one folder without descending and deletes leftovers of interrupted saves. The name is
 * tested first, so other files cost no further queries. What fits must then pass the checks of
 * type and age, and only a successful removal enters the result.
 */
#include "platform/stale_save_files.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <system_error>

namespace platform {

namespace {

// ".NAME.tmp-DIGITS" for one of names.
bool IsSaveFileName(std::string_view file, std::span<const std::string> names) {
  constexpr std::string_view kMark = ".tmp-";
  return std::any_of(names.begin(), names.end(), [file, kMark](const std::string& name) {
    // Length up to the first digit: for the name "a.cfg" it is 1 + 5 + 5 = 11, so ".a.cfg.tmp-7"
    // (12 characters) fits, while ".a.cfg.tmp-" is refused here, before all_of could accept its
    // empty digits.
    const std::size_t head = 1 + name.size() + kMark.size();
    if (file.size() <= head || file[0] != '.' || file.substr(1, name.size()) != name ||
        file.substr(1 + name.size(), kMark.size()) != kMark) {
      return false;
    }
    const std::string_view digits = file.substr(head);
    return std::all_of(digits.begin(), digits.end(),
                       [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
  });
}

}  // namespace

std::vector<std::filesystem::path> RemoveStaleSaveFiles(const std::filesystem::path& folder,
                                                        std::span<const std::string> names,
                                                        std::filesystem::file_time_type written_before) {
  std::vector<std::filesystem::path> removed;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    if (!IsSaveFileName(entry.path().filename().string(), names)) continue;
    std::error_code entry_ec;
    // Not through a link: only the file itself is the program's.
    if (!entry.is_regular_file(entry_ec) || entry.is_symlink(entry_ec)) continue;
    const auto written = entry.last_write_time(entry_ec);
    // A file whose time cannot be read, or equals the limit, is kept.
    if (entry_ec || written >= written_before) continue;
    if (std::filesystem::remove(entry.path(), entry_ec)) removed.push_back(entry.path());
  }
  return removed;
}

}  // namespace platform
