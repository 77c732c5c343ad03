// lumivane-headless [--service] [--serial-port PATH]... [SCRIPT]: the tool's two windows on the real
// endpoint, timer and clock, driven by a script of user actions (from SCRIPT, or standard input without it).
// The log's lines and the dumps go to standard output, errors to standard error.
#include <exception>
#include <fstream>
#include <functional>
#include <iostream>
#include <optional>
#include <span>
#include <vector>

#include "app/command_line.h"
#include "app/runtime.h"
#include "headless/headless_front_end.h"
#include "headless/script_interpreter.h"
#include "platform/clock.h"

int main(int argc, char** argv) {
  using lumivane::headless::HeadlessFrontEnd;
  using lumivane::headless::ScriptInterpreter;
  const lumivane::ParsedCommandLine command_line = lumivane::ParseCommandLine(
      std::span<const char* const>(argv + 1, static_cast<std::size_t>(argc > 0 ? argc - 1 : 0)));
  if (command_line.error || command_line.arguments.size() > 1) {
    if (command_line.error) std::cerr << "lumivane-headless: " << *command_line.error << std::endl;
    std::cerr << "usage: lumivane-headless " << lumivane::kOptionsUsage << " [SCRIPT]" << std::endl;
    return 2;
  }
  const bool from_file = !command_line.arguments.empty();
  std::ifstream file;
  if (from_file) {
    file.open(command_line.arguments.front());
    if (!file) {
      std::cerr << "error: cannot open the script " << command_line.arguments.front() << std::endl;
      return 2;
    }
  }
  std::istream& script = from_file ? static_cast<std::istream&>(file) : std::cin;

  HeadlessFrontEnd front_end(std::cerr);
  std::optional<lumivane::Runtime> runtime;
  try {
    runtime.emplace(front_end, std::function<void()>{}, lumivane::Runtime::ExecutableDir(),
                    command_line.options);
  } catch (const std::exception& fault) {
    // Without its endpoint the program cannot start at all.
    std::cerr << "error: " << fault.what() << std::endl;
    return 1;
  }
  platform::SteadyClock clock;
  vcl::TApplication& application = runtime->Application();
  ScriptInterpreter interpreter(
      application, clock, front_end,
      std::vector<vcl::TForm*>(application.Forms().begin(), application.Forms().end()), std::cout, std::cerr);
  interpreter.PrintNewLogLines();
  interpreter.RunScript(script);
  return 0;
}
