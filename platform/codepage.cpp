#include "platform/codepage.h"

#include <iconv.h>

#include <array>
#include <cerrno>
#include <cstddef>

namespace platform {

namespace {

constexpr const char* kCp936 = "CP936";
constexpr const char* kUtf8 = "UTF-8";
constexpr std::string_view kUtf8Replacement = "\xEF\xBF\xBD";  // U+FFFD
constexpr std::string_view kCp936Replacement = "?";

class Converter {
 public:
  Converter(const char* to, const char* from) : handle_(::iconv_open(to, from)) {}
  ~Converter() {
    if (IsOpen()) ::iconv_close(handle_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // iconv_open reports failure as (iconv_t)-1.
  bool IsOpen() const {
    return handle_ != reinterpret_cast<iconv_t>(-1);  // NOLINT(performance-no-int-to-ptr)
  }

  // Converts all of input. skip_bad(rest) tells how many bytes at the start of rest make up one
  // character that could not be converted; each such character is replaced by replacement.
  template <typename SkipBad>
  std::string Run(std::string_view input, std::string_view replacement, SkipBad skip_bad) {
    std::string output;
    output.reserve(input.size() * 2);
    // iconv's interface is not const-correct; it only reads through this pointer.
    char* in = const_cast<char*>(input.data());
    std::size_t in_left = input.size();
    std::array<char, 512> chunk{};
    while (in_left > 0) {
      char* out = chunk.data();
      std::size_t out_left = chunk.size();
      const std::size_t result = ::iconv(handle_, &in, &in_left, &out, &out_left);
      output.append(chunk.data(), chunk.size() - out_left);
      if (result != static_cast<std::size_t>(-1)) break;
      if (errno == E2BIG) continue;
      if (errno == EINVAL) {  // cut off in the middle of a character at the very end
        output.append(replacement);
        break;
      }
      const std::size_t bad = skip_bad(std::string_view(in, in_left));
      output.append(replacement);
      in += bad;
      in_left -= bad;
    }
    return output;
  }

 private:
  iconv_t handle_;
};

std::size_t OneByte(std::string_view) { return 1; }

// The length of the UTF-8 character at the start of rest when it is well formed (so a whole character
// that CP936 lacks becomes one '?'), else 1.
std::size_t Utf8CharacterLength(std::string_view rest) {
  const auto lead = static_cast<unsigned char>(rest.front());
  std::size_t length = 1;
  if ((lead & 0xE0u) == 0xC0u) {
    length = 2;
  } else if ((lead & 0xF0u) == 0xE0u) {
    length = 3;
  } else if ((lead & 0xF8u) == 0xF0u) {
    length = 4;
  }
  if (length > rest.size()) return 1;
  for (std::size_t i = 1; i < length; ++i) {
    if ((static_cast<unsigned char>(rest[i]) & 0xC0u) != 0x80u) return 1;
  }
  return length;
}

// Without the conversion tables only ASCII, common to both encodings, can be carried over.
std::string AsciiOnly(std::string_view input, std::string_view replacement) {
  std::string output;
  for (const char c : input) {
    if (static_cast<unsigned char>(c) < 0x80u) {
      output.push_back(c);
    } else {
      output.append(replacement);
    }
  }
  return output;
}

}  // namespace

std::string Cp936ToUtf8(std::string_view cp936) {
  Converter converter(kUtf8, kCp936);
  if (!converter.IsOpen()) return AsciiOnly(cp936, kUtf8Replacement);
  return converter.Run(cp936, kUtf8Replacement, OneByte);
}

std::string Utf8ToCp936(std::string_view utf8) {
  Converter converter(kCp936, kUtf8);
  if (!converter.IsOpen()) return AsciiOnly(utf8, kCp936Replacement);
  return converter.Run(utf8, kCp936Replacement, Utf8CharacterLength);
}

}  // namespace platform
