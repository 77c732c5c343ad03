// What the command line prints: an aligned table, comma-separated rows, and a small JSON document tree
// with its writer. Pure text in, text out.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace lumivane::cli {

using Row = std::vector<std::string>;

// Columns padded to their widest cell (counted in characters, not bytes), two spaces between, no
// trailing blanks; the header first. Every line ends in '\n'.
std::string AlignedTable(const Row& header, const std::vector<Row>& rows);

// One RFC 4180 line ending in '\n': a field holding a comma, a quote or a line break is quoted, its
// quotes doubled.
std::string CsvLine(const Row& fields);

// A JSON value: null, bool, integer, string, array or object (keys kept in the order given).
class Json {
 public:
  using Array = std::vector<Json>;
  using Object = std::vector<std::pair<std::string, Json>>;

  Json() = default;                                                // null
  Json(bool b) : value_(b) {}                                      // NOLINT(google-explicit-constructor)
  Json(int n) : value_(static_cast<std::int64_t>(n)) {}            // NOLINT(google-explicit-constructor)
  Json(unsigned n) : value_(static_cast<std::int64_t>(n)) {}       // NOLINT(google-explicit-constructor)
  Json(std::int64_t n) : value_(n) {}                              // NOLINT(google-explicit-constructor)
  Json(std::uint64_t n) : value_(static_cast<std::int64_t>(n)) {}  // NOLINT(google-explicit-constructor)
  Json(std::string s) : value_(std::move(s)) {}                    // NOLINT(google-explicit-constructor)
  Json(std::string_view s) : value_(std::string(s)) {}             // NOLINT(google-explicit-constructor)
  Json(const char* s) : value_(std::string(s)) {}                  // NOLINT(google-explicit-constructor)
  Json(Array a) : value_(std::move(a)) {}                          // NOLINT(google-explicit-constructor)
  Json(Object o) : value_(std::move(o)) {}                         // NOLINT(google-explicit-constructor)

  // Appends to an object (a null becomes an empty object first).
  Json& Add(std::string key, Json value);
  // Appends to an array (a null becomes an empty array first).
  Json& Push(Json value);

  bool IsNull() const { return std::holds_alternative<std::monostate>(value_); }

  // Two-space indentation, one key or element per line; a '\n' at the end.
  std::string Dump() const;

 private:
  void DumpTo(std::string& out, int depth) const;
  std::variant<std::monostate, bool, std::int64_t, std::string, Array, Object> value_;
};

// A JSON string literal with its quotes: '"', '\\' and control characters escaped, bytes that are not
// UTF-8 replaced by U+FFFD.
std::string JsonString(std::string_view text);

}  // namespace lumivane::cli
