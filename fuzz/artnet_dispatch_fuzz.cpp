// Datagrams from the network into the main window's receive event, with three nodes and three RDM
// devices already known (one node the sender, the second device the one the RDM page shows) and a tick
// after them, on the fake endpoint and the virtual clock. The input is datagrams in a row, as
// fuzz/datagram_split.h reads them.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "fuzz/datagram_split.h"
#include "tests/support/test_program.h"
#include "tests/unit/artnet_golden_packets.h"
#include "tests/unit/rdm_golden_packets.h"

namespace {

using lumivane::golden::ArtPollReply;
using lumivane::golden::PollReplyFields;

constexpr std::string_view kSenderIp = "192.168.1.20";

void MakeNodesKnown(lumivane::testing::TestProgram& program) {
  const std::array<std::array<std::uint8_t, 4>, 3> ips{{{192, 168, 1, 20}, {192, 168, 1, 21}, {10, 0, 0, 7}}};
  std::uint8_t mac_tail = 0x10;
  for (const auto& ip : ips) {
    PollReplyFields node;
    node.ip = ip;
    node.mac[5] = mac_tail++;
    program.Receive(ArtPollReply(node), std::to_string(ip[0]) + "." + std::to_string(ip[1]) + "." +
                                            std::to_string(ip[2]) + "." + std::to_string(ip[3]));
  }
}

// Devices 0D0A:00000123 .. 125 on universe 0, so that RDM responses find entries to fill.
void MakeDevicesKnown(lumivane::testing::TestProgram& program) {
  namespace golden = lumivane::golden;
  program.Receive(golden::TodData(0, 0, 0x00, golden::kThreeUids, golden::kThreeUidsCheck),
                  std::string(kSenderIp));
  program.Form1().ComboBox_UID->SetItemIndex(1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  lumivane::testing::TestProgram program;
  MakeNodesKnown(program);
  MakeDevicesKnown(program);
  for (const auto datagram : lumivane::fuzz::SplitIntoDatagrams({data, size})) {
    program.Receive(datagram, std::string(kSenderIp));
  }
  program.Tick();
  program.Endpoint().Take();
  return 0;
}
