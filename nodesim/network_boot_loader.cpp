// The node's side of the upgrade over Art-Net. The tool expects no answer; the node prints what it took.
#include <algorithm>

#include "nodesim/byte_io.h"
#include "nodesim/sim_node.h"

namespace nodesim {

namespace {

// Returns a view into the datagram, cut to the smaller of the declared length and what arrived. In
// a datagram of 530 bytes that declares 600, the payload is 530 - 18 = 512 bytes.
std::span<const std::uint8_t> Payload(const Received& datagram) {
  if (datagram.bytes.size() <= iap::kPayload) return {};
  const std::size_t declared = GetU16Be(datagram.bytes, iap::kLength);
  return datagram.bytes.subspan(iap::kPayload, std::min(declared, datagram.bytes.size() - iap::kPayload));
}

// Sizes are compared first so that std::equal cannot read past the marker.
bool IsMarker(std::span<const std::uint8_t> payload) {
  return payload.size() == kBootLoaderMarker.size() &&
         std::equal(payload.begin(), payload.end(), kBootLoaderMarker.begin());
}

}  // namespace

void SimNode::OnIapStart(const Received& datagram, Reaction& reaction) {
  if (!IsMarker(Payload(datagram))) {
    reaction.lines.push_back(
        {LineKind::kPacket, PacketLine("OpIapStart", datagram) + ": not the boot loader's marker; ignored"});
    return;
  }
  // The burst repeats the marker; only the first one restarts the node.
  if (boot_loader_.active && !boot_loader_.receiver.HasHeader()) return;
  // Reached when the node was idle or had already taken a header. In the second case the marker
  // abandons the image in progress and starts over.
  boot_loader_.active = true;
  boot_loader_.receiver.Reset();
  reaction.lines.push_back({LineKind::kChange, "node " + std::to_string(number_) + ": boot loader started"});
}

// Expects the header first, then full blocks in sequence, until the receiver reports a result.
void SimNode::OnIapData(const Received& datagram, Reaction& reaction) {
  const std::string who = "node " + std::to_string(number_) + ": ";
  if (!boot_loader_.active) {
    reaction.lines.push_back(
        {LineKind::kDetail, PacketLine("OpIapData", datagram) + ": not in the boot loader; ignored"});
    return;
  }
  const std::span<const std::uint8_t> payload = Payload(datagram);
  const std::uint8_t sequence = GetU8(datagram.bytes, iap::kSequence);
  ImageReceiver& receiver = boot_loader_.receiver;
  if (!receiver.HasHeader()) {
    if (payload.size() != image_header::kSize) {
      reaction.lines.push_back({LineKind::kDetail, who + "a block without a header; ignored"});
      return;
    }
    reaction.lines.push_back({LineKind::kChange, who + receiver.TakeHeader(payload)});
    // The header may carry any Sequence; it sets the base for the blocks. The cast wraps the
    // count, so 0 follows 255.
    boot_loader_.next_sequence = static_cast<std::uint8_t>(sequence + 1);
    return;
  }
  // Only the exact next number passes, so a repeated or reordered block drops the image just as a
  // lost one does. The last block must be full size too.
  if (sequence != boot_loader_.next_sequence || payload.size() != iap::kBlockSize) {
    const std::string why = payload.size() != iap::kBlockSize
                                ? "a block of " + std::to_string(payload.size()) + " bytes"
                                : "Sequence " + std::to_string(sequence) + " where " +
                                      std::to_string(boot_loader_.next_sequence) + " was due";
    // The block counts are read for the message before the receiver is reset.
    reaction.lines.push_back(
        {LineKind::kChange, who + "missing block " + std::to_string(receiver.BlocksTaken() + 1) + " of " +
                                std::to_string(receiver.BlocksExpected()) + " (" + why + "); image dropped"});
    // The boot loader stays active, so later data still gets past the check at the top.
    receiver.Reset();
    return;
  }
  boot_loader_.next_sequence = static_cast<std::uint8_t>(sequence + 1);
  // A result ends the transfer and the node leaves the boot loader; until then accepted blocks
  // print nothing.
  if (const auto result = receiver.TakeBlock(payload)) {
    reaction.lines.push_back({LineKind::kChange, who + *result});
    boot_loader_.active = false;
  }
}

}  // namespace nodesim
