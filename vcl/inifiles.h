// Settings files in the profile-file syntax: "[Section]" lines, then "key=value" lines. Names match
// without regard to case; values are trimmed, surrounding quotes removed, at most 2047 characters read.
// Each call reads or writes the file anew: nothing is cached.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <utility>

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

// The same file read once into memory, for a reader that asks many keys of one file (a language pass
// visits every component): one read and one parse, whatever the number of keys. Read-only; a missing or
// unreadable file reads as empty. Where a key appears twice the first one counts, as for TIniFile.
class TMemIniFile {
 public:
  explicit TMemIniFile(const std::filesystem::path& path);
  static TMemIniFile FromText(std::string_view text);

  std::string ReadString(std::string_view section, std::string_view key, std::string_view fallback) const;
  std::int32_t ReadInteger(std::string_view section, std::string_view key, std::int32_t fallback) const;

 private:
  TMemIniFile() = default;
  void Parse(std::string_view text);
  // Section and key lowered (names match without regard to ASCII case) -> value as read.
  std::map<std::pair<std::string, std::string>, std::string> values_;
};

}  // namespace vcl
