#include "app/datagram_delivery.h"

#include <string>

#include "app/program.h"
#include "platform/dotted_quad.h"

namespace lumivane {

void DatagramDelivery::Arrived() {
  queue_.PostOnce(kDatagramSlot, [this] { DeliverOne(); });
}

void DatagramDelivery::DeliverOne() {
  platform::Datagram datagram;
  if (source_ == nullptr || !source_->TakeDatagram(datagram)) return;
  if (source_->HasDatagram()) Arrived();
  ++delivered_;
  const std::string from = platform::DottedQuad(datagram.from_address);
  receiver_(std::span<const std::uint8_t>(datagram.bytes).first(datagram.size), from);
}

}  // namespace lumivane
