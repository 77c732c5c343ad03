// Received datagrams reach the program through messages of the user-interface thread. One message
// hands over the datagrams waiting, a few at a time, and gives way as soon as another message waits
// (a tick, a user's request): it posts the rest behind that one, so a tick or a user action that
// falls due during a flood runs after at most one more datagram, however many are queued.
#pragma once

#include <atomic>
#include <cstddef>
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

  // Datagrams one message hands over at most, when nothing else waits: the front end redraws and
  // reads input between batches of messages, and a batch must stay short under a flood.
  static constexpr std::size_t kMaxPerMessage = 16;

  DatagramDelivery(vcl::MessageQueue& queue, Receiver receiver)
      : queue_(queue), receiver_(std::move(receiver)) {}

  // Where the datagrams wait. Set on the user-interface thread before it runs any message.
  void SetSource(platform::DatagramSource& source) { source_ = &source; }
  // From any thread, once a datagram was queued: a delivery waits in the queue (one at most). Cheap
  // while one is already on its way, as it is for all but the first datagram of a flood.
  void Arrived();
  // Datagrams handed to the receiver so far.
  std::uint64_t Delivered() const { return delivered_; }

 private:
  void DeliverWaiting();
  void Post();

  vcl::MessageQueue& queue_;
  Receiver receiver_;
  platform::DatagramSource* source_ = nullptr;
  // A delivery is posted and has not started yet: datagrams that arrive meanwhile need no post of their
  // own.
  std::atomic<bool> posted_{false};
  platform::Datagram datagram_;  // the one being handed over; kept to spare a fresh one per datagram
  std::uint64_t delivered_ = 0;
};

}  // namespace lumivane
