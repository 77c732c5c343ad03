// Any bytes as the English language files of both windows, applied by a click on the language label as
// a user would. The errors a file may raise (a colour that is not an integer, a caption for a component
// without one) end the pass in a message box; anything else is a fault: an exception past the guard, a
// caption that is not valid UTF-8, or a pass that leaves the fader labels unset. The reader that keeps
// the file in memory must read what the file reader reads.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "headless/script_line.h"
#include "tests/support/test_program.h"
#include "vcl/inifiles.h"

namespace {

void CheckCaptions(const vcl::TForm& window) {
  if (!lumivane::headless::IsValidUtf8(window.Caption())) std::abort();
  for (const vcl::TControl* c : window.AllControls()) {
    if (!lumivane::headless::IsValidUtf8(c->Caption())) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  lumivane::testing::TestProgramOptions options;
  options.files = {
      {"config.cfg", "[Form1]\r\nLanguage=CHS\r\n"}, {"lang_en.ini", text}, {"lang_en_2.ini", text}};
  lumivane::testing::TestProgram program(options);

  const vcl::TIniFile on_disk(program.ExeDir().Path() / "lang_en.ini");
  const vcl::TMemIniFile in_memory(program.ExeDir().Path() / "lang_en.ini");
  for (const char* key : {"Caption", "FontName", "BackgroundColor", "FontSize"}) {
    if (in_memory.ReadString("General", key, "-") != on_disk.ReadString("General", key, "-")) std::abort();
    if (in_memory.ReadInteger("General", key, -7) != on_disk.ReadInteger("General", key, -7)) std::abort();
  }

  lumivane::TForm1& main_window = program.Form1();
  main_window.Label_korvelan->UserClick();  // to English: both windows read the fuzzed files
  if (main_window.Settings.LanguageCode != "ENU") std::abort();
  CheckCaptions(main_window);
  CheckCaptions(program.Form2());
  // Whatever the file named them, the channel labels show the channels after the pass.
  if (main_window.Label_C[0]->Caption() != "1" || program.Form2().Label_C[0]->Caption() != "1") std::abort();
  program.TakeErrors();
  program.Endpoint().Take();
  return 0;
}
