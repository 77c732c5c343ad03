// The pure parts of an RDM request and its reply: the E1.20 checksum, the start address as it may be
// sent, a device label cut to what DEVICE_LABEL holds, and reply texts read from the parameter data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace lumivane::rdm {

// The 16-bit sum of the start code 0xCC, which ArtRdm does not carry, and every byte of `message` (the
// sub-start code through the parameter data).
std::uint16_t RdmChecksum(std::span<const std::uint8_t> message);

// A negative address becomes 1, one above 512 becomes 512; 0 stays 0, as the nodes take it.
std::uint16_t SendableStartAddress(int address);

// The start address a text of the RDM page's address edit names: decimal digits only, 1..512; nothing
// for any other text (a paste can put anything there).
std::optional<int> StartAddressEntry(std::string_view text);

// `label` (UTF-8) in code page 936, at most 32 bytes, never ending inside a double-byte character.
std::string DeviceLabelBytes(std::string_view label);

// A text parameter: at most 32 of its PDL bytes, up to the first NUL, decoded from code page 936.
std::string ReplyText(std::span<const std::uint8_t> data);

// The product category as the RDM page names it; "/" for any other.
std::string_view ProductCategoryText(std::uint16_t category);

// "Mode 2(16ch)"
std::string PersonalityItemText(int personality, int slots);

// "0D0A00000123": the six UID bytes, upper case, most significant first.
std::string UidHex(std::uint64_t uid);

// "1 UID:0x0D0A00000123 Addr:001 Ch:012 Uni:0" for entry index 0.
std::string UidItemText(int index, std::uint64_t uid, int start_slot, int footprint, int port_address);

}  // namespace lumivane::rdm
