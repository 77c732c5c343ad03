/*
 * Exercises the two ini readers: TIniFile, which also writes, and TMemIniFile, which can also be
 * built straight from text. The file-based tests put raw text into their own TempDir, read or
 * write through the class, then compare single values or the whole file byte for byte. The odd
 * line endings, letter case and blanks in the inputs are the subject of the tests, so tidying them
 * would empty the checks. TIniFile also serves as the reference that TMemIniFile has to match key
 * for key.
 */
#include <gtest/gtest.h>

#include "tests/support/test_program.h"
#include "vcl/inifiles.h"
#include "vcl/sysutils.h"

namespace {

using lumivane::testing::TempDir;

TEST(IniFile, ReadsSectionsAndKeysWithoutRegardToCaseAndTrimsValues) {
  TempDir dir;
  // One input covers several rules at once: CRLF and LF endings mixed, blanks around both key and
  // value, and a quoted value that must come back without its quotes.
  dir.Write("config.cfg", "[general]\r\n  ip =  7  \r\nName=\"quoted\"\n[Form1]\nLanguage=ENU\n");
  const vcl::TIniFile ini(dir.Path() / "config.cfg");
  EXPECT_EQ(ini.ReadInteger("General", "IP", 0), 7);
  EXPECT_EQ(ini.ReadString("GENERAL", "name", ""), "quoted");
  EXPECT_EQ(ini.ReadString("Form1", "Language", "CHS"), "ENU");
  // The default differs from the stored ENU, so the result shows whether the key was found; a
  // missing key and a missing section both give the default.
  EXPECT_EQ(ini.ReadString("Form1", "Missing", "CHS"), "CHS");
  EXPECT_EQ(ini.ReadString("Other", "Language", "CHS"), "CHS");
}

TEST(IniFile, IntegerThatDoesNotParseReadsAsTheDefault) {
  TempDir dir;
  // 99999999999 is above the 32-bit maximum of 2147483647, so it must give the default and not a
  // wrapped number.
  dir.Write("c.ini", "[General]\nIP=abc\nBig=99999999999\n");
  const vcl::TIniFile ini(dir.Path() / "c.ini");
  EXPECT_EQ(ini.ReadInteger("General", "IP", 3), 3);
  EXPECT_EQ(ini.ReadInteger("General", "Big", 4), 4);
}

TEST(IniFile, ValueIsCutAt2047Characters) {
  TempDir dir;
  dir.Write("c.ini", "[S]\nK=" + std::string(3000, 'x') + "\n");
  EXPECT_EQ(vcl::TIniFile(dir.Path() / "c.ini").ReadString("S", "K", "").size(), 2047u);
}

TEST(IniFile, WritingReplacesInPlaceAddsToItsSectionOrAppendsTheSectionAndKeepsTheRest) {
  TempDir dir;
  dir.Write("c.ini", "; kept comment\n[General]\nIP=1\nOther=x\n[Form1]\nLanguage=ENU\n");
  const vcl::TIniFile ini(dir.Path() / "c.ini");
  // The key is matched without regard to case, but its line takes the caller's spelling: IP=1
  // becomes ip=2, while the header stays [General].
  ini.WriteInteger("general", "ip", 2);
  ini.WriteString("General", "New", "v");
  ini.WriteString("Extra", "K", "w");
  // Comparing the whole file also shows that LF input is written back as CRLF and that New lands
  // at the end of its own section, before [Form1].
  EXPECT_EQ(
      dir.Read("c.ini"),
      "; kept "
      "comment\r\n[General]\r\nip=2\r\nOther=x\r\nNew=v\r\n[Form1]\r\nLanguage=ENU\r\n[Extra]\r\nK=w\r\n");
}

TEST(IniFile, WritingIntoAMissingFileCreatesIt) {
  TempDir dir;
  vcl::TIniFile(dir.Path() / "new.cfg").WriteString("Form1", "Language", "ENU");
  EXPECT_EQ(dir.Read("new.cfg"), "[Form1]\r\nLanguage=ENU\r\n");
}

TEST(IniFile, FailedWriteRaisesTheLibrarysMessage) {
  TempDir dir;
  const std::string path = (dir.Path() / "no-such-folder" / "c.ini").string();
  try {
    vcl::TIniFile(path).WriteInteger("General", "IP", 5);
    // Without this a write that wrongly succeeded would skip the catch block and the test would
    // pass.
    ADD_FAILURE() << "no error raised";
  } catch (const vcl::EIniFileException& e) {
    EXPECT_EQ(std::string(e.what()), "Unable to write to " + path + ": No such file or directory");
  }
}

TEST(IniFile, WriteThatCannotReplaceTheFileLeavesTheOldOneIntact) {
  TempDir dir;
  // A folder where the file should be: the new text cannot take its place.
  std::filesystem::create_directories(dir.Path() / "c.ini" / "keep");
  EXPECT_THROW(vcl::TIniFile(dir.Path() / "c.ini").WriteInteger("General", "IP", 5), vcl::EIniFileException);
  EXPECT_TRUE(std::filesystem::exists(dir.Path() / "c.ini" / "keep"));
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
    EXPECT_EQ(entry.path().filename(), "c.ini") << "temporary file left behind";
  }
}

TEST(MemIniFile, ReadsAsTheFileReaderDoesWithTheFirstOfTwoKeysWinning) {
  TempDir dir;
  // The text repeats both a key (IP) and a section (General), puts a key before the first header
  // and holds a value over the length limit, the places where two parsers could differ.
  const std::string text =
      "top=ignored\n[general]\r\n  ip =  7  \r\nName=\"quoted\"\nIP=8\n[Form1]\nLanguage=ENU\n"
      "K=" +
      std::string(3000, 'x') + "\n[General]\nLate=1\n";
  dir.Write("c.ini", text);
  const vcl::TIniFile file(dir.Path() / "c.ini");
  const vcl::TMemIniFile memory(dir.Path() / "c.ini");
  for (const auto& [section, key] : std::vector<std::pair<std::string, std::string>>{{"General", "IP"},
                                                                                     {"GENERAL", "name"},
                                                                                     {"form1", "LANGUAGE"},
                                                                                     {"Form1", "K"},
                                                                                     {"General", "Late"},
                                                                                     {"General", "top"},
                                                                                     {"Other", "IP"}}) {
    SCOPED_TRACE(section + "/" + key);
    EXPECT_EQ(memory.ReadString(section, key, "-"), file.ReadString(section, key, "-"));
    EXPECT_EQ(memory.ReadInteger(section, key, -5), file.ReadInteger(section, key, -5));
  }
  // The loop only proves that both readers agree; these checks pin the actual values, so a mistake
  // shared by both still fails.
  EXPECT_EQ(memory.ReadInteger("General", "IP", 0), 7);
  EXPECT_EQ(memory.ReadString("Form1", "K", "").size(), 2047u);
}

TEST(MemIniFile, GarbageAHugeLineAndAMissingFileLeaveEveryOtherKeyReadable) {
  using namespace std::string_literals;
  // The s suffix keeps the NUL byte inside the string; built from a plain literal, the text would
  // end there.
  std::string text = "[General]\n\xff\xfe\x00garbage=\x80\n[[[\n=\n"s;
  // The value is 10 << 20 = 10485760 characters long, and FontSize comes after it, so finding
  // FontSize proves the parser got past the huge line.
  text += "Huge=" + std::string(10u << 20, 'y') + "\n";
  text += "FontSize=14\n";
  const auto memory = vcl::TMemIniFile::FromText(text);
  EXPECT_EQ(memory.ReadInteger("General", "FontSize", 12), 14);
  EXPECT_EQ(memory.ReadString("General", "Huge", "").size(), 2047u);
  EXPECT_EQ(memory.ReadString("General", "Caption", "default"), "default");

  TempDir dir;
  EXPECT_EQ(vcl::TMemIniFile(dir.Path() / "missing.ini").ReadInteger("General", "FontSize", 12), 12);
}

}  // namespace
