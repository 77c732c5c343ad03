/*
 * Turns the parsed options into RDM fixtures grouped by node, or into an error text when a node,
 * fixture or total is out of range. The number of fixtures per node is settled first, then the
 * total is checked, then the faults are laid out by overall fixture number. Fixtures are built
 * only after those checks, so a roster with an error has no nodes in it. MakeFixture derives one
 * fixture's settings from its node, its place there and its overall number; the builder may then
 * replace the UID before the settings move into the RdmFixture.
 */
#include "nodesim/fixture_roster.h"

#include <string_view>

#include "nodesim/rdm_layout.h"

namespace nodesim {
namespace {

constexpr std::uint64_t kManufacturerId = 0x4C56;  // "LV"
constexpr unsigned kMaxFixtures = 600;
constexpr std::uint16_t kModelId = 0x0100;
constexpr std::uint16_t kCategoryFixedFixture = 0x0101;
constexpr std::uint32_t kSoftwareVersion = 0x01000023;
constexpr std::string_view kSoftwareLabel = "LUMIVANE sim 1.0.35";
// E1.20's sensor types, units and prefixes, and the status message IDs the fixtures report.
constexpr std::uint8_t kSensorTypeTemperature = 0x00;
constexpr std::uint8_t kSensorTypeVoltage = 0x01;
constexpr std::uint8_t kUnitCentigrade = 0x01;
constexpr std::uint8_t kUnitVoltsAcRms = 0x04;
constexpr std::uint8_t kPrefixNone = 0x00;
constexpr std::uint16_t kStsOvertemp = 0x0021;    // "Sensor %d over temp at %d degrees C"
constexpr std::uint16_t kStsLampDoused = 0x0011;  // "Lamp Doused"

// Two sensors: a temperature that keeps its lowest, highest and recorded values, and a supply voltage
// that keeps none of them. The temperature differs from fixture to fixture.
std::vector<Sensor> MakeSensors(unsigned overall) {
  Sensor temperature;
  temperature.type = kSensorTypeTemperature;
  temperature.unit = kUnitCentigrade;
  temperature.prefix = kPrefixNone;
  temperature.range_min = -40;
  temperature.range_max = 150;
  temperature.normal_min = 10;
  temperature.normal_max = 80;
  temperature.recorded_support = rdm::kSensorRecordedValue | rdm::kSensorLowestHighest;
  temperature.description = "Lamp temperature";
  // Gives 40 to 49: fixture 7 reads 47 and fixture 10 is back at 40. It must be set before the
  // highest value, which is this reading plus 7.
  temperature.value = static_cast<std::int16_t>(40 + overall % 10);
  temperature.lowest = 18;
  temperature.highest = static_cast<std::int16_t>(temperature.value + 7);
  temperature.recorded = 39;
  Sensor voltage;
  voltage.type = kSensorTypeVoltage;
  voltage.unit = kUnitVoltsAcRms;
  voltage.prefix = kPrefixNone;
  voltage.range_min = 0;
  voltage.range_max = 300;
  voltage.normal_min = 200;
  voltage.normal_max = 250;
  voltage.description = "Supply voltage";
  voltage.value = 230;
  return {temperature, voltage};
}

// `index` counts from 1 within the node and `overall` from 1 across the nodes. At least one
// personality must be given, because the first one is read to place the fixture.
FixtureSettings MakeFixture(const Options& options, unsigned node, unsigned index, unsigned overall) {
  FixtureSettings settings;
  // Node 2, index 3 gives 4C56:00020003. The index has to stay below 65536, or it would run into
  // the node's bits.
  settings.uid = kManufacturerId << 32 | std::uint64_t{node} << 16 | index;
  settings.label = "Fixture " + std::to_string(overall);
  settings.manufacturer = "KORVELAN";
  settings.model = "LUMIVANE sim par";
  settings.model_id = kModelId;
  settings.category = kCategoryFixedFixture;
  settings.software_version = kSoftwareVersion;
  settings.software_label = std::string(kSoftwareLabel);
  settings.sensors = MakeSensors(overall);
  settings.device_hours = 1200 + overall;
  settings.lamp_hours = 300 + overall;
  // A warning about the temperature sensor (0) at 85 degrees, and an advisory that the lamp is off.
  settings.status_messages = {{0, rdm::kStatusWarning, kStsOvertemp, 0, 85},
                              {0, rdm::kStatusAdvisory, kStsLampDoused, 0, 0}};
  for (std::size_t p = 0; p < options.personalities.size(); ++p) {
    const std::uint16_t slots = options.personalities[p];
    settings.personalities.push_back({slots, std::to_string(slots) + " channel mode"});
  }
  // The first personality alone sets the spacing, so a longer one chosen later can overlap the
  // next fixture.
  const unsigned footprint = settings.personalities.front().slots;
  const unsigned start = 1 + (index - 1) * footprint;
  // The last slot is tested, not just the first. With 16 slots, fixture 32 takes 497 to 512;
  // fixture 33 would start at 513, so it and those after it on the node start at 1.
  settings.start_address =
      static_cast<std::uint16_t>(start + footprint - 1 <= rdm::kMaxStartAddress ? start : 1);
  return settings;
}

}  // namespace

FixtureRoster BuildFixtureRoster(const Options& options) {
  FixtureRoster roster;
  // The common count is the starting point; a node named more than once keeps the last count
  // given.
  std::vector<unsigned> counts(options.node_count, options.fixtures_per_node);
  for (const NodeFixtureCount& given : options.node_fixtures) {
    if (given.node > options.node_count) {
      roster.error = "--node-fixtures names node " + std::to_string(given.node) + " of " +
                     std::to_string(options.node_count);
      return roster;
    }
    counts[given.node - 1] = given.count;
  }
  unsigned total = 0;
  for (const unsigned count : counts) total += count;
  if (total > kMaxFixtures) {
    roster.error = std::to_string(total) + " fixtures asked for; at most " + std::to_string(kMaxFixtures);
    return roster;
  }
  // One entry per fixture over all nodes: with 3 fixtures on node 1 and 2 on node 2, fixture 4 is
  // the first on node 2.
  std::vector<FixtureFault> faults(total, FixtureFault::kNone);
  for (const FixtureFaultAssignment& assigned : options.fixture_faults) {
    if (assigned.fixture > total) {
      roster.error = "--fixture-fault names fixture " + std::to_string(assigned.fixture) + " of " +
                     std::to_string(total);
      return roster;
    }
    faults[assigned.fixture - 1] = assigned.fault;
  }
  std::uint64_t first_uid = 0;
  unsigned overall = 0;
  for (unsigned node = 1; node <= options.node_count; ++node) {
    std::vector<RdmFixture> fixtures;
    for (unsigned index = 1; index <= counts[node - 1]; ++index) {
      FixtureSettings settings = MakeFixture(options, node, index, overall + 1);
      const FixtureFault fault = faults[overall];
      // Saved before the fault is applied, so a duplicate fault on the very first fixture leaves
      // its UID as it was. Later duplicates take this UID but keep their own label and start
      // address.
      if (overall == 0) first_uid = settings.uid;
      if (fault == FixtureFault::kDuplicateUid) settings.uid = first_uid;
      fixtures.emplace_back(std::move(settings), fault, options.rdm_late_ms);
      ++overall;
    }
    // Nodes without fixtures add an empty list too, which keeps node k at index k - 1.
    roster.per_node.push_back(std::move(fixtures));
  }
  return roster;
}

}  // namespace nodesim
