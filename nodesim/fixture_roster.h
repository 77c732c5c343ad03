// The RDM fixtures a command line asks for, node by node: their UIDs, labels, personalities, start
// addresses and faults.
#pragma once

#include <string>
#include <vector>

#include "nodesim/options.h"
#include "nodesim/rdm_fixture.h"

namespace nodesim {

struct FixtureRoster {
  std::vector<std::vector<RdmFixture>> per_node;  // node k at index k - 1
  std::string error;                              // empty when the fixtures can be set up
};

// Fixture j (from 1) of node k gets the UID 4C56:kkkkjjjj, the label "Fixture N" with N counted over
// all nodes, and start address 1 + (j - 1) * footprint while that fits in 512 slots.
FixtureRoster BuildFixtureRoster(const Options& options);

}  // namespace nodesim
