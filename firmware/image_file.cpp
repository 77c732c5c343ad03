/*
 * Loads a firmware file into an image's buffer, all or nothing, and takes the extension off a
 * path. The image's length is the mark of success: it stays 0 until the last check has passed.
 */
#include "firmware/image_file.h"

#include <fstream>
#include <system_error>

namespace lumivane::firmware {

ImageFileRead ReadImageFile(const std::filesystem::path& path, FirmwareImage& image, const TextTable& texts) {
  ImageFileRead result;
  // Cleared first, so each early return also drops the image loaded before.
  image.length = 0;
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    result.failure = texts.Tr("%1: cannot be opened", path.string());
    return result;
  }
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (error) {
    result.failure = path.string() + ": " + error.message();
    return result;
  }
  result.file_size = size;
  if (size > kMaxImageLength) {
    result.failure =
        texts.Tr("%1: %2 bytes, more than the %3 an image can hold", path.string(), size, kMaxImageLength);
    return result;
  }
  const std::span<std::uint8_t> buffer = ImageBuffer(image);
  file.read(reinterpret_cast<char*>(buffer.data()), static_cast<std::streamsize>(size));
  // Catches a read that stops early; the buffer then holds part of the file, but the length is
  // still 0.
  if (static_cast<std::uintmax_t>(file.gcount()) != size) {
    result.failure = texts.Tr("%1: read %2 of %3 bytes", path.string(), file.gcount(), size);
    return result;
  }
  image.length = static_cast<std::int32_t>(size);
  result.ok = true;
  return result;
}

std::string FileExtension(std::string_view path) {
  const std::size_t slash = path.find_last_of('/');
  const std::size_t dot = path.find_last_of('.');
  // A dot before the last slash belongs to a directory: "v1.2/image" gives an empty text,
  // "v1.2/image.wd" gives ".wd".
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return {};
  return std::string(path.substr(dot));
}

}  // namespace lumivane::firmware
