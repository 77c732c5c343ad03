// Any bytes as a language file, applied to both windows as the language pass does. The errors a file may
// raise (a colour that is not an integer, a caption for a component without one) are the class library's
// and end the pass; anything else escaping, or a caption that is not valid UTF-8, is a fault. The reader
// that keeps the file in memory must read what the file reader reads.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/localisation.h"
#include "headless/script_line.h"
#include "tests/support/test_program.h"
#include "vcl/inifiles.h"
#include "vcl/sysutils.h"

namespace {

void ApplyTo(vcl::TForm& window, const vcl::TMemIniFile& file, const lumivane::LanguageWindow& which,
             const lumivane::NameCheck& check) {
  try {
    lumivane::ApplyLanguageFile(window, file, which, check);
  } catch (const vcl::Exception&) {
  }
  if (!lumivane::headless::IsValidUtf8(window.Caption())) std::abort();
  for (const vcl::TControl* c : window.AllControls()) {
    if (!lumivane::headless::IsValidUtf8(c->Caption())) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  lumivane::testing::TestProgram program;
  program.ExeDir().Write("lang.ini", text);
  const vcl::TIniFile on_disk(program.ExeDir().Path() / "lang.ini");
  const vcl::TMemIniFile in_memory(program.ExeDir().Path() / "lang.ini");
  for (const char* key : {"Caption", "FontName", "BackgroundColor", "FontSize"}) {
    if (in_memory.ReadString("General", key, "-") != on_disk.ReadString("General", key, "-")) std::abort();
    if (in_memory.ReadInteger("General", key, -7) != on_disk.ReadInteger("General", key, -7)) std::abort();
  }

  lumivane::TForm1& main_window = program.Form1();
  ApplyTo(main_window, in_memory, lumivane::kMainWindowLanguage,
          {main_window.SpeedButtonSave, main_window.Message});
  ApplyTo(program.Form2(), in_memory, lumivane::kPatchWindowLanguage, {});
  program.Endpoint().Take();
  return 0;
}
