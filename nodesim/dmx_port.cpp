/*
 * Stores the newest frame of a DMX output and decides whether it earns a printed line. Take
 * replaces levels, slot count and sequence, then applies the policy to the frames counted since
 * the last line; Summary describes what Take stored last.
 */
#include "nodesim/dmx_port.h"

#include <algorithm>

namespace nodesim {
namespace {

constexpr std::size_t kChannelsListed = 8;

}  // namespace

bool DmxPort::Take(std::uint8_t sequence, std::span<const std::uint8_t> slots) {
  Levels incoming{};
  const std::size_t count = std::min(slots.size(), incoming.size());
  std::copy_n(slots.begin(), count, incoming.begin());
  const bool first = frames_ == 0;
  // Compared before levels_ is overwritten; a new slot count alone is a change too.
  const bool changed = incoming != levels_ || count != slot_count_;
  levels_ = incoming;
  slot_count_ = count;
  sequence_ = sequence;
  ++frames_;
  ++frames_since_line_;

  bool line = false;
  if (policy_.every_frame || first) {
    line = true;
  } else {
    // Remembers a change seen within the gap. With a gap of 10, a line at frame 1 and a change at
    // frame 4, the next line comes at frame 11.
    change_pending_ = change_pending_ || changed;
    line = (change_pending_ && frames_since_line_ >= policy_.change_gap_frames) ||
           frames_since_line_ >= policy_.summary_frames;
  }
  if (line) {
    frames_since_line_ = 0;
    change_pending_ = false;
  }
  return line;
}

std::string DmxPort::Summary() const {
  std::string text = "seq " + std::to_string(sequence_) + ", " + std::to_string(slot_count_) +
                     " slots, frame " + std::to_string(frames_);
  const auto non_zero = static_cast<std::size_t>(
      std::count_if(levels_.begin(), levels_.end(), [](std::uint8_t level) { return level != 0; }));
  text += ", " + std::to_string(non_zero) + " non-zero";
  std::size_t listed = 0;
  for (std::size_t slot = 0; slot < levels_.size() && listed < kChannelsListed; ++slot) {
    if (levels_[slot] == 0) continue;
    text += (listed == 0 ? ": ch" : " ch") + std::to_string(slot + 1) + "=" + std::to_string(levels_[slot]);
    ++listed;
  }
  if (non_zero > listed) text += " ...";
  return text;
}

}  // namespace nodesim
