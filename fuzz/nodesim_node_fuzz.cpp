// Any datagrams to a simulated node with RDM fixtures on its first output, some of them misbehaving:
// what a controller sends reaches the node's packet handlers (ArtTodRequest and ArtTodControl included)
// and the fixtures' message parser, their sensors, status messages, the ACK_TIMER queue and ACK_OVERFLOW
// parts. The input is split into datagrams (fuzz/datagram_split.h), each arriving 100 ms after the one
// before, so queued answers fall due. An answer the node makes must stay within a datagram, an ArtRdm
// answer must be as long as its message says, and a fixture's start address must stay within 1..512.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "fuzz/datagram_split.h"
#include "nodesim/rdm_fixture.h"
#include "nodesim/sim_node.h"

namespace {

constexpr std::uint16_t kOpRdm = 0x8300;
constexpr std::size_t kArtRdmMessageAt = 24;

nodesim::SimNode MakeNode() {
  nodesim::NodeSettings settings;
  settings.ip = nodesim::Ipv4Address(192, 0, 2, 12);
  settings.mask = nodesim::Ipv4Address(255, 255, 255, 0);
  settings.gateway = nodesim::Ipv4Address(192, 0, 2, 1);
  settings.mac = {0x02, 0x4C, 0x56, 0x53, 0x00, 0x02};
  settings.long_name = "LUMIVANE sim 2";
  settings.short_name = settings.long_name;
  nodesim::SimNode node(2, settings, nodesim::Fault::kNone, {}, {}, 1);
  const nodesim::FixtureFault faults[] = {nodesim::FixtureFault::kNone, nodesim::FixtureFault::kNack,
                                          nodesim::FixtureFault::kAckTimerFirst,
                                          nodesim::FixtureFault::kAckOverflow};
  std::vector<nodesim::RdmFixture> fixtures;
  for (std::uint64_t j = 1; j <= 4; ++j) {
    nodesim::FixtureSettings fixture;
    fixture.uid = 0x4C5600020000 | j;
    fixture.label = "Fixture";
    fixture.software_label = "LUMIVANE sim 1.0.35";
    fixture.personalities = {{12, "12 channel mode"}, {16, "16 channel mode"}};
    nodesim::Sensor sensor;
    sensor.recorded_support = 0x03;
    sensor.description = "Lamp temperature";
    sensor.value = 41;
    fixture.sensors = {sensor, sensor};
    fixture.device_hours = 1200;
    fixture.lamp_hours = 300;
    fixture.status_messages = {{0, 0x03, 0x0021, 0, 85}, {0, 0x02, 0x0011, 0, 0}};
    fixtures.emplace_back(fixture, faults[j - 1], 100);
  }
  node.AttachFixtures(0, std::move(fixtures));
  node.SetOutputShort(1);
  return node;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  nodesim::SimNode node = MakeNode();
  std::uint64_t now_ms = 1000;
  for (const auto datagram : lumivane::fuzz::SplitIntoDatagrams({data, size})) {
    const nodesim::Reaction reaction =
        node.Handle({datagram, nodesim::Ipv4Address(192, 0, 2, 1), true, now_ms});
    now_ms += 100;
    for (const nodesim::Outgoing& sent : reaction.sends) {
      if (sent.bytes.size() > 1500) std::abort();
      const bool rdm = sent.bytes.size() > 9 && (sent.bytes[8] | sent.bytes[9] << 8) == kOpRdm;
      if (rdm && sent.bytes.size() != kArtRdmMessageAt + 1 + sent.bytes.at(kArtRdmMessageAt + 1))
        std::abort();
    }
  }
  for (const nodesim::RdmFixture& fixture : node.Fixtures(0)) {
    const std::uint16_t address = fixture.Settings().start_address;
    if (address < 1 || address > 512) std::abort();
  }
  return 0;
}
