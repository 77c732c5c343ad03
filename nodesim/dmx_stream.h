// ArtDmx streams the simulated nodes send of their own, for a controller's monitor: a range of
// universes shared out over one or more nodes, each universe at the frame rate, the frames of one
// period paced evenly over it instead of leaving in one burst. No sockets, no clock of its own: the
// runner asks what is due and sends it.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "nodesim/dmx_source.h"

namespace nodesim {

struct DmxStreamPlan {
  std::uint16_t first_universe = 0;
  std::uint16_t last_universe = 0;
  unsigned rate_hz = 25;  // frames per second of every universe
  unsigned senders = 1;   // nodes that share the universes, in consecutive blocks
  std::size_t slots = artnet::dmx::kMaxSlots;
  DmxPattern pattern = DmxPattern::kMoving;
  std::uint64_t frames = 0;  // per universe; 0: until stopped
};

class DmxStream {
 public:
  using Clock = std::chrono::steady_clock;

  DmxStream(const DmxStreamPlan& plan, Clock::time_point start);

  std::size_t UniverseCount() const { return sources_.size(); }
  // Which of the senders (0-based) sends universe first_universe + index.
  std::size_t SenderOf(std::size_t index) const;
  // The universes of one sender, first and last.
  std::pair<std::uint16_t, std::uint16_t> UniversesOf(std::size_t sender) const;

  bool Done() const;
  Clock::time_point NextDue() const;

  struct Frame {
    std::size_t sender;
    std::span<const std::uint8_t> bytes;  // valid until the next call
  };
  // The frame due next, built, and the schedule moved on. When `now` is more than a frame period past
  // that frame's time (the runner stalled), the frames missed are skipped, not sent in a burst.
  Frame Next(Clock::time_point now);

  std::uint64_t FramesBuilt() const { return built_; }
  std::uint64_t FramesSkipped() const { return skipped_; }

 private:
  Clock::time_point DueOf(std::uint64_t index) const;

  DmxStreamPlan plan_;
  Clock::time_point start_;
  std::vector<DmxSource> sources_;
  std::uint64_t index_ = 0;  // frames scheduled so far, across all universes
  std::uint64_t built_ = 0;
  std::uint64_t skipped_ = 0;
  DmxPacket packet_{};
};

}  // namespace nodesim
