// lumivane-cli: parses its arguments, runs one command on the network and exits (0 done, 1 failed with
// one line on standard error, 2 usage).
#include <iostream>
#include <string_view>
#include <vector>

#include "cli/arguments.h"

int main(int argc, char** argv) {
  std::vector<std::string_view> args(argv + 1, argv + argc);
  const lumivane::cli::ParsedArguments parsed = lumivane::cli::ParseArguments(args);
  if (!parsed.arguments) {
    std::cerr << "lumivane-cli: " << parsed.error << "\n(lumivane-cli --help lists the commands)\n";
    return 2;
  }
  if (parsed.arguments->command == lumivane::cli::CommandKind::Help) {
    std::cout << lumivane::cli::UsageText();
    return 0;
  }
  std::cerr << "lumivane-cli: this command is not built yet\n";
  return 1;
}
