/*
 * Finds and changes values in profile text held as plain lines. SectionOf is tried on a line
 * before KeyOf, so a header is not taken for a key, and ValueOf cleans what is handed out.
 * TIniFile works from ReadLines on the file's current text, and its writer edits that list of
 * lines and puts it back whole. TMemIniFile runs the same helpers once over the text and then
 * answers from a map keyed by lowered names. Both classes share these helpers so that they read a
 * file alike.
 */
#include "vcl/inifiles.h"

#include <cctype>
#include <fstream>
#include <optional>
#include <span>
#include <system_error>
#include <vector>

#include "platform/atomic_file.h"
#include "vcl/sysutils.h"

namespace vcl {
namespace {

// Counted in bytes, after the quotes are gone. WriteString does not apply it, so a longer value is
// stored whole and shortened only when read.
constexpr std::size_t kMaxValueChars = 2047;

// The result is a view into the caller's text and must not outlive it. A carriage return is
// dropped at the end only, which lets TMemIniFile::Parse pass lines with their CR still on.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// A missing file gives an empty list, so reads return their fallback and WriteString starts a new
// file.
std::vector<std::string> ReadLines(const std::filesystem::path& path) {
  std::vector<std::string> lines;
  std::ifstream in(path, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    // WriteString ends lines with CR LF itself; a CR kept here would be doubled with each write.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// The section named by a "[name]" line, if the line is one.
std::optional<std::string_view> SectionOf(std::string_view line) {
  // Text after the bracket is ignored: "[ Main ] x" names "Main". "[]" is a header with an empty
  // name, while a line without "]" is no header and may still count as a key line.
  const std::string_view t = Trim(line);
  if (t.size() < 2 || t.front() != '[') return std::nullopt;
  const auto close = t.find(']');
  if (close == std::string_view::npos) return std::nullopt;
  return Trim(t.substr(1, close - 1));
}

// Both views point into the line given to KeyOf and are valid only as long as that line is.
struct KeyLine {
  std::string_view key;
  std::string_view value;
};

std::optional<KeyLine> KeyOf(std::string_view line) {
  // The first "=" splits the line, so a value may hold more of them: "a = b=c" gives key "a" and
  // value "b=c".
  const auto eq = line.find('=');
  if (eq == std::string_view::npos) return std::nullopt;
  const std::string_view key = Trim(line.substr(0, eq));
  if (key.empty() || key.front() == ';') return std::nullopt;
  return KeyLine{key, Trim(line.substr(eq + 1))};
}

// A value as read: surrounding quotes removed, at most kMaxValueChars kept.
std::string ValueOf(std::string_view v) {
  // The size test keeps a lone quote from matching itself as both ends. One pair is removed, and
  // blanks inside it survive because trimming came before.
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
    v = v.substr(1, v.size() - 2);
  }
  return std::string(v.substr(0, kMaxValueChars));
}

// Returns the first match in file order. A section may occur in several blocks, since each header
// sets the flag anew.
std::optional<std::string> FindValue(const std::vector<std::string>& lines, std::string_view section,
                                     std::string_view key) {
  bool inside = false;
  for (const auto& line : lines) {
    if (const auto s = SectionOf(line)) {
      inside = SameText(*s, section);
      continue;
    }
    if (!inside) continue;
    if (const auto kv = KeyOf(line); kv && SameText(kv->key, key)) return ValueOf(kv->value);
  }
  return std::nullopt;
}

std::string Lowered(std::string_view name) {
  std::string out(name);
  // Folds bytes as SameText does, so map lookups and direct comparisons match the same names.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

std::string TIniFile::ReadString(std::string_view section, std::string_view key,
                                 std::string_view fallback) const {
  const auto value = FindValue(ReadLines(path_), section, key);
  // The fallback stands for a missing key only; "key=" reads as an empty string.
  return value ? *value : std::string(fallback);
}

std::int32_t TIniFile::ReadInteger(std::string_view section, std::string_view key,
                                   std::int32_t fallback) const {
  const auto value = FindValue(ReadLines(path_), section, key);
  std::int32_t result = fallback;
  // The whole value must be a number: "12 ms" gives the fallback, as does an empty value.
  if (value && TryStrToInt(*value, result)) return result;
  return fallback;
}

bool TIniFile::SectionExists(std::string_view section) const {
  for (const auto& line : ReadLines(path_)) {
    if (const auto s = SectionOf(line); s && SameText(*s, section)) return true;
  }
  return false;
}

void TIniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) const {
  std::vector<std::string> lines = ReadLines(path_);
  const std::string entry = std::string(key) + "=" + std::string(value);

  bool inside = false;
  bool done = false;
  std::optional<std::size_t> section_end;  // index after the last key line of the section
  for (std::size_t i = 0; i < lines.size() && !done; ++i) {
    if (const auto s = SectionOf(lines[i])) {
      // Only the first block of that name is edited. A key added there precedes one in a later
      // block, so reads find the new value.
      if (inside) break;
      inside = SameText(*s, section);
      // The header itself counts as the end, so a section without keys gets its entry directly
      // below.
      if (inside) section_end = i + 1;
      continue;
    }
    if (!inside) continue;
    if (const auto kv = KeyOf(lines[i])) {
      if (SameText(kv->key, key)) {
        lines[i] = entry;
        done = true;
      } else {
        // Moves past key lines only, so blank lines and comments that close the section stay below
        // the new entry. With the header at 0, a key at 1 and a blank at 2, the entry goes in at
        // 2.
        section_end = i + 1;
      }
    }
  }
  if (!done) {
    if (section_end) {
      lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(*section_end), entry);
    } else {
      lines.push_back("[" + std::string(section) + "]");
      lines.push_back(entry);
    }
  }

  std::string text;
  // The last line gets its ending too, and lines that ended in a bare LF before are written with
  // CR LF.
  for (const auto& line : lines) text += line + "\r\n";
  try {
    platform::WriteFileAtomically(path_,
                                  std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
  } catch (const std::system_error& failure) {
    throw EIniFileException("Unable to write to " + path_.string() + ": " + failure.code().message());
  }
}

void TIniFile::WriteInteger(std::string_view section, std::string_view key, std::int32_t value) const {
  WriteString(section, key, std::to_string(value));
}

}  // namespace vcl

namespace vcl {

TMemIniFile::TMemIniFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  // If the file did not open, nothing is inserted and Parse gets an empty text.
  text << in.rdbuf();
  Parse(text.str());
}

TMemIniFile TMemIniFile::FromText(std::string_view text) {
  TMemIniFile file;
  file.Parse(text);
  return file;
}

void TMemIniFile::Parse(std::string_view text) {
  std::string section;
  bool in_section = false;
  while (!text.empty()) {
    const auto end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // Without a further line feed the rest was the last line, and the emptied view ends the loop.
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    if (const auto s = SectionOf(line)) {
      section = Lowered(*s);
      in_section = true;
      continue;
    }
    // A separate flag is needed because "[]" also leaves the section name empty, yet its keys
    // count.
    if (!in_section) continue;
    // try_emplace leaves an existing entry alone, which makes the first of two equal keys win,
    // also across repeated blocks of a section.
    if (const auto kv = KeyOf(line)) values_.try_emplace({section, Lowered(kv->key)}, ValueOf(kv->value));
  }
}

std::string TMemIniFile::ReadString(std::string_view section, std::string_view key,
                                    std::string_view fallback) const {
  const auto found = values_.find({Lowered(section), Lowered(key)});
  return found != values_.end() ? found->second : std::string(fallback);
}

std::int32_t TMemIniFile::ReadInteger(std::string_view section, std::string_view key,
                                      std::int32_t fallback) const {
  const auto found = values_.find({Lowered(section), Lowered(key)});
  std::int32_t result = fallback;
  if (found != values_.end() && TryStrToInt(found->second, result)) return result;
  return fallback;
}

}  // namespace vcl
