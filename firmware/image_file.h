// Reading a firmware file into an image: the whole file or nothing, checked against the capacity.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "app/text_table.h"
#include "firmware/firmware_image.h"

namespace lumivane::firmware {

struct ImageFileRead {
  bool ok = false;
  std::uintmax_t file_size = 0;  // known once the file opened
  std::string failure;           // why it failed, for the log; empty when ok
};

// Reads every byte of the file into the image from offset 0 and sets the length to the file size (not
// yet rounded). A file that cannot be opened or read in full, or that is longer than
// kMaxImageLength, fails: the length is then 0, and a file too long leaves the bytes untouched. The
// failure is said in the language of `texts` (the built-in forms with an empty table).
ImageFileRead ReadImageFile(const std::filesystem::path& path, FirmwareImage& image,
                            const TextTable& texts = {});

// The text from the last dot of the file name on (".wd", ".HEX"); empty when the name has none.
std::string FileExtension(std::string_view path);

}  // namespace lumivane::firmware
