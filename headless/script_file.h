// Reading the script file a run was given: anything that is not a readable regular file is refused
// with the system's reason, before the windows start.
#pragma once

#include <filesystem>
#include <string>

namespace lumivane::headless {

// The whole text of the script at path. On failure returns false and sets reason ("No such file or
// directory", "Is a directory", "Permission denied", "not a regular file", a read error).
bool ReadScriptFile(const std::filesystem::path& path, std::string& text, std::string& reason);

}  // namespace lumivane::headless
