/*
 * Converts between RDM values and the text people type or read, and computes the message checksum.
 * Outgoing labels become code page 936 bytes and incoming reply text takes the opposite path; pure
 * ASCII skips the conversion in both. The functions keep no state, so they can be called in any
 * order.
 */
#include "rdm/rdm_message.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "platform/codepage.h"
#include "platform/shown_text.h"
#include "rdm/rdm_protocol.h"

namespace lumivane::rdm {

namespace {

struct CategoryName {
  std::uint16_t category;
  std::string_view text;
};

// Searched from the top by ProductCategoryText; a category that is not listed is shown as "/".
constexpr std::array<CategoryName, 9> kCategoryNames{{
    {0x0101, "Fixed Fixture"},
    {0x0102, "Moving Head"},
    {0x0103, "Scanner"},
    {0x0300, "Projector"},
    {0x0401, "Fog & Haze"},
    {0x0501, "Dimmer"},
    {0x0502, "CFL Dimmer"},
    {0x0504, "Switch"},
    {0x0509, "LED Dimmer"},
}};

// In code page 936 a byte from 0x81 to 0xFE opens a two-byte character.
bool OpensDoubleByteCharacter(unsigned char b) { return b >= 0x81 && b <= 0xFE; }

bool IsAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace

// The sum begins with the start code, so the span must not contain that byte, nor the checksum
// itself. Only the low 16 bits are kept.
std::uint16_t RdmChecksum(std::span<const std::uint8_t> message) {
  unsigned sum = kStartCode;
  for (const std::uint8_t b : message) sum += b;
  return static_cast<std::uint16_t>(sum);
}

std::uint16_t SendableStartAddress(int address) {
  if (address < 0) return kLowestStartAddress;
  // Capped before narrowing, so 65537 becomes the highest address instead of wrapping to 1.
  return static_cast<std::uint16_t>(std::min(address, kHighestStartAddress));
}

std::optional<int> StartAddressEntry(std::string_view text) {
  // Eight digits cannot overflow; more are beyond 512 whatever they say.
  if (text.empty() || text.size() > 8) return std::nullopt;
  int value = 0;
  for (const char c : text) {
    // Signs, spaces and decimal points are refused here, so the whole text must be digits.
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (value < kLowestStartAddress || value > kHighestStartAddress) return std::nullopt;
  return value;
}

// Encodes first and cuts afterwards, because the limit counts encoded bytes and not the characters
// typed.
std::string DeviceLabelBytes(std::string_view label) {
  const std::string encoded = IsAscii(label) ? std::string(label) : platform::Utf8ToCp936(label);
  std::size_t kept = 0;
  while (kept < encoded.size()) {
    const std::size_t width = OpensDoubleByteCharacter(static_cast<unsigned char>(encoded[kept])) ? 2 : 1;
    // Stops before a two-byte character that would cross the limit, or whose second byte is
    // absent, so half a character is never kept. With one byte of room left, such a character is
    // dropped whole.
    if (kept + width > kMaxLabelBytes || kept + width > encoded.size()) break;
    kept += width;
  }
  return encoded.substr(0, kept);
}

std::string ReplyText(std::span<const std::uint8_t> data) {
  const auto field = data.first(std::min(data.size(), kMaxLabelBytes));
  // Without a NUL the search returns the end of the field, and the whole field is the text.
  const auto end = std::find(field.begin(), field.end(), std::uint8_t{0});
  const std::string_view raw(reinterpret_cast<const char*>(field.data()),
                             static_cast<std::size_t>(end - field.begin()));
  // Shown in the device fields and the log: a control character from the wire must not reach them.
  return platform::ControlCharactersReplaced(IsAscii(raw) ? std::string(raw) : platform::Cp936ToUtf8(raw));
}

std::string_view ProductCategoryText(std::uint16_t category) {
  for (const CategoryName& name : kCategoryNames) {
    if (name.category == category) return name.text;
  }
  return "/";
}

std::string PersonalityItemText(int personality, int slots) {
  return "Mode " + std::to_string(personality) + "(" + std::to_string(slots) + "ch)";
}

// The mask keeps 48 bits, so the text is exactly 12 digits and fits the buffer with its NUL:
// 0x1234 gives 000000001234.
std::string UidHex(std::uint64_t uid) {
  std::array<char, 16> text{};
  std::snprintf(text.data(), text.size(), "%012llX",
                static_cast<unsigned long long>(uid & 0xFFFFFFFFFFFFull));
  return text.data();
}

// The index and start slot come in 0-based and are shown 1-based: index 0, start slot 0, footprint
// 5 and port address 3 read "1 UID:0x", the 12 digits, then " Addr:001 Ch:005 Uni:3".
std::string UidItemText(int index, std::uint64_t uid, int start_slot, int footprint, int port_address) {
  std::array<char, 32> numbers{};
  std::snprintf(numbers.data(), numbers.size(), " Addr:%.3d Ch:%.3d", start_slot + 1, footprint);
  return std::to_string(index + 1) + " UID:0x" + UidHex(uid) + numbers.data() +
         " Uni:" + std::to_string(port_address);
}

}  // namespace lumivane::rdm
