// The commands of lumivane-cli, each run on a Network and writing its output and its one failure line.
#pragma once

#include <ostream>

#include "cli/arguments.h"
#include "cli/network.h"

namespace lumivane::cli {

// 0 done, 1 failed (one line on err), 2 a value the command cannot send.
int RunCommand(const Arguments& arguments, Network& network, std::ostream& out, std::ostream& err);

}  // namespace lumivane::cli
