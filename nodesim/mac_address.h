// MAC addresses of the simulated nodes: a prefix chosen on the command line, then the node's number.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nodesim {

using MacAddress = std::array<std::uint8_t, 6>;

// Colon-separated pairs of hexadecimal digits, e.g. "02:4C:56"; one to six bytes.
std::optional<std::vector<std::uint8_t>> ParseMacBytes(std::string_view text);

// The prefix bytes, then the node number big-endian in the bytes left over.
// The prefix must leave at least two bytes, enough for node numbers up to 256.
MacAddress MakeNodeMac(const std::vector<std::uint8_t>& prefix, unsigned node_number);

// "02:4C:56:00:00:01"
std::string MacText(const MacAddress& mac);

}  // namespace nodesim
