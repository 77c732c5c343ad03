// Every field of a node's ArtPollReply as the node details window shows it: one line per field or group
// of fields, the labels in the language shown, flags by the names Art-Net 4 gives them.
#pragma once

#include <string>
#include <vector>

#include "app/text_table.h"
#include "artnet/art_poll.h"

namespace lumivane::artnet {

std::vector<std::string> NodeDetailsLines(const ArtPollReply& reply, const TextTable& texts);

// The lines joined by newlines, as the window copies them to the clipboard.
std::string NodeDetailsText(const std::vector<std::string>& lines);

}  // namespace lumivane::artnet
