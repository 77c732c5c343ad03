#include "app/datagram_delivery.h"

#include <string>

#include "app/program.h"
#include "platform/dotted_quad.h"

namespace lumivane {

void DatagramDelivery::Arrived() {
  if (posted_.exchange(true)) return;
  Post();
}

void DatagramDelivery::Post() {
  // A queue too full to take it: the next datagram to arrive tries again.
  if (!queue_.PostOnce(kDatagramSlot, [this] { DeliverWaiting(); })) posted_ = false;
}

void DatagramDelivery::DeliverWaiting() {
  // Cleared before the first take: a datagram queued after the last take below posts a new delivery.
  posted_ = false;
  if (source_ == nullptr) return;
  for (std::size_t n = 0; n < kMaxPerMessage; ++n) {
    if (!source_->TakeDatagram(datagram_)) return;
    ++delivered_;
    const std::string from = platform::DottedQuad(datagram_.from_address);
    try {
      receiver_(std::span<const std::uint8_t>(datagram_.bytes).first(datagram_.size), from);
    } catch (...) {
      // The rest still arrive, with no new datagram needed to start them.
      if (source_->HasDatagram()) Arrived();
      throw;
    }
    // Whatever else waits runs before the next datagram.
    if (queue_.HasWaitingBesides(kDatagramSlot)) break;
  }
  if (source_->HasDatagram()) Arrived();
}

}  // namespace lumivane
