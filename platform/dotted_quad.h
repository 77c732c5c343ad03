// Dotted-decimal IPv4 text and the 32-bit address it stands for (host byte order throughout).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// "%d.%d.%d.%d", most significant byte first.
std::string DottedQuad(std::uint32_t host_order_address);

// Exactly four decimal parts of one to three digits, each 0..255, separated by single dots, with nothing
// before, between or after. Leading zeros are read as decimal ("010" is 10): the octal and short forms
// that inet_addr accepts would turn a typed "192.168.001.010" into a different host.
std::optional<std::uint32_t> ParseDottedQuad(std::string_view text);

}  // namespace platform
