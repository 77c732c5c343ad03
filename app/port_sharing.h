// What the program says at start when another program already held the Art-Net port on this
// computer. On Linux a socket that binds the port last, beside one that allows it, takes every
// unicast datagram sent to the addresses both cover; broadcasts reach both.
#pragma once

#include <string>
#include <vector>

#include "app/text_table.h"
#include "platform/port_holders.h"

namespace lumivane {

// holders: the other sockets on the port as the system names them (may be empty: it told nothing);
// bound: this program's endpoint holds the port beside them. In the language of texts.
std::string PortHeldLogLine(const std::vector<platform::PortHolder>& holders, bool bound,
                            const TextTable& texts);

}  // namespace lumivane
