// Configuring the selected node: whether a request reads the node's settings or writes the page's.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

namespace lumivane {

enum class RequestMode { Read, Write };

// An ArtIpProgReply this long after the request is its answer; later ones come unasked.
inline constexpr std::chrono::milliseconds kIpProgReplyWindow{2000};

struct NodeConfigState {
  // When the last ArtIpProg left (the clock's time), and for a write the address it programmed (0 for a
  // read): a node that takes a new address answers from it.
  std::optional<std::chrono::nanoseconds> IpProgSentAt;
  std::uint32_t IpProgProgrammedIp = 0;
  // The one re-poll that answers the last request; the first reply within the window takes it.
  bool RepollOwed = false;
};

}  // namespace lumivane
