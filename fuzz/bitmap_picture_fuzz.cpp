// Any file as one of the pictures: loaded as the main window loads A.bmp, B.bmp and C.bmp. A file the
// loader refuses raises its open error; nothing else may happen.
#include <cstddef>
#include <cstdint>
#include <string>

#include "tests/support/test_program.h"
#include "vcl/graphics.h"
#include "vcl/sysutils.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const lumivane::testing::TempDir dir;
  dir.Write("A.bmp", std::string(reinterpret_cast<const char*>(data), size));
  vcl::TPicture picture;
  try {
    picture.LoadFromFile(dir.Path() / "A.bmp");
  } catch (const vcl::EFOpenError&) {
  }
  return 0;
}
