// lumivane-headless [--service] [--serial-port PATH]... [SCRIPT]: the tool's two windows on the real
// endpoint, timer and clock, driven by a script of user actions (from SCRIPT, or standard input without it).
// The log's lines and the dumps go to standard output; faults of the script ("line N: ...") and the
// program's message boxes ("error: ...") to standard error. The exit status is 1 when the script could
// not be read or any of its lines was at fault (the lines after a fault still run), 2 for a wrong
// command line, else 0.
#include <exception>
#include <functional>
#include <iostream>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/runtime.h"
#include "headless/headless_front_end.h"
#include "headless/script_file.h"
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
  std::istringstream file_script;
  if (from_file) {
    const std::string& path = command_line.arguments.front();
    std::string text;
    std::string reason;
    if (!lumivane::headless::ReadScriptFile(path, text, reason)) {
      std::cerr << "lumivane-headless: cannot read the script " << path << ": " << reason << std::endl;
      return 1;
    }
    file_script.str(std::move(text));
  }
  std::istream& script = from_file ? static_cast<std::istream&>(file_script) : std::cin;

  HeadlessFrontEnd front_end(std::cerr);
  std::optional<lumivane::Runtime> runtime;
  try {
    runtime.emplace(front_end, std::function<void()>{}, lumivane::Runtime::ExecutableDir(),
                    command_line.options);
  } catch (const std::exception& fault) {
    // Without its endpoint the program cannot start at all.
    std::cerr << "lumivane-headless: " << fault.what() << std::endl;
    return 1;
  }
  platform::SteadyClock clock;
  vcl::TApplication& application = runtime->Application();
  ScriptInterpreter interpreter(
      application, clock, front_end,
      std::vector<vcl::TForm*>(application.Forms().begin(), application.Forms().end()), std::cout, std::cerr);
  interpreter.PrintNewLogLines();
  interpreter.RunScript(script);
  return interpreter.ErrorCount() == 0 ? 0 : 1;
}
