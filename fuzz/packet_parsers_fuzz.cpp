// Any bytes as a received packet, read by every pure parser of the packets the windows and the command
// line read: a parser never reads past the datagram, and what it says it holds lies within it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "artnet/art_dmx.h"
#include "artnet/art_node_config.h"
#include "artnet/art_poll.h"
#include "artnet/bytes.h"
#include "rdm/art_rdm.h"
#include "rdm/art_tod.h"

namespace {

bool Within(std::span<const std::uint8_t> part, std::span<const std::uint8_t> whole) {
  return part.empty() ||
         (part.data() >= whole.data() && part.data() + part.size() <= whole.data() + whole.size());
}

void CheckArtRdm(std::span<const std::uint8_t> datagram) {
  const lumivane::rdm::ArtRdmReply r = lumivane::rdm::ParseArtRdm(datagram);
  if (r.length != datagram.size()) std::abort();
  if (!Within(r.data, datagram)) std::abort();
  if (r.data_held != (datagram.size() >= 47u + r.pdl)) std::abort();
  if (r.data_held && r.data.size() != r.pdl) std::abort();
  if (r.checksum_valid && (r.message_length < 24 || datagram.size() < 25u + r.message_length)) std::abort();
}

// Every field read where the layout puts it, 0 past the end of the datagram.
void CheckArtPollReply(std::span<const std::uint8_t> datagram) {
  namespace layout = lumivane::artnet::poll_reply;
  const lumivane::artnet::ArtPollReply r = lumivane::artnet::ParseArtPollReply(datagram);
  if (r.length != datagram.size()) std::abort();
  for (std::size_t k = 0; k < r.mac.size(); ++k) {
    if (r.mac[k] != lumivane::bytes::Get8(datagram, layout::kMac + k)) std::abort();
  }
  if (r.bind_index != lumivane::bytes::Get8(datagram, layout::kBindIndex)) std::abort();
  if (r.refresh_rate != lumivane::bytes::GetBe16(datagram, layout::kRefreshRate)) std::abort();
  if (lumivane::artnet::FieldText(r.long_name).size() > r.long_name.size()) std::abort();
}

void CheckArtIpProgReply(std::span<const std::uint8_t> datagram) {
  const lumivane::artnet::ArtIpProgReply r = lumivane::artnet::ParseArtIpProgReply(datagram);
  if (r.length != datagram.size()) std::abort();
  if (r.gateway != lumivane::bytes::GetBe32(datagram, 28)) std::abort();
}

void CheckArtDmx(std::span<const std::uint8_t> datagram) {
  const lumivane::artnet::ArtDmxFrame f = lumivane::artnet::ParseArtDmx(datagram);
  if (f.length != datagram.size() || !Within(f.levels, datagram)) std::abort();
  if (f.levels.size() > 512 || f.levels.size() > f.declared_length) std::abort();
  if (!f.levels.empty() && f.levels.data() != datagram.data() + 18) std::abort();
}

void CheckArtTodData(std::span<const std::uint8_t> datagram) {
  const lumivane::rdm::ArtTodData t = lumivane::rdm::ParseArtTodData(datagram);
  if (t.length != datagram.size()) std::abort();
  // The UIDs, a 4-byte check value and a 12-byte marker after the 28 bytes of the header.
  if (t.list_held && datagram.size() < 28u + 6u * t.uid_count + 16u) std::abort();
  if (t.trailer_matches && !t.list_held) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> datagram(data, size);
  CheckArtRdm(datagram);
  CheckArtPollReply(datagram);
  CheckArtIpProgReply(datagram);
  CheckArtDmx(datagram);
  CheckArtTodData(datagram);
  return 0;
}
