// The ArtPollReply a simulated node sends: the full Art-Net 4 layout of 239 bytes.
#pragma once

#include <array>
#include <cstdint>

#include "nodesim/artnet_layout.h"
#include "nodesim/node_settings.h"

namespace nodesim {

using PollReplyPacket = std::array<std::uint8_t, artnet::poll_reply::kSize>;

// What the node reports besides its settings.
struct PollReplyStatus {
  std::array<bool, artnet::kPortCount> output_has_data{};  // the output has taken ArtDmx
  unsigned reply_count = 0;  // ArtPollReplies sent so far, this one included (shown in NodeReport)
};

PollReplyPacket BuildPollReply(const NodeSettings& settings, const PollReplyStatus& status);

}  // namespace nodesim
