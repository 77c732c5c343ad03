/*
 * Builds a map from built-in text to translated text out of a CP936 language file and answers
 * lookups from it. FromFile loads the bytes and hands them to FromFileText, which fills forms_;
 * the const methods only read that map. Keys are stored trimmed, so Lookup and Has trim their
 * argument before searching.
 */
#include "app/text_table.h"

#include <fstream>
#include <sstream>

#include "platform/codepage.h"

namespace lumivane {

namespace {

// '\r' counts as a blank because the file is read in binary and split at '\n' alone, which leaves
// it at the end of CRLF lines.
constexpr std::string_view kBlanks = " \t\r";

std::string_view Trim(std::string_view text) {
  const auto first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

bool SameAsciiText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

}  // namespace

std::string FillPlaceholders(std::string_view pattern, std::span<const std::string> arguments) {
  std::string out;
  out.reserve(pattern.size());
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' && pattern[i + 1] <= '9') {
      const auto index = static_cast<std::size_t>(pattern[i + 1] - '1');
      if (index < arguments.size()) {
        // Inserted text is not scanned again, so a %2 inside an argument stays as it is. One digit
        // is read: %12 gives argument 1 followed by "2".
        out += arguments[index];
        ++i;
        continue;
      }
    }
    out += pattern[i];
  }
  return out;
}

TextTable TextTable::FromFile(const std::filesystem::path& language_file) {
  std::ifstream in(language_file, std::ios::binary);
  if (!in) return {};
  std::ostringstream text;
  text << in.rdbuf();
  return FromFileText(text.str());
}

TextTable TextTable::FromFileText(std::string_view cp936) {
  // Converted first: a trailing byte of a CP936 character may be '[' or ']', which UTF-8 never holds
  // inside a character.
  const std::string utf8 = platform::Cp936ToUtf8(cp936);
  std::string_view rest = utf8;
  TextTable table;
  bool inside = false;
  while (!rest.empty()) {
    const auto end = rest.find('\n');
    const std::string_view line = Trim(rest.substr(0, end));
    // Without the npos case, end + 1 would wrap to 0 and the last line would be read again
    // forever.
    rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
    if (line.size() >= 2 && line.front() == '[' && line.find(']') != std::string_view::npos) {
      inside = SameAsciiText(Trim(line.substr(1, line.find(']') - 1)), kTextsSection);
      continue;
    }
    if (!inside || line.empty() || line.front() == ';') continue;
    const auto eq = line.find('=');
    if (eq == std::string_view::npos) continue;
    const std::string_view key = Trim(line.substr(0, eq));
    const std::string_view value = Trim(line.substr(eq + 1));
    // A key with an empty value is not stored, so Lookup falls back to the built-in form and a
    // later entry of that key can still count.
    if (!key.empty() && !value.empty()) table.forms_.try_emplace(std::string(key), std::string(value));
  }
  return table;
}

std::string TextTable::Lookup(std::string_view text) const {
  const std::string_view core = Trim(text);
  const auto found = forms_.find(core);
  if (found == forms_.end()) return std::string(text);
  // core is a view into text, so the pointer difference counts the leading blanks: two blanks,
  // "ab" and one blank give lead 2 and a tail from 4.
  const std::size_t lead = core.empty() ? 0 : static_cast<std::size_t>(core.data() - text.data());
  return std::string(text.substr(0, lead)) + found->second + std::string(text.substr(lead + core.size()));
}

bool TextTable::Has(std::string_view text) const { return forms_.contains(Trim(text)); }

std::string TextTable::BuiltInFormOf(std::string_view shown) const {
  for (const auto& [text, form] : forms_) {
    // When several keys share a form, the first in the map's key order wins, whatever their order
    // in the file.
    if (form == shown) return text;
  }
  return std::string(shown);
}

}  // namespace lumivane
