// One DMX output of a simulated node: the last levels and sequence number it took, and when a line
// about them is worth printing, so that 25 frames a second for minutes stay readable.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "nodesim/artnet_layout.h"

namespace nodesim {

struct DmxReportPolicy {
  bool every_frame = false;
  // While levels keep changing, at most one line per this many frames.
  unsigned change_gap_frames = 10;
  // While nothing changes, one line per this many frames shows that frames still arrive.
  unsigned summary_frames = 250;
};

class DmxPort {
 public:
  using Levels = std::array<std::uint8_t, artnet::dmx::kMaxSlots>;

  explicit DmxPort(DmxReportPolicy policy) : policy_(policy) {}

  // Keeps the frame: slots past its end read 0. Returns true when this frame deserves a line: the
  // first frame, a change of levels (no sooner than change_gap_frames after the last line; a change
  // seen meanwhile is reported when that gap is over), every summary_frames, or every frame when asked.
  bool Take(std::uint8_t sequence, std::span<const std::uint8_t> slots);

  const Levels& LastLevels() const { return levels_; }
  std::uint8_t LastSequence() const { return sequence_; }
  std::size_t LastSlotCount() const { return slot_count_; }
  std::uint64_t FrameCount() const { return frames_; }
  bool HasData() const { return frames_ > 0; }

  // "seq 12, 512 slots, frame 250, 3 non-zero: ch1=255 ch2=128 ch512=1"
  std::string Summary() const;

 private:
  DmxReportPolicy policy_;
  Levels levels_{};
  std::uint8_t sequence_ = 0;
  std::size_t slot_count_ = 0;
  std::uint64_t frames_ = 0;
  unsigned frames_since_line_ = 0;
  bool change_pending_ = false;
};

}  // namespace nodesim
