// Where the pictures of the three pages are found.
#pragma once

#include <filesystem>

namespace lumivane {

// The picture by its bare name in the current folder when there is anything of that name there (what
// is there is then what loads, or fails to); otherwise the one beside the executable, so that a program
// started from another folder still finds its own pictures.
std::filesystem::path PicturePath(const std::filesystem::path& name,
                                  const std::filesystem::path& executable_dir);

}  // namespace lumivane
