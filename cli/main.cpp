// lumivane-cli: parses its arguments, opens the endpoint on port 6454 for the chosen interface, runs one
// command and exits (0 done, 1 failed with one line on standard error, 2 usage).
#include <iostream>
#include <string_view>
#include <variant>
#include <vector>

#include "cli/arguments.h"
#include "cli/commands.h"
#include "cli/network.h"
#include "platform/host_interfaces.h"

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
  cli::RealNetwork network(std::get<cli::ChosenInterface>(chosen));
  if (network.PortWasHeld()) {
    std::cerr << "lumivane-cli: warning: another program holds UDP port 6454; it misses the replies sent to "
                 "this computer while this command runs\n";
  }
  if (!network.IsBound()) {
    std::cerr << "lumivane-cli: cannot receive on UDP port 6454\n";
    return 1;
  }
  return cli::RunCommand(arguments, network.Get(), std::cout, std::cerr);
}
