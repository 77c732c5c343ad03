// Any bytes as the ArtRdm replies to one GET (ACK, ACK_TIMER, NACK and ACK_OVERFLOW parts among them):
// the first byte of each datagram after the header says whether to address it to the request in flight
// (transaction, UIDs and checksum made right), so the assembly of overflowing answers is reached. The
// call is answered exactly once, within its tries, and never with more than the layer allows.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <vector>

#include "fuzz/datagram_split.h"
#include "platform/clock.h"
#include "rdm/rdm_requester.h"

namespace {

class LastSent : public platform::DatagramSender {
 public:
  void SendTo(const std::string&, std::uint16_t, std::span<const std::uint8_t> bytes) override {
    last.assign(bytes.begin(), bytes.end());
    ++count;
  }
  std::vector<std::uint8_t> last;
  int count = 0;
};

constexpr std::uint64_t kUid = 0x7A7000000001;

// The datagram as a reply to what was sent last: its transaction, from the device to the controller,
// its message length and checksum made to agree.
std::vector<std::uint8_t> Addressed(std::span<const std::uint8_t> datagram,
                                    const std::vector<std::uint8_t>& sent) {
  std::vector<std::uint8_t> p(datagram.begin(), datagram.end());
  if (p.size() < 47 || sent.size() < 39) return p;
  const std::size_t pdl = std::min<std::size_t>(p[46], p.size() - 47);
  p.resize(47 + pdl);
  p[46] = static_cast<std::uint8_t>(pdl);
  p[25] = static_cast<std::uint8_t>(24 + pdl);
  for (int k = 0; k < 6; ++k) {
    p[26 + k] = sent[32 + k];
    p[32 + k] = static_cast<std::uint8_t>(kUid >> (8 * (5 - k)));
  }
  p[38] = sent[38];
  unsigned sum = 0xCC;
  for (std::size_t i = 24; i < p.size(); ++i) sum += p[i];
  p.push_back(static_cast<std::uint8_t>(sum >> 8));
  p.push_back(static_cast<std::uint8_t>(sum));
  return p;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace rdm = lumivane::rdm;
  platform::VirtualClock clock;
  LastSent sender;
  rdm::RdmRequester requester(sender, clock, {std::chrono::milliseconds(100), 1});
  int answers = 0;
  std::optional<rdm::RdmAnswer> answer;
  rdm::RdmCall call;
  call.uid = kUid;
  call.route = {0x0A000007, 1};
  call.pid = 0x0050;
  requester.Submit(call, [&](const rdm::RdmAnswer& a) {
    ++answers;
    answer = a;
  });
  for (const auto datagram : lumivane::fuzz::SplitIntoDatagrams({data, size})) {
    const bool address_it = datagram.size() > 12 && (datagram[12] & 1) != 0;
    if (address_it) {
      requester.Receive(Addressed(datagram, sender.last));
    } else {
      requester.Receive(datagram);
    }
    if (datagram.size() > 13 && datagram[13] == 0xFF) clock.Advance(std::chrono::milliseconds(150));
    requester.Step();
  }
  // Whatever came, time alone ends the call.
  for (int i = 0; i < 100000 && !requester.Idle(); ++i) {
    clock.Advance(std::chrono::milliseconds(100));
    requester.Step();
  }
  if (!requester.Idle() || answers != 1) std::abort();
  if (answer->outcome == rdm::RdmOutcome::Ack && answer->data.size() > 65535) std::abort();
  if (answer->outcome != rdm::RdmOutcome::Ack && answer->failure.empty()) std::abort();
  return 0;
}
