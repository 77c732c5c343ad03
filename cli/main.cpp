// lumivane-cli: parses its arguments, opens the endpoint on port 6454 for the chosen interface, runs one
// command and exits (0 done, 1 failed with one line on standard error, 2 usage).
#include <iostream>
#include <string_view>
#include <variant>
#include <vector>

#include <unistd.h>

#include "app/port_sharing.h"
#include "app/text_table.h"
#include "artnet/artnet_protocol.h"
#include "cli/arguments.h"
#include "cli/commands.h"
#include "cli/network.h"
#include "platform/host_interfaces.h"
#include "platform/port_holders.h"
#include "platform/udp_endpoint.h"

int main(int argc, char** argv) {
  namespace cli = lumivane::cli;
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  const cli::ParsedArguments parsed = cli::ParseArguments(args);
  if (!parsed.arguments) {
    std::cerr << "lumivane-cli: " << parsed.error << "\n(lumivane-cli --help lists the commands)\n";
    return 2;
  }
  const cli::Arguments& arguments = *parsed.arguments;
  if (arguments.command == cli::CommandKind::Help) {
    std::cout << cli::UsageText();
    return 0;
  }
  platform::SystemInterfaceLister lister;
  const auto chosen = cli::ChooseInterface(arguments.interface_address,
                                           lister.List().value_or(std::vector<platform::InterfaceAddress>{}));
  if (const auto* error = std::get_if<std::string>(&chosen)) {
    std::cerr << "lumivane-cli: " << *error << "\n";
    return 1;
  }
  const cli::ChosenInterface interface = std::get<cli::ChosenInterface>(chosen);
  // Only a socket that takes what is sent to the chosen interface's address loses replies to this
  // command: one bound to every address, or to that one. Looked at before this command binds.
  const bool held = platform::PortHeldForAnyAddress(lumivane::artnet::kPort, {interface.address});
  cli::RealNetwork network(interface);
  std::vector<platform::PortHolder> holders;
  for (const platform::PortHolder& h :
       platform::FindPortHolders(lumivane::artnet::kPort, static_cast<int>(::getpid()))) {
    if (h.local_address == 0 || h.local_address == interface.address) holders.push_back(h);
  }
  if (held || !holders.empty()) {
    std::cerr << "lumivane-cli: warning: "
              << lumivane::PortHeldLogLine(holders, network.IsBound(), lumivane::TextTable{}) << "\n";
  }
  if (!network.IsBound()) {
    std::cerr << "lumivane-cli: cannot receive on UDP port 6454\n";
    return 1;
  }
  return cli::RunCommand(arguments, network.Get(), std::cout, std::cerr);
}
