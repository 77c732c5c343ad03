// Settings files in the profile-file syntax: "[Section]" lines, then "key=value" lines. Names match
// without regard to case; values are trimmed, surrounding quotes removed, at most 2047 characters read.
// Each call reads or writes the file anew: nothing is cached.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace vcl {

class TIniFile {
 public:
  explicit TIniFile(std::filesystem::path path) : path_(std::move(path)) {}
  const std::filesystem::path& FileName() const { return path_; }

  std::string ReadString(std::string_view section, std::string_view key, std::string_view fallback) const;
  // A value that is not an integer (StrToInt rules) reads as the fallback.
  std::int32_t ReadInteger(std::string_view section, std::string_view key, std::int32_t fallback) const;
  bool SectionExists(std::string_view section) const;

  // Replaces the key's value in place, or adds the key at the end of its section, or appends the section;
  // other lines stay as they were. The file is replaced whole only once the new text is on disk
  // (platform::WriteFileAtomically), so a failed write or a kill leaves the old file intact; a symbolic
  // link is written through. Throws EIniFileException "Unable to write to <path>: <the system's reason>",
  // also for a read-only file.
  void WriteString(std::string_view section, std::string_view key, std::string_view value) const;
  void WriteInteger(std::string_view section, std::string_view key, std::int32_t value) const;

 private:
  std::filesystem::path path_;
};

}  // namespace vcl
