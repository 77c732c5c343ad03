#include "nodesim/address_program.h"

#include <array>
#include <optional>
#include <string_view>

#include "nodesim/artnet_layout.h"
#include "nodesim/byte_io.h"

namespace nodesim {
namespace {

namespace layout = artnet::address;

// The new value a switch byte asks for, or none. Values below kProgram other than 0 have no meaning
// beside 0x7F ("no change") and are taken as no change as well.
std::optional<std::uint8_t> SwitchValue(std::uint8_t byte, std::uint8_t value_mask,
                                        std::uint8_t default_value) {
  if ((byte & layout::kProgram) != 0) return static_cast<std::uint8_t>(byte & value_mask);
  if (byte == layout::kResetToDefault) return default_value;
  return std::nullopt;
}

void ApplySwitch(std::uint8_t byte, std::uint8_t value_mask, std::uint8_t default_value,
                 std::uint8_t& value) {
  if (const auto programmed = SwitchValue(byte, value_mask, default_value)) value = *programmed;
}

// A name field with text replaces the name; an empty one leaves it.
void ApplyName(std::string_view what, std::string_view text, std::string& name,
               std::vector<std::string>& changes) {
  if (text.empty() || text == name) return;
  changes.push_back(std::string(what) + " \"" + name + "\" -> \"" + std::string(text) + "\"");
  name = std::string(text);
}

}  // namespace

std::vector<std::string> ApplyArtAddress(std::span<const std::uint8_t> packet, const NodeSettings& defaults,
                                         NodeSettings& settings) {
  std::array<std::uint16_t, artnet::kPortCount> before{};
  for (std::size_t port = 0; port < artnet::kPortCount; ++port) before[port] = settings.PortAddress(port);

  std::vector<std::string> changes;
  // A name field holds at most its size less the terminator; a sender that fills it wholly still
  // gets its text cut there, as the reply could not carry more.
  ApplyName(
      "short name",
      GetTextField(packet, layout::kShortName, layout::kShortNameSize).substr(0, layout::kShortNameSize - 1),
      settings.short_name, changes);
  ApplyName(
      "long name",
      GetTextField(packet, layout::kLongName, layout::kLongNameSize).substr(0, layout::kLongNameSize - 1),
      settings.long_name, changes);

  ApplySwitch(GetU8(packet, layout::kNetSwitch), layout::kNetMask, defaults.net, settings.net);
  ApplySwitch(GetU8(packet, layout::kSubSwitch), layout::kNibbleMask, defaults.sub_net, settings.sub_net);
  for (std::size_t port = 0; port < artnet::kPortCount; ++port) {
    ApplySwitch(GetU8(packet, layout::kSwOut + port), layout::kNibbleMask, defaults.universe[port],
                settings.universe[port]);
  }

  for (std::size_t port = 0; port < artnet::kPortCount; ++port) {
    const std::uint16_t after = settings.PortAddress(port);
    if (after != before[port]) {
      changes.push_back(std::string("universe ") + PortLetter(port) + " " + std::to_string(before[port]) +
                        " -> " + std::to_string(after));
    }
  }
  return changes;
}

}  // namespace nodesim
