// Any bytes as a received packet, read by every pure parser of the packets the windows and the command
// line read: a parser never reads past the datagram, and what it says it holds lies within it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "rdm/art_rdm.h"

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> datagram(data, size);
  CheckArtRdm(datagram);
  return 0;
}
