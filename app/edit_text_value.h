// The reading every numeric edit of the windows shares (the universe edits, the RDM start address, the
// serial universe): the decimal value of "0" followed by the edit's text, so an empty edit reads 0.
#pragma once

#include <cstdint>
#include <string_view>

namespace lumivane {

// Throws vcl::EConvertError "'0<text>' is not a valid integer value" for text that does not convert.
std::int32_t EditTextValue(std::string_view text);
// The same reading without an exception, and without touching the heap for any text a user can
// reasonably hold in an edit: it runs on every 40 ms send.
bool TryEditTextValue(std::string_view text, std::int32_t& value);

}  // namespace lumivane
