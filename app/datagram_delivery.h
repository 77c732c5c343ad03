// Received datagrams reach the program one per message of the user-interface thread: each delivery
// posts the next one behind whatever else is waiting, so a tick or a user action that falls due during
// a flood runs after at most one more datagram, however many are queued.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "platform/datagram_source.h"
#include "vcl/forms.h"

namespace lumivane {

class DatagramDelivery {
 public:
  using Receiver = std::function<void(std::span<const std::uint8_t> datagram, std::string_view from_ip)>;

  DatagramDelivery(vcl::MessageQueue& queue, Receiver receiver)
      : queue_(queue), receiver_(std::move(receiver)) {}

  // Where the datagrams wait. Set on the user-interface thread before it runs any message.
  void SetSource(platform::DatagramSource& source) { source_ = &source; }
  // From any thread, once a datagram was queued: a delivery waits in the queue (one at most).
  void Arrived();
  // Datagrams handed to the receiver so far.
  std::uint64_t Delivered() const { return delivered_; }

 private:
  void DeliverOne();

  vcl::MessageQueue& queue_;
  Receiver receiver_;
  platform::DatagramSource* source_ = nullptr;
  std::uint64_t delivered_ = 0;
};

}  // namespace lumivane
