// lumivane-nodesim: simulated LUMIVANE converter nodes for trying the tool without hardware.
#include <signal.h>
#include <sys/signalfd.h>

#include <cstdio>
#include <iostream>
#include <string_view>
#include <vector>

#include "nodesim/node_roster.h"
#include "nodesim/options.h"
#include "nodesim/serial_pty.h"
#include "nodesim/simulator.h"
#include "nodesim/unique_fd.h"

// Returns 2 for options or a roster that cannot be used and 1 when the signal setup fails;
// otherwise the result of the chosen run becomes the exit status.
int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  const nodesim::ParsedOptions parsed = nodesim::ParseOptions(args);
  if (!parsed.error.empty()) {
    std::cerr << "lumivane-nodesim: " << parsed.error << "\n";
    return 2;
  }
  if (parsed.options.help) {
    std::cout << nodesim::HelpText();
    return 0;
  }
  // Built before the serial branch, so a roster error stops a serial run as well.
  const nodesim::Roster roster = nodesim::BuildRoster(parsed.options);
  if (!roster.error.empty()) {
    std::cerr << "lumivane-nodesim: " << roster.error << "\n";
    return 2;
  }

  // The stop signals are taken as data on a descriptor the loop polls, not by a handler.
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGINT);
  sigaddset(&stop, SIGTERM);
  // The signals must be blocked before the descriptor is made; left unblocked, their default
  // action would end the process instead of making the descriptor readable.
  if (sigprocmask(SIG_BLOCK, &stop, nullptr) != 0) {
    std::perror("lumivane-nodesim: sigprocmask");
    return 1;
  }
  nodesim::UniqueFd stop_signals(signalfd(-1, &stop, SFD_CLOEXEC | SFD_NONBLOCK));
  if (!stop_signals.Valid()) {
    std::perror("lumivane-nodesim: signalfd");
    return 1;
  }
  // The descriptor moves into whichever loop runs, so it has one owner.
  if (parsed.options.serial) return nodesim::RunSerialDevice(std::move(stop_signals), stdout);
  nodesim::Simulator simulator(parsed.options, roster, std::move(stop_signals), stdout);
  return simulator.Run();
}
