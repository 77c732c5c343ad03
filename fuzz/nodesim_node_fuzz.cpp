// Any datagram to a simulated node with RDM fixtures on its first output, one of them misbehaving: what
// a controller sends reaches the node's packet handlers and the fixtures' message parser. An answer the
// node makes must stay within a datagram, and a fixture's start address within 1..512.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "nodesim/rdm_fixture.h"
#include "nodesim/sim_node.h"

namespace {

nodesim::SimNode MakeNode() {
  nodesim::NodeSettings settings;
  settings.ip = nodesim::Ipv4Address(192, 0, 2, 12);
  settings.mask = nodesim::Ipv4Address(255, 255, 255, 0);
  settings.gateway = nodesim::Ipv4Address(192, 0, 2, 1);
  settings.mac = {0x02, 0x4C, 0x56, 0x53, 0x00, 0x02};
  settings.long_name = "LUMIVANE sim 2";
  settings.short_name = settings.long_name;
  nodesim::SimNode node(2, settings, nodesim::Fault::kNone, {}, {}, 1);
  std::vector<nodesim::RdmFixture> fixtures;
  for (std::uint64_t j = 1; j <= 3; ++j) {
    nodesim::FixtureSettings fixture;
    fixture.uid = 0x4C5600020000 | j;
    fixture.label = "Fixture";
    fixture.personalities = {{12, "12 channel mode"}, {16, "16 channel mode"}};
    fixtures.emplace_back(fixture, j == 3 ? nodesim::FixtureFault::kNack : nodesim::FixtureFault::kNone, 100);
  }
  node.AttachFixtures(0, std::move(fixtures));
  return node;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  nodesim::SimNode node = MakeNode();
  const nodesim::Reaction reaction = node.Handle({{data, size}, nodesim::Ipv4Address(192, 0, 2, 1), true});
  for (const nodesim::Outgoing& sent : reaction.sends) {
    if (sent.bytes.size() > 1500) std::abort();
  }
  for (const nodesim::RdmFixture& fixture : node.Fixtures(0)) {
    const std::uint16_t address = fixture.Settings().start_address;
    if (address < 1 || address > 512) std::abort();
  }
  return 0;
}
