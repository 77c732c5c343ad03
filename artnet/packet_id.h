// Recognising a datagram by its first eight bytes.
#pragma once

#include <cstdint>
#include <span>

#include "artnet/artnet_protocol.h"

namespace lumivane {

// Art-Net, the "MadrixN" ID, or anything else (including a buffer shorter than eight bytes).
artnet::PacketId ClassifyPacketId(std::span<const std::uint8_t> buffer);

}  // namespace lumivane
