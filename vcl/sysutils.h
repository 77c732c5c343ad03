// Run-time helpers the windows rely on: the library's exception classes, integer conversion with its
// exact error text, and code-point aware editing of UTF-8 text.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace vcl {

// Base of every error a handler may raise; the application shows what() in a message box.
class Exception : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A text that does not convert: "'%s' is not a valid integer value".
class EConvertError : public Exception {
 public:
  using Exception::Exception;
};

// A published property looked up by name that the component's class lacks: "Property %s does not exist".
class EPropertyError : public Exception {
 public:
  using Exception::Exception;
};

// A settings or language file that cannot be written: "Unable to write to %s".
class EIniFileException : public Exception {
 public:
  using Exception::Exception;
};

// A file that cannot be opened for reading (pictures, dialogs' files).
class EFOpenError : public Exception {
 public:
  using Exception::Exception;
};

// Converts like the class library's StrToInt: optional blanks, an optional sign, then decimal digits or a
// hexadecimal number after "$", "0x" or "x"; nothing may follow; the result must fit 32 bits.
// Throws EConvertError "'text' is not a valid integer value".
std::int32_t StrToInt(std::string_view text);
bool TryStrToInt(std::string_view text, std::int32_t& value);
std::string IntToStr(std::int64_t value);
// Equal without regard to ASCII letter case, as names of sections, keys and colours compare.
bool SameText(std::string_view a, std::string_view b);

// UTF-8 text measured and cut in code points, so a caret never splits a character.
std::size_t CodePointCount(std::string_view utf8);
std::size_t ByteOffsetOfCodePoint(std::string_view utf8, std::size_t code_point_index);
std::string EncodeUtf8(char32_t code_point);
// The code point starting at byte `at`, and the byte where the next one starts.
char32_t DecodeUtf8(std::string_view utf8, std::size_t at, std::size_t& next);

}  // namespace vcl
