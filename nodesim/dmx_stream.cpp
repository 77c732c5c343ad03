/*
 * Paces ArtDmx frames for several universes against times the caller passes in. One running index
 * drives it all: its remainder picks the universe, its value gives the due time, and the
 * universe's place in the range gives the sender. A runner waits for NextDue, calls Next and
 * repeats until Done.
 */
#include "nodesim/dmx_stream.h"

#include <algorithm>

namespace nodesim {

namespace {
constexpr std::uint64_t kNanosecondsPerSecond = 1'000'000'000;
}  // namespace

DmxStream::DmxStream(const DmxStreamPlan& plan, Clock::time_point start) : plan_(plan), start_(start) {
  // Both serve as divisors later, so 0 is raised to 1.
  plan_.senders = std::max(1u, plan_.senders);
  plan_.rate_hz = std::max(1u, plan_.rate_hz);
  for (unsigned universe = plan_.first_universe; universe <= plan_.last_universe; ++universe) {
    sources_.emplace_back(static_cast<std::uint16_t>(universe), plan_.pattern, plan_.slots);
  }
}

std::size_t DmxStream::SenderOf(std::size_t index) const {
  const std::size_t senders = std::min<std::size_t>(plan_.senders, sources_.size());
  // Rounded up, so later senders may get fewer or none: 5 universes over 4 senders go 2, 2, 1, 0.
  const std::size_t per_sender = (sources_.size() + senders - 1) / senders;
  return index / per_sender;
}

std::pair<std::uint16_t, std::uint16_t> DmxStream::UniversesOf(std::size_t sender) const {
  std::size_t first = sources_.size();
  std::size_t last = 0;
  for (std::size_t i = 0; i < sources_.size(); ++i) {
    if (SenderOf(i) != sender) continue;
    first = std::min(first, i);
    last = std::max(last, i);
  }
  if (first == sources_.size()) return {1, 0};  // none: the range is empty
  return {sources_[first].PortAddress(), sources_[last].PortAddress()};
}

bool DmxStream::Done() const { return plan_.frames != 0 && index_ >= plan_.frames * sources_.size(); }

DmxStream::Clock::time_point DmxStream::DueOf(std::uint64_t index) const {
  // From the start each time, so that rounding never adds up to a drift.
  const std::uint64_t per_second = static_cast<std::uint64_t>(plan_.rate_hz) * sources_.size();
  // Seconds and remainder are scaled apart to keep the products small. At 100 frames a second,
  // index 250 is due after 2 s + 500 ms.
  return start_ + std::chrono::nanoseconds(index / per_second * kNanosecondsPerSecond +
                                           index % per_second * kNanosecondsPerSecond / per_second);
}

DmxStream::Clock::time_point DmxStream::NextDue() const { return DueOf(index_); }

DmxStream::Frame DmxStream::Next(Clock::time_point now) {
  const auto period = std::chrono::nanoseconds(kNanosecondsPerSecond / plan_.rate_hz);
  if (now - DueOf(index_) > period) {
    // Resume with the first frame due from now on.
    const std::uint64_t per_second = static_cast<std::uint64_t>(plan_.rate_hz) * sources_.size();
    const auto elapsed = std::chrono::duration_cast<std::chrono::nanoseconds>(now - start_).count();
    // Rounds down: 1.234 s at 100 frames a second gives index 123.
    std::uint64_t resume =
        static_cast<std::uint64_t>(elapsed) / kNanosecondsPerSecond * per_second +
        static_cast<std::uint64_t>(elapsed) % kNanosecondsPerSecond * per_second / kNanosecondsPerSecond;
    // Leaves the last frame to be sent, after which Done is true.
    if (plan_.frames != 0) resume = std::min(resume, plan_.frames * sources_.size() - 1);
    if (resume > index_) {
      // Skipped frames never reach their DmxSource, so its sequence numbers run on without a gap.
      skipped_ += resume - index_;
      index_ = resume;
    }
  }
  const std::size_t universe = index_ % sources_.size();
  DmxSource& source = sources_[universe];
  packet_ = source.NextPacket();
  ++index_;
  ++built_;
  return {SenderOf(universe), std::span<const std::uint8_t>(packet_).first(source.Size())};
}

}  // namespace nodesim
