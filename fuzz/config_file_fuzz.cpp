// Any text as config.cfg: the reads the program makes at start-up, then the two writes of its settings,
// each of which must read back as written whatever else the file held.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "tests/support/test_program.h"
#include "vcl/inifiles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const lumivane::testing::TempDir dir;
  dir.Write("config.cfg", std::string(reinterpret_cast<const char*>(data), size));
  const vcl::TIniFile ini(dir.Path() / "config.cfg");

  (void)ini.ReadInteger("General", "IP", 0);
  (void)ini.ReadString("Form1", "Language", "CHS");
  (void)ini.SectionExists("General");

  ini.WriteInteger("General", "IP", 3);
  ini.WriteString("Form1", "Language", "ENU");
  if (ini.ReadInteger("General", "IP", 0) != 3) std::abort();
  if (ini.ReadString("Form1", "Language", "CHS") != "ENU") std::abort();
  return 0;
}
