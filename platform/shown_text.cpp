/*
 * Copies UTF-8 text in one pass with U+FFFD in place of each control character; all other bytes,
 * malformed ones included, pass unchanged.
 */
#include "platform/shown_text.h"

namespace platform {

namespace {
constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";  // U+FFFD
// U+0080..U+009F in UTF-8: the lead byte 0xC2 and a second byte 0x80..0x9F.
constexpr unsigned char kC1LeadByte = 0xC2;
constexpr unsigned char kC1SecondLast = 0x9F;
}  // namespace

std::string ControlCharactersReplaced(std::string_view utf8) {
  std::string shown;
  shown.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const auto byte = static_cast<unsigned char>(utf8[i]);
    // Tab and newline count as controls here, so the result has neither.
    if (byte < 0x20 || byte == 0x7F) {
      shown += kReplacementCharacter;
    } else if (byte == kC1LeadByte && i + 1 < utf8.size() &&
               static_cast<unsigned char>(utf8[i + 1]) >= 0x80 &&
               static_cast<unsigned char>(utf8[i + 1]) <= kC1SecondLast) {
      shown += kReplacementCharacter;
      // Skips the second byte, so C2 85 yields one replacement, not two.
      ++i;
    } else {
      shown += utf8[i];
    }
  }
  return shown;
}

}  // namespace platform
