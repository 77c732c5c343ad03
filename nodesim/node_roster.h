// The nodes a command line asks for, checked: their settings, faults and the broadcast addresses the
// simulator must listen on.
#pragma once

#include <string>
#include <vector>

#include "nodesim/fault.h"
#include "nodesim/ipv4_address.h"
#include "nodesim/node_settings.h"
#include "nodesim/options.h"
#include "nodesim/rdm_fixture.h"

namespace nodesim {

struct Roster {
  std::vector<NodeSettings> nodes;  // node k at index k - 1
  std::vector<Fault> faults;        // index for index with nodes
  std::vector<Ipv4Address> broadcast_addresses;
  std::vector<std::vector<RdmFixture>> fixtures;  // on each node's fixture output, index for index
  std::string error;                              // empty when the nodes can be set up
};

Roster BuildRoster(const Options& options);

// The mask used when none is given: loopback is one /8, anything else a /24.
Ipv4Address DefaultNetmask(Ipv4Address first_ip);

}  // namespace nodesim
