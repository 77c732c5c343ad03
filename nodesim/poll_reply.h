// The ArtPollReply a simulated node sends: the full Art-Net 4 layout of 239 bytes.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "nodesim/artnet_layout.h"
#include "nodesim/node_settings.h"

namespace nodesim {

using PollReplyPacket = std::array<std::uint8_t, artnet::poll_reply::kSize>;

// What the node reports besides its settings.
struct PollReplyStatus {
  std::array<bool, artnet::kPortCount> output_has_data{};  // the output has taken ArtDmx
  std::array<bool, artnet::kPortCount> output_short{};     // a short circuit found on the DMX line
  unsigned reply_count = 0;  // ArtPollReplies sent so far, this one included (shown in NodeReport)
  std::uint8_t indicators = artnet::poll_reply::kStatus1IndicatorNormal;  // Status1 bits 7-6
  bool rdm = false;  // RDM fixtures hang on the node's lines: RDM capable, and enabled on every output
  std::uint16_t report_code = artnet::poll_reply::kRcPowerOk;
  std::string report_text = "Power On Tests successful";
};

PollReplyPacket BuildPollReply(const NodeSettings& settings, const PollReplyStatus& status);

}  // namespace nodesim
