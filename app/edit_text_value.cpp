/*
 * Both readings put a zero before the text and differ in how they fail: "" becomes "0", "12"
 * becomes "012".
 */
#include "app/edit_text_value.h"

#include <algorithm>
#include <array>
#include <string>

#include "vcl/sysutils.h"

namespace lumivane {

namespace {

constexpr std::size_t kStackTextBytes = 64;

std::string ZeroPrefixed(std::string_view text) {
  std::string prefixed;
  prefixed.reserve(text.size() + 1);
  prefixed += '0';
  prefixed += text;
  return prefixed;
}

}  // namespace

std::int32_t EditTextValue(std::string_view text) { return vcl::StrToInt(ZeroPrefixed(text)); }

bool TryEditTextValue(std::string_view text, std::int32_t& value) {
  // The zero counts too: 63 characters just fill the buffer, 64 take the string path.
  if (text.size() + 1 > kStackTextBytes) return vcl::TryStrToInt(ZeroPrefixed(text), value);
  std::array<char, kStackTextBytes> prefixed{};
  prefixed[0] = '0';
  std::copy(text.begin(), text.end(), prefixed.begin() + 1);
  // The explicit length matters because a full buffer has no terminating null.
  return vcl::TryStrToInt(std::string_view(prefixed.data(), text.size() + 1), value);
}

}  // namespace lumivane
