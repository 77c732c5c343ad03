// lumivane-headless [SCRIPT]: the tool's two windows on the real endpoint, timer and clock, driven by
// a script of user actions (from SCRIPT, or standard input without it). The log's lines and the dumps
// go to standard output, errors to standard error.
#include <exception>
#include <fstream>
#include <iostream>
#include <optional>
#include <vector>

#include "app/runtime.h"
#include "headless/headless_front_end.h"
#include "headless/script_interpreter.h"
#include "platform/clock.h"

int main(int argc, char** argv) {
  using lumivane::headless::HeadlessFrontEnd;
  using lumivane::headless::ScriptInterpreter;
  if (argc > 2) {
    std::cerr << "usage: lumivane-headless [SCRIPT]" << std::endl;
    return 2;
  }
  std::ifstream file;
  if (argc == 2) {
    file.open(argv[1]);
    if (!file) {
      std::cerr << "error: cannot open the script " << argv[1] << std::endl;
      return 2;
    }
  }
  std::istream& script = argc == 2 ? static_cast<std::istream&>(file) : std::cin;

  HeadlessFrontEnd front_end(std::cerr);
  std::optional<lumivane::Runtime> runtime;
  try {
    runtime.emplace(front_end);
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
