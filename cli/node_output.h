// A node's ArtPollReply as lumivane-cli prints it: a table row, a CSV row and a JSON object, every field
// decoded; and the Port-Addresses of its ports.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "artnet/art_poll.h"
#include "cli/output.h"

namespace lumivane::cli {

inline constexpr int kPortsPerReply = 4;

// The ports the reply describes: NumPorts, at most four.
int PortCount(const artnet::ArtPollReply& r);
// Port k's Port-Address from NetSwitch, SubSwitch and its SwOut (or SwIn for a port that only takes
// input).
int PortUniverse(const artnet::ArtPollReply& r, int k);
int OutputUniverse(const artnet::ArtPollReply& r, int k);
// The Port-Addresses of the ports that output: where RDM devices are found.
std::vector<std::uint16_t> OutputPortAddresses(const artnet::ArtPollReply& r);
std::uint32_t ReplyIp(const artnet::ArtPollReply& r);

Row NodeTableHeader();
Row NodeTableRow(const artnet::ArtPollReply& r);
Row NodeCsvHeader();
Row NodeCsvRow(const artnet::ArtPollReply& r);
Json NodeJson(const artnet::ArtPollReply& r);

// "0x0102"
std::string Hex16(unsigned v);

}  // namespace lumivane::cli
