// Conversion between the code page of the language files and RDM labels (CP936, a superset of GBK) and
// the UTF-8 used everywhere inside the program.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Bytes that are not valid CP936 become U+FFFD, one per offending byte; never throws.
std::string Cp936ToUtf8(std::string_view cp936);
// Characters CP936 cannot hold, and bytes that are not valid UTF-8, become '?', one per character
// (one per byte for invalid UTF-8); never throws.
std::string Utf8ToCp936(std::string_view utf8);

}  // namespace platform
