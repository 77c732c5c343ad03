// The "VIEW" page: the levels received for one universe, shown in the grid through DmxOutBuffer, and
// the recording of every received frame to "korvelan.dmx".
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "platform/record_file.h"

namespace lumivane {

struct MonitorState {
  std::unique_ptr<platform::RecordFile> RecordingFile;  // none while not recording
  // The watched universe packets are compared against while Edit_viewuni holds text that is no number.
  std::int32_t LastWatchedUniverse = 0;
  std::uint64_t FramesRecorded = 0;  // in the recording that runs, or ran last
  // A write failed: the file ends on its last whole record and takes nothing more until the user stops.
  bool RecordingFailed = false;
};

// The 15-bit Port-Address of a received ArtDmx: the top bit of the Net byte is ignored.
std::uint16_t ReceivedPortAddress(std::span<const std::uint8_t> datagram);

// The levels of a received ArtDmx into out (512 of them): as many as its Length field gives and its
// bytes hold, at most 512, and 0 for every slot past them. Returns how many came from the packet.
std::size_t CopyReceivedLevels(std::span<const std::uint8_t> datagram, std::span<std::uint8_t> out);

}  // namespace lumivane
