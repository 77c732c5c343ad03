// The simulated serial device on a pseudo-terminal: the tool opens the device end, whose path the ready
// line names; the simulator reads and answers on the other end.
#pragma once

#include <cstdio>

#include "nodesim/unique_fd.h"

namespace nodesim {

// Runs until a stop signal arrives on `stop_signals`. Returns the exit code.
int RunSerialDevice(UniqueFd stop_signals, std::FILE* out);

}  // namespace nodesim
