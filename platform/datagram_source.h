// Where received datagrams wait for the user-interface thread: the UDP endpoint's queue, or a test's.
#pragma once

#include "platform/datagram_sender.h"

namespace platform {

class DatagramSource {
 public:
  virtual ~DatagramSource() = default;
  // The oldest waiting datagram; false, with out untouched, when none waits.
  virtual bool TakeDatagram(Datagram& out) = 0;
  virtual bool HasDatagram() const = 0;
};

}  // namespace platform
