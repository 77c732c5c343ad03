// The pictures: what a bitmap file must be to load, and where the three page pictures are found.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/test_program.h"
#include "vcl/graphics.h"
#include "vcl/sysutils.h"

namespace {

using lumivane::testing::TempDir;
using lumivane::testing::TestProgram;
using lumivane::testing::TestProgramOptions;
using lumivane::testing::TinyBitmap;

// The tiny bitmap with a 32-bit little-endian value written at a header offset (18: width, 22: height).
std::string WithField(std::size_t offset, std::uint32_t value) {
  std::string bytes = TinyBitmap();
  // The lowest byte goes first and the cast keeps only the low eight bits of each shift: 40000 is
  // 0x9C40, so offset 18 receives 40 9C 00 00.
  for (int i = 0; i < 4; ++i)
    bytes[offset + static_cast<std::size_t>(i)] = static_cast<char>(value >> (8 * i));
  return bytes;
}

TEST(Picture, TakesABitmapOfSaneSizeAndATopDownOneByItsMagnitude) {
  TempDir dir;
  dir.Write("plain.bmp", TinyBitmap());
  dir.Write("top-down.bmp", WithField(22, 0xFFFFFFFEu));  // height -2
  vcl::TPicture picture;
  picture.LoadFromFile(dir.Path() / "plain.bmp");
  EXPECT_EQ(picture.Width(), 2);
  EXPECT_EQ(picture.Height(), 2);
  picture.LoadFromFile(dir.Path() / "top-down.bmp");
  // A negative height only tells that the rows run from the top, so -2 must be reported as 2.
  EXPECT_EQ(picture.Height(), 2);
}

TEST(Picture, RefusesWhatIsNoSaneBitmapAndKeepsThePictureItHad) {
  TempDir dir;
  struct Case {
    const char* name;
    std::string bytes;  // empty: made below as a folder or a FIFO
  };
  // Read as signed, 0x80000000 is the lowest 32-bit value, and its magnitude does not fit in a
  // signed 32-bit integer. It is tried on both fields, beside zero, an oversized width, a wrong
  // signature and a header cut off at 20 bytes.
  const std::vector<Case> cases{
      {"height-int-min.bmp", WithField(22, 0x80000000u)},
      {"width-2-31.bmp", WithField(18, 0x80000000u)},
      {"width-0.bmp", WithField(18, 0)},
      {"height-0.bmp", WithField(22, 0)},
      {"width-40000.bmp", WithField(18, 40000)},
      {"not-a-bitmap.bmp", "PK" + TinyBitmap().substr(2)},
      {"short.bmp", TinyBitmap().substr(0, 20)},
      {"fifo.bmp", ""},
      {"folder.bmp", ""},
      {"missing.bmp", ""},
  };
  // Cases with no bytes are skipped here, which leaves missing.bmp truly absent.
  for (const Case& c : cases) {
    if (!c.bytes.empty()) dir.Write(c.name, c.bytes);
  }
  // A plain blocking open of a FIFO for reading waits until a writer comes, and none does here, so
  // a loader that opened it that way would hang the test.
  ASSERT_EQ(::mkfifo((dir.Path() / "fifo.bmp").c_str(), 0600), 0);
  std::filesystem::create_directory(dir.Path() / "folder.bmp");
  dir.Write("good.bmp", TinyBitmap());

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vcl::TPicture picture;
    // Each case starts from a loaded picture, so there is a known path and size to compare with
    // after the refusal.
    picture.LoadFromFile(dir.Path() / "good.bmp");
    const auto path = dir.Path() / c.name;
    try {
      picture.LoadFromFile(path);
      ADD_FAILURE() << "loaded";
    } catch (const vcl::EFOpenError& error) {
      // Searching backwards from position 0 can match only at the start, so this is a prefix test
      // and the message may go on after the closing quote.
      EXPECT_EQ(std::string(error.what()).rfind("Cannot open file \"" + path.string() + "\"", 0), 0u)
          << error.what();
    }
    EXPECT_EQ(picture.Path(), dir.Path() / "good.bmp");
    EXPECT_EQ(picture.Width(), 2);
  }
}

TEST(StartUpPictures, AreFoundBesideTheExecutableWhenTheCurrentFolderHasNone) {
  TestProgramOptions options;
  options.with_pictures = false;
  for (const char* name : {"A.bmp", "B.bmp", "C.bmp"}) options.files.emplace_back(name, TinyBitmap());
  TestProgram program(options);
  EXPECT_TRUE(program.TakeErrors().empty());
  // The path, not just a loaded picture, shows which folder the file was taken from.
  EXPECT_EQ(program.Form1().ImageA->Picture.Path(), program.ExeDir().Path() / "A.bmp");
  EXPECT_FALSE(program.Form1().ImageC->Picture.Empty());
}

TEST(StartUpPictures, AFifoInTheCurrentFolderIsRefusedAndTheStartUpGoesOn) {
  // Declared outside the inner block so that the program is destroyed before its working folder.
  TempDir work;
  ASSERT_EQ(::mkfifo((work.Path() / "B.bmp").c_str(), 0600), 0);
  work.Write("A.bmp", TinyBitmap());
  work.Write("C.bmp", TinyBitmap());
  {
    TestProgramOptions options;
    options.with_pictures = false;
    options.work_dir = work.Path();
    TestProgram program(options);
    const auto errors = program.TakeErrors();
    ASSERT_EQ(errors.size(), 1u);
    // The message carries the bare name, unlike the full path in the test above, and B.bmp is the
    // one error: A and C load.
    EXPECT_EQ(errors[0].rfind("Cannot open file \"B.bmp\"", 0), 0u) << errors[0];
    EXPECT_FALSE(program.Form1().ImageA->Picture.Empty());
    EXPECT_EQ(program.Timers().RunningCount(), 1u);
  }
}

}  // namespace
