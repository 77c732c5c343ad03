// The directed-broadcast address of a local interface: where this program's broadcast packets go.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "artnet/node_address.h"

namespace lumivane {

// Each byte of the address OR the inverted byte of the mask, as dotted decimal; nullopt when either
// text is not a dotted IPv4 address.
std::optional<std::string> BroadcastAddress(std::string_view address, std::string_view mask);

// The interfaces ComboBox_IP lists, item for item: this computer's address on each and its mask.
struct HostInterfaceState {
  std::vector<ChosenInterface> Listed;
};

}  // namespace lumivane
