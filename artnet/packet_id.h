// Recognising a datagram by its first eight bytes and its OpCode, and writing the header every packet
// starts with.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "artnet/artnet_protocol.h"

namespace lumivane {

// Art-Net, the "MadrixN" ID, or anything else (including a buffer shorter than eight bytes).
artnet::PacketId ClassifyPacketId(std::span<const std::uint8_t> buffer);

// The OpCode of an Art-Net datagram; none for any other datagram. Nothing else of it is examined, the
// protocol version included.
std::optional<artnet::OpCode> ArtNetOpCode(std::span<const std::uint8_t> datagram);

// Clears all of `packet` and writes the ID, `opcode` (low byte first) and protocol version 14 at its
// start. `packet` is at least the 12 header bytes.
void PackArtNetHeader(artnet::OpCode opcode, std::span<std::uint8_t> packet);

}  // namespace lumivane
