/*
 * Probes the current folder without following links, so a dangling link there still wins over the
 * executable's folder.
 */
#include "app/pictures.h"

#include <system_error>

namespace lumivane {

std::filesystem::path PicturePath(const std::filesystem::path& name,
                                  const std::filesystem::path& executable_dir) {
  std::error_code error;
  if (std::filesystem::exists(std::filesystem::symlink_status(name, error))) return name;
  return executable_dir / name;
}

}  // namespace lumivane
