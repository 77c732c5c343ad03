// Port-Addresses as the windows' universe edits hold them and as packets carry them: the bounds of the
// 15-bit range, the rule that ports B..D share port A's Net and Sub-Net, and the split into the bytes of
// a packet and the join back. No other file masks or shifts a Port-Address. The edits' text, key filter
// and arrows are those of every numeric edit (app/edit_text_value.h, app/digit_edit.h).
#pragma once

#include <cstdint>

namespace lumivane {

// Below 0 gives 0, above 32767 gives 32767.
int BoundPortAddress(std::int64_t v);

// Port k's Port-Address from an ArtPollReply. NetSwitch and SubSwitch are taken as received, unmasked, so
// a node that reports nonsense there yields a value above 32767 that the edits then bound.
int ReplyPortAddress(std::uint8_t net_switch, std::uint8_t sub_switch, std::uint8_t sw_out);

// v bounded, keeping its low 4 bits and taking Net and Sub-Net from port A's (bounded) value.
int MergeNetSubNetOf(std::int64_t port_a, std::int64_t v);

// A Port-Address as ArtDmx, ArtRdm, ArtTodControl, ArtTodData, the upgrade packets and the recording
// carry it: a Net byte (bits 14-8) and a Sub-Net/Universe byte (bits 7-0).
struct PortAddressBytes {
  std::uint8_t net = 0;      // the top bit is never set
  std::uint8_t sub_uni = 0;  // Sub-Net in the high nibble, Universe in the low one
};

// Bits above 14 of `port_address` are dropped, whatever the caller's value (a negative one included).
PortAddressBytes SplitPortAddress(std::int64_t port_address);
// The top bit of the Net byte is ignored: the result is always within 15 bits.
std::uint16_t JoinPortAddress(std::uint8_t net, std::uint8_t sub_uni);

// A Port-Address as the switches of ArtAddress hold it: Net (7 bits), Sub-Net (4) and Universe (4),
// each shifted down to the low bits.
struct PortAddressSwitches {
  std::uint8_t net = 0;
  std::uint8_t sub_net = 0;
  std::uint8_t universe = 0;
};

// Bits above 14 are dropped, as in SplitPortAddress.
PortAddressSwitches SwitchesOfPortAddress(std::int64_t port_address);

}  // namespace lumivane
