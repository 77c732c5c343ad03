/*
 * Formats what the commands print: aligned tables, CSV lines and indented JSON. Tables and JSON
 * strings both step through text with one UTF-8 check, the first to count characters for padding
 * and the second to replace invalid bytes. A Json value starts as null, becomes an object or array
 * on its first Add or Push, and is written out recursively by Dump.
 */
#include "cli/output.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace lumivane::cli {

namespace {

// U+FFFD, the replacement character, in UTF-8.
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// The length of the UTF-8 sequence starting at text[i], 0 when it is not a whole valid one.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  // The smallest code point that needs this length. A smaller one is an overlong form: C0 AF
  // decodes to 0x2F, below 0x80, and is refused.
  std::uint32_t lowest = 0;
  std::uint32_t code = 0;
  if ((lead & 0xE0) == 0xC0) {
    length = 2, lowest = 0x80, code = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, lowest = 0x800, code = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, lowest = 0x10000, code = lead & 0x07;
  } else {
    // A continuation byte or a lead of 0xF8 and above cannot start a sequence.
    return 0;
  }
  // Checked before the loop so that a sequence cut off at the end is not read past the text.
  if (i + length > text.size()) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
    code = code << 6 | (byte(i + k) & 0x3F);
  }
  // Also refuses surrogates and values past the last Unicode code point.
  if (code < lowest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return length;
}

std::size_t CharacterCount(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = Utf8SequenceLength(text, i);
    // An invalid byte counts as one character, which also keeps the loop moving.
    i += length == 0 ? 1 : length;
    ++count;
  }
  return count;
}

void Indent(std::string& out, int depth) { out.append(static_cast<std::size_t>(depth) * 2, ' '); }

}  // namespace

// Measures the header and all rows first, then writes, because a late long cell widens its column
// from the header down.
std::string AlignedTable(const Row& header, const std::vector<Row>& rows) {
  std::vector<std::size_t> widths(header.size(), 0);
  const auto measure = [&](const Row& row) {
    // A row may have more cells than the header; the extra columns get widths too.
    if (row.size() > widths.size()) widths.resize(row.size(), 0);
    for (std::size_t c = 0; c < row.size(); ++c) widths[c] = std::max(widths[c], CharacterCount(row[c]));
  };
  measure(header);
  for (const Row& row : rows) measure(row);
  std::string out;
  const auto write = [&](const Row& row) {
    std::string line;
    for (std::size_t c = 0; c < row.size(); ++c) {
      if (c > 0) line += "  ";
      line += row[c];
      // The last cell needs no padding. The subtraction cannot go below zero, as this row was
      // measured.
      if (c + 1 < row.size()) line.append(widths[c] - CharacterCount(row[c]), ' ');
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out += line + "\n";
  };
  write(header);
  for (const Row& row : rows) write(row);
  return out;
}

std::string CsvLine(const Row& fields) {
  std::string out;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) out += ',';
    const std::string& f = fields[i];
    // Only a field with a comma, quote or line break is quoted, with inner quotes doubled: a"b,c
    // becomes "a""b,c".
    if (f.find_first_of(",\"\r\n") == std::string::npos) {
      out += f;
      continue;
    }
    out += '"';
    for (const char c : f) {
      if (c == '"') out += '"';
      out += c;
    }
    out += '"';
  }
  return out + "\n";
}

std::string JsonString(std::string_view text) {
  std::string out = "\"";
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    const std::size_t length = Utf8SequenceLength(text, i);
    // Each bad byte gives one replacement character and reading resumes at the next byte, so the
    // output is valid UTF-8.
    if (length == 0) {
      out += kReplacement;
      ++i;
      continue;
    }
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c < 0x20 || c == 0x7F) {
      std::array<char, 8> escaped{};
      std::snprintf(escaped.data(), escaped.size(), "\\u%04x", c);
      out += escaped.data();
    } else {
      out.append(text.substr(i, length));
    }
    i += length;
  }
  return out + "\"";
}

// Returns itself for chaining. Keys keep their order and a repeated key is kept twice. On a value
// that is neither null nor an object, std::get throws.
Json& Json::Add(std::string key, Json value) {
  if (std::holds_alternative<std::monostate>(value_)) value_ = Object{};
  std::get<Object>(value_).emplace_back(std::move(key), std::move(value));
  return *this;
}

Json& Json::Push(Json value) {
  if (std::holds_alternative<std::monostate>(value_)) value_ = Array{};
  std::get<Array>(value_).push_back(std::move(value));
  return *this;
}

std::string Json::Dump() const {
  std::string out;
  DumpTo(out, 0);
  return out + "\n";
}

// The caller has already indented the line or written the key, so a value starts where the text
// stands; depth serves only its inner lines and closing bracket.
void Json::DumpTo(std::string& out, int depth) const {
  if (std::holds_alternative<std::monostate>(value_)) {
    out += "null";
  } else if (const bool* b = std::get_if<bool>(&value_)) {
    out += *b ? "true" : "false";
  } else if (const std::int64_t* n = std::get_if<std::int64_t>(&value_)) {
    out += std::to_string(*n);
  } else if (const std::string* s = std::get_if<std::string>(&value_)) {
    out += JsonString(*s);
  } else if (const Array* a = std::get_if<Array>(&value_)) {
    if (a->empty()) {
      out += "[]";
      return;
    }
    out += "[\n";
    for (std::size_t i = 0; i < a->size(); ++i) {
      Indent(out, depth + 1);
      (*a)[i].DumpTo(out, depth + 1);
      // A comma follows each element but the last, as JSON allows no trailing one.
      out += i + 1 < a->size() ? ",\n" : "\n";
    }
    Indent(out, depth);
    out += "]";
  } else if (const Object* o = std::get_if<Object>(&value_)) {
    if (o->empty()) {
      out += "{}";
      return;
    }
    out += "{\n";
    for (std::size_t i = 0; i < o->size(); ++i) {
      Indent(out, depth + 1);
      out += JsonString((*o)[i].first) + ": ";
      (*o)[i].second.DumpTo(out, depth + 1);
      out += i + 1 < o->size() ? ",\n" : "\n";
    }
    Indent(out, depth);
    out += "}";
  }
}

}  // namespace lumivane::cli
