// Temporary files that a save leaves beside its target when the program is killed in the middle of
// it. They are named ".NAME.tmp-DIGITS" (see atomic_file.cpp).
#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace platform {

// Removes from folder the regular files ".NAME.tmp-DIGITS", for NAME among names, last written before
// written_before; nothing else, and nothing in other folders. A younger one may be another running
// copy's save in progress. Returns what was removed; a file that cannot be removed stays quietly.
std::vector<std::filesystem::path> RemoveStaleSaveFiles(const std::filesystem::path& folder,
                                                        std::span<const std::string> names,
                                                        std::filesystem::file_time_type written_before);

}  // namespace platform
