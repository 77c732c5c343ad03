// Any text as a headless script, run line by line on the real windows over the fake endpoint and the
// virtual clock. The interpreter's own wait blocks on the message queue in real time, so this harness
// runs "wait MS" itself: ticks on the virtual clock, at most one second of them per line so that an
// input cannot stall the fuzzer. The dialogs answer from the program's recording front end, which has
// no answers queued: every open or save is cancelled and no file outside the temporary folders is
// touched, whatever paths the script queues.
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "headless/headless_front_end.h"
#include "headless/script_interpreter.h"
#include "headless/script_line.h"
#include "tests/support/test_program.h"

namespace {

constexpr int kMaxWaitMsPerLine = 1000;
constexpr int kTickPeriodMs = 40;

bool RunWaitHere(lumivane::testing::TestProgram& program, std::string_view text) {
  const lumivane::headless::ScriptLine line(text);
  if (line.IsBlank() || line.Command() != "wait") return false;
  const auto ms =
      line.ArgumentCount() == 1 ? lumivane::headless::ParseInteger(line.Argument(0)) : std::nullopt;
  if (!ms || *ms < 0) return false;  // the interpreter reports the fault
  for (int waited = 0; waited < std::min(*ms, kMaxWaitMsPerLine); waited += kTickPeriodMs) {
    program.Clock().Advance(std::chrono::milliseconds(kTickPeriodMs));
    program.Tick();
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  lumivane::testing::TestProgram program;
  std::ostringstream out;
  std::ostringstream errors;
  lumivane::headless::HeadlessFrontEnd unused_answers(errors);
  lumivane::headless::ScriptInterpreter interpreter(program.Application(), program.Clock(), unused_answers,
                                                    {&program.Form1(), &program.Form2()}, out, errors);
  std::istringstream script(std::string(reinterpret_cast<const char*>(data), size));
  for (std::string line; std::getline(script, line);) {
    if (RunWaitHere(program, line)) continue;
    if (!interpreter.RunLine(line)) break;
  }
  program.Endpoint().Take();
  return 0;
}
