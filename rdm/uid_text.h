// A UID as people type and read it: four hexadecimal digits of manufacturer ID, a colon, eight of device
// ID ("7a70:ffffff00").
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lumivane::rdm {

// Lower case, zero-filled: "7a70:ffffff00".
std::string UidText(std::uint64_t uid);

// Exactly four hexadecimal digits, ":", eight hexadecimal digits, in any case; nullopt for anything else.
std::optional<std::uint64_t> ParseUidText(std::string_view text);

}  // namespace lumivane::rdm
