// The firmware pages' file buttons: choosing and loading SerialImage, saving it as .wd, and loading
// NetworkImage from .bin, .IAP and HEX files; and what each does with a file it cannot use.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/test_program.h"

namespace {

using lumivane::TForm1;
using lumivane::testing::TempDir;
using lumivane::testing::TestProgram;
using lumivane::testing::TestProgramOptions;
using Bytes = std::vector<std::uint8_t>;
using Lines = std::vector<std::string>;

// service_mode has to be set before the program is built, so a function returns the finished
// options for the fixture's initialiser list to use.
TestProgramOptions ServiceMode() {
  TestProgramOptions options;
  options.program.service_mode = true;
  return options;
}

// Each test gets a new directory and a new program. The constructor drains the start-up log with
// NewLog, so whatever a test compares later was logged by its own clicks.
class FirmwareFiles : public ::testing::Test {
 protected:
  FirmwareFiles() : program(ServiceMode()), f(program.Form1()) { program.NewLog(); }

  // The stream is a temporary that closes at the end of its statement, so the content is on disk
  // before the path is returned. Binary mode keeps every byte as given.
  std::string WriteFile(const std::string& name, const Bytes& content) {
    const auto path = dir.Path() / name;
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(content.data()), static_cast<std::streamsize>(content.size()));
    return path.string();
  }
  std::string WriteText(const std::string& name, const std::string& text) {
    return WriteFile(name, Bytes(text.begin(), text.end()));
  }
  // Picks the file with "第一：打开文件File" and loads it with "第二：发送程序更新命令".
  void LoadSerial(const std::string& path) {
    // The front end answers the open dialog from this queue, so the path must be queued before the
    // click. If the click is refused before any dialog runs, the path stays in the queue.
    program.FrontEnd().open_answers.push_back(path);
    f.SpeedButton15->UserClick();
    f.SpeedButton12->UserClick();
  }
  void LoadNetwork(const std::string& path) {
    program.FrontEnd().open_answers.push_back(path);
    f.SpeedButton16->UserClick();
  }
  // n may go past the image length to take in the four CRC bytes, e.g. 1004 for a 1,000-byte
  // image. The buffer must already hold n bytes; nothing here checks that.
  Bytes SerialBytes(std::size_t n) const {
    return {f.Serial.SerialImage.bytes.begin(),
            f.Serial.SerialImage.bytes.begin() + static_cast<std::ptrdiff_t>(n)};
  }
  Bytes NetworkBytes(std::size_t n) const {
    return {f.NetIap.NetworkImage.bytes.begin(),
            f.NetIap.NetworkImage.bytes.begin() + static_cast<std::ptrdiff_t>(n)};
  }

  TempDir dir;
  TestProgram program;
  // A reference into program, so it must be declared after it: members are initialised in the
  // order of declaration.
  TForm1& f;
};

// The cast wraps at 256, so byte 256 is 00 again and byte 999 is E7 (999 - 3 * 256 = 231).
Bytes Counting(std::size_t n) {
  Bytes bytes(n);
  for (std::size_t i = 0; i < n; ++i) bytes[i] = static_cast<std::uint8_t>(i);
  return bytes;
}

// The 1,000-byte image 00 01 02 .. E7 scrambled: the key stream A7 44 32 DD 37 EC 06 27 ...
const Bytes kScrambledHead = {0xA7, 0x45, 0x30, 0xDE, 0x33, 0xE9, 0x00, 0x20};
// The CRC of the plain 1,000 bytes, 0x549B3940, least significant byte first.
const Bytes kCountingCrc = {0x40, 0x39, 0x9B, 0x54};

TEST_F(FirmwareFiles, ABinOf1003BytesBecomesAThousandScrambledBytesAndTheCrcOfThePlainOnes) {
  // 1003 is 250 words of four bytes and three over, so 1000 bytes are kept and three are reported
  // as dropped.
  const std::string path = WriteFile("image.bin", Counting(1003));
  program.FrontEnd().open_answers.push_back(path);
  f.SpeedButton15->UserClick();
  EXPECT_EQ(f.OpenDialog1->Filter, "korvelan*.wd|*.wd;*.bin");
  EXPECT_EQ(program.Log(), (Lines{"您选择了 1 文件.", path}));
  // Throws away the two lines just compared, so that the next comparison sees only what loading
  // adds.
  program.NewLog();
  f.SpeedButton12->UserClick();
  EXPECT_EQ(program.NewLog(), (Lines{"1 : Size: 1003 bytes", "",
                                     "3 trailing bytes are not sent: the image length is a multiple of 4"}));
  EXPECT_EQ(f.Serial.SerialImage.length, 1000);
  EXPECT_EQ(SerialBytes(8), kScrambledHead);
  // The CRC sits directly behind the image, at offset 1000, and is not counted in the length. It
  // is stored unscrambled although the bytes before it are scrambled.
  EXPECT_EQ(Bytes(f.Serial.SerialImage.bytes.begin() + 1000, f.Serial.SerialImage.bytes.begin() + 1004),
            kCountingCrc);
  EXPECT_EQ(f.Serial.SerialJob, 1);  // the port opens on the next tick of the "USART" page
}

TEST_F(FirmwareFiles, TheSavedWdFileReloadsToTheSameBytesInEveryLetterCase) {
  LoadSerial(WriteFile("image.bin", Counting(1003)));
  // 1,000 image bytes and four of CRC, so the comparisons after each reload cover the CRC too.
  const Bytes prepared = SerialBytes(1004);
  // Loading has set the job to 1, and a load is refused while a transfer runs; without this reset
  // the reloads below would not happen.
  f.Serial.SerialJob = 0;  // as after the upgrade
  const std::string saved = (dir.Path() / "LUMIVANE V1.0.0.wd").string();
  program.FrontEnd().save_answers.push_back(saved);
  f.SavePatch->UserClick();
  EXPECT_EQ(f.SaveDialog1->Filter, "korvelan*.wd|*.wd");
  EXPECT_EQ(f.SaveDialog1->DefaultExt, "wd");
  // The saved file holds the scrambled image without its CRC, 1000 bytes and not 1004, so a reload
  // has to work the CRC out again.
  EXPECT_EQ(std::filesystem::file_size(saved), 1000u);
  std::ifstream in(saved, std::ios::binary);
  Bytes head(8);
  in.read(reinterpret_cast<char*>(head.data()), 8);
  EXPECT_EQ(head, kScrambledHead);

  std::filesystem::copy_file(saved, dir.Path() / "COPY.WD");
  for (const std::string name : {"LUMIVANE V1.0.0.wd", "COPY.WD"}) {
    // Emptying the image first means the bytes compared below can only come from this reload.
    f.Serial.SerialImage = {};
    LoadSerial((dir.Path() / name).string());
    // Equality shows two things: a .wd file is not scrambled a second time, and its CRC again
    // covers the plain bytes. A CRC taken over the scrambled bytes would change the last four.
    EXPECT_EQ(SerialBytes(1004), prepared) << name;
    const Lines log = program.Log();
    ASSERT_GE(log.size(), 3u);
    // Entries 0 and 1 name the chosen file, so entry 2 is the first line from loading. It repeats
    // the extension in the letter case of the file name.
    EXPECT_EQ(log[2], std::string("KORVELAN格式文件") + (name == "COPY.WD" ? ".WD" : ".wd"));
    f.Serial.SerialJob = 0;
  }
}

TEST_F(FirmwareFiles, AnEmptyFileGivesItsSizeLineAndNoJob) {
  LoadSerial(WriteFile("empty.bin", {}));
  EXPECT_EQ(program.Log(), (Lines{"您选择了 1 文件.", dir.Path().string() + "/empty.bin", "1 : Size: 0 bytes",
                                  "", "未打开下载文件"}));
  EXPECT_EQ(f.Serial.SerialJob, 0);
}

TEST_F(FirmwareFiles, AFailedLoadLeavesNoImageToSendEvenAfterAGoodOne) {
  LoadSerial(WriteFile("good.bin", Counting(8)));
  f.Serial.SerialJob = 0;
  const std::string too_long = (dir.Path() / "long.bin").string();
  // One byte is written and the file is then stretched to 10,485,757 bytes, one more than an image
  // may have, without writing ten megabytes.
  std::ofstream(too_long).put('x');
  std::filesystem::resize_file(too_long, 10'485'757);
  // Two different failures, a file that is too long and one that does not exist, must give the
  // same five lines and leave the same state.
  for (const std::string& path : {too_long, (dir.Path() / "gone.bin").string()}) {
    LoadSerial(path);
    const Lines log = program.Log();
    ASSERT_EQ(log.size(), 5u) << path;
    EXPECT_EQ(log[2], "Fail to Open File!!!");
    EXPECT_NE(log[3].find(path), std::string::npos) << log[3];
    EXPECT_EQ(log[4], "未打开下载文件");
    EXPECT_EQ(f.Serial.SerialImage.length, 0);
    EXPECT_EQ(f.Serial.SerialJob, 0);
  }
  // Nothing of the refused file was read over the earlier image.
  EXPECT_EQ(SerialBytes(4), (Bytes{0xA7, 0x45, 0x30, 0xDE}));
}

TEST_F(FirmwareFiles, LoadingIsRefusedWhileTheImagesTransferRuns) {
  LoadSerial(WriteFile("first.bin", Counting(8)));
  // Eight image bytes and the four CRC bytes behind them.
  const Bytes prepared = SerialBytes(12);
  ASSERT_EQ(f.Serial.SerialJob, 1);
  program.NewLog();
  // Choosing the second file still runs the dialog and logs its lines; only loading it is refused.
  // That is why just the last line is compared.
  LoadSerial(WriteFile("second.bin", Bytes(16, 0x55)));
  EXPECT_EQ(program.Log().back(), "A transfer is running: the file is not loaded");
  EXPECT_EQ(SerialBytes(12), prepared);
  EXPECT_EQ(f.Serial.SerialImage.length, 8);

  LoadNetwork(WriteFile("net.bin", Counting(8)));
  // Loading a network image starts nothing by itself, unlike the serial load that sets SerialJob,
  // so the test marks the transfer as running by hand.
  f.NetIap.NetIapBusy = 1;
  program.NewLog();
  LoadNetwork(WriteFile("other.bin", Bytes(16, 0x55)));
  EXPECT_EQ(program.NewLog(), (Lines{"A transfer is running: the file is not loaded"}));
  EXPECT_EQ(NetworkBytes(8), Counting(8));
  EXPECT_TRUE(program.FrontEnd().open_answers.size() == 1);  // no dialog ran
  // The refusal came before the dialog, so the path of other.bin was never taken from the queue.
  program.FrontEnd().open_answers.clear();
}

TEST_F(FirmwareFiles, SavePatchWithoutAnImageOnlyAsksForAFile) {
  f.SavePatch->UserClick();
  EXPECT_EQ(program.NewLog(), (Lines{"请打开文件"}));
}

// The target is made read-only before it is offered as the answer to the save dialog. The failure
// has to arrive as one error naming the path, and the contents must be unchanged.
TEST_F(FirmwareFiles, ASaveThatFailsIsShownAndTheOldFileStaysWhole) {
  LoadSerial(WriteFile("image.bin", Counting(8)));
  const std::string target = WriteText("old.wd", "old contents");
  ::chmod(target.c_str(), 0444);
  program.FrontEnd().save_answers.push_back(target);
  f.SavePatch->UserClick();
  const auto errors = program.TakeErrors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find(target), std::string::npos) << errors[0];
  std::ifstream in(target);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "old contents");
}

// The type 04 record sets the upper address half to 0800 and the data record starts at 0030, so
// the image begins at 0x08000030. Its three data bytes are filled up to four with FF.
TEST_F(FirmwareFiles, AHexFileBecomesTheNetworkImageFromItsLowestAddress) {
  const std::string path = WriteText("app.Hex", ":020000040800F2\n:0300300002337A1E\n:00000001FF\n");
  LoadNetwork(path);
  EXPECT_EQ(f.OpenDialog2->Filter, "korvelan*.IAP|*.IAP;*.bin;*.HEX");
  // The choice and the size of the file go to Memo1, while the lines of the HEX check go to the
  // program's log. The 46 bytes are the three text lines with their line ends: 16 + 18 + 12.
  EXPECT_EQ(f.Memo1->Lines(), (Lines{"您选择了文件", path, "1 : Size: 46 bytes", ""}));
  EXPECT_EQ(program.NewLog(), (Lines{"hex格式文件.Hex", "0235", "3368", "7AE2", "文件校验E2",
                                     "HEX image: 4 bytes from address 0x08000030"}));
  EXPECT_EQ(f.NetIap.NetworkImage.length, 4);
  EXPECT_EQ(NetworkBytes(4), (Bytes{0x02, 0x33, 0x7A, 0xFF}));
}

TEST_F(FirmwareFiles, AHexFileThatFailsLeavesNoImage) {
  LoadNetwork(WriteFile("good.bin", Counting(8)));
  // The checksum is 1F where 1E would fit. The error line shows the stored byte and then the sum
  // of the others, 1F and E2, which add up to 101 instead of 100.
  LoadNetwork(WriteText("bad.hex", ":0300300002337A1F\n:00000001FF\n"));
  EXPECT_EQ(program.NewLog().back(), "文件校验错误1FE2");
  EXPECT_EQ(f.NetIap.NetworkImage.length, 0);
}

TEST_F(FirmwareFiles, TheStartButtonSaysWhyTheHexFileWasRefusedAfterFailToOpenFile) {
  struct Case {
    const char* name;
    std::string text;  // of the HEX file loaded last; none: a .bin file that is missing
    Lines said;
  };
  const std::vector<Case> cases = {
      {"checksum",
       ":0300300002337A1F\n:00000001FF\n",
       {"Fail to Open File!!!", "Refused when loaded: 文件校验错误1FE2"}},
      {"end record",
       ":0300300002337A1E\n",
       {"Fail to Open File!!!", "Refused when loaded: HEX: no end-of-file record"}},
      {"not a record",
       ":03003000\n:00000001FF\n",
       {"Fail to Open File!!!", "Refused when loaded: HEX line 1: not a record"}},
      {"a later file that is missing", "", {"Fail to Open File!!!"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case begins with a refused file, so a reason is already stored. The next load must
    // replace that reason, or clear it when the file is merely missing.
    LoadNetwork(WriteText("bad.hex", ":0300300002337A1F\n:00000001FF\n"));
    LoadNetwork(c.text.empty() ? (dir.Path() / "missing.bin").string() : WriteText("last.hex", c.text));
    // Drops the lines both loads wrote, leaving only what the start button says.
    program.NewLog();
    f.SpeedButton19->UserClick();
    EXPECT_EQ(program.NewLog(), c.said);
  }
}

TEST_F(FirmwareFiles, IapAndBinFilesAreReadAsImageBytes) {
  LoadNetwork(WriteFile("fw.IAP", Counting(10)));
  EXPECT_EQ(program.NewLog(),
            (Lines{"iap格式文件.IAP", "2 trailing bytes are not sent: the image length is a multiple of 4"}));
  EXPECT_EQ(f.NetIap.NetworkImage.length, 8);
  EXPECT_EQ(NetworkBytes(8), Counting(8));
  // An extension that is none of the known ones is read as plain image bytes and logged as bin,
  // with the extension it had.
  LoadNetwork(WriteFile("fw.dat", Bytes(4, 0x11)));
  EXPECT_EQ(program.NewLog(), (Lines{"bin格式文件.dat"}));
  EXPECT_EQ(NetworkBytes(4), Bytes(4, 0x11));
  LoadNetwork((dir.Path() / "missing.bin").string());
  // Index 2 is where the size line stands after a successful load, behind the two lines naming the
  // choice.
  EXPECT_EQ(f.Memo1->Lines().at(2), "Fail to Open File!!!");
  EXPECT_EQ(f.NetIap.NetworkImage.length, 0);
  program.NewLog();
}

}  // namespace
