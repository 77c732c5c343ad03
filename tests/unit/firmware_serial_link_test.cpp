// The serial link on a recording fake port: the order of the line settings, the command frame and its
// reply, what is refused before anything is sent, a failing port, and the upgrade's state machine.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/test_program.h"

namespace {

using lumivane::TForm1;
using lumivane::testing::FakeSerialPort;
using lumivane::testing::TempDir;
using lumivane::testing::TestProgram;
using lumivane::testing::TestProgramOptions;
using Bytes = std::vector<std::uint8_t>;
using Lines = std::vector<std::string>;

// Drives the form's serial page against a port that records what is done to it. A click sets
// SerialJob, 2 for a settings read and 3 for an upgrade, and ticks then carry the job out. A
// settings exchange opens and closes the port within one tick, while an upgrade holds it open over
// many, going from markers to header to blocks. SerialJob returns to 0 when a job ends, by success
// or failure. TakeOps, TakeWrites and NewLog hand over what has gathered since their last call, so
// tests drain them before the step they want to check.
TestProgramOptions WithPorts(std::vector<std::string> ports) {
  TestProgramOptions options;
  // TabSheet5, the page the fixture opens, is hidden unless service mode is on.
  options.program.service_mode = true;
  options.serial_ports = std::move(ports);
  return options;
}

// A read of 2.168.1.168 / 255.0.0.0 / 2.0.0.1, universe 300, static.
const Bytes kReadFrame = {0xCC, 0x01, 0x2C,                    // start codes, length 44
                          0x66, 0x66, 0x00, 0x00, 0x00, 0x01,  // destination UID
                          0x88, 0x88, 0x00, 0x00, 0x00, 0x01,  // source UID
                          0x01, 0x01, 0x00, 0x00, 0x00,        // transaction, port, count, sub-device
                          0x20, 0x86, 0x85, 0x14,              // GET, PID 0x8685, 20 bytes
                          0x02, 0xA8, 0x01, 0xA8, 0xFF, 0x00,
                          0x00, 0x00, 0x02, 0x00, 0x00, 0x01,  // IP, mask, gateway
                          0x01, 0x2C, 0x00, 0x00,              // universe 300, static, no reset
                          0x00, 0x00, 0x00, 0x00,              // reserved
                          0x06, 0x9A};                         // checksum

// The break byte, then a GET response of 10.0.0.7 / 255.255.0.0 / 10.0.0.1, universe 300, DHCP,
// version 1.2.3.4, and one byte more: 48 bytes read.
const Bytes kReply48 = {0x00, 0xCC, 0x01, 0x2C, 0x88, 0x88, 0x00, 0x00, 0x00, 0x01, 0x66, 0x66,
                        0x00, 0x00, 0x00, 0x01, 0x01, 0x00, 0x00, 0x00, 0x00, 0x21, 0x86, 0x85,
                        0x14, 0x0A, 0x00, 0x00, 0x07, 0xFF, 0xFF, 0x00, 0x00, 0x0A, 0x00, 0x00,
                        0x01, 0x01, 0x2C, 0x01, 0x00, 0x01, 0x02, 0x03, 0x04, 0x06, 0x7B, 0xEE};

// The line set-up ahead of every command frame: the break at 57,600 baud, drained before the speed
// goes back to 250,000.
const Lines kExchangeOps = {
    "open /dev/ttyUSB0", "mode mark",     "speed 57600", "byte 80",  "drain", "mode mark",
    "speed 250000",      "timeouts 60 0", "write 46",    "read 513", "close"};

// Puts the form on its serial page with one port listed, or with the ports a derived fixture
// passes in.
class SerialLink : public ::testing::Test {
 protected:
  explicit SerialLink(std::vector<std::string> ports = {"/dev/ttyUSB0"})
      : program(WithPorts(std::move(ports))), f(program.Form1()), port(program.SerialPort()) {
    // The page must be the one shown: with another in front, an upgrade's ticks send nothing.
    f.PageControl1->UserShowPage(f.TabSheet5);
    // Drops the start-up lines, so a test's first NewLog holds only what the test itself caused.
    program.NewLog();
  }

  // Must stay the first member: f and port refer into it, and members are initialised in the order
  // they are declared.
  TestProgram program;
  TForm1& f;
  FakeSerialPort& port;
};

TEST_F(SerialLink, AReadSendsTheBreakThenTheFrameAndShowsTheReply) {
  f.Edit_Myuniverse->SetText("300");
  // Queued before the tick, because writing the frame and reading the reply both happen within
  // that one tick.
  port.QueueReply(kReply48);
  f.SpeedButtonReadIP->UserClick();
  EXPECT_EQ(f.Serial.SerialJob, 2);
  program.Tick();
  EXPECT_EQ(port.TakeOps(), kExchangeOps);
  EXPECT_EQ(port.TakeWrites(), std::vector<Bytes>{kReadFrame});
  // The receive line counts all 48 bytes read, but the dump below it starts at 0xCC: the break
  // byte is left out, while the extra 0xEE at the end is shown.
  EXPECT_EQ(
      program.NewLog(),
      (Lines{
          "串口ttyUSB0", "初始化成功", "->Send length:46 CMD:0x20 PID:0x8685",
          "->CC 01 2C 66 66 00 00 00 01 88 88 00 00 00 01 01 01 00 00 00 20 86 85 14 02 A8 01 A8 FF 00 00 00 "
          "02 00 00 01 01 2C 00 00 00 00 00 00 06 9A ",
          "<-Receive length:48 CMD:0x21 PID:0x8685",
          "<-CC 01 2C 88 88 00 00 00 01 66 66 00 00 00 01 01 00 00 00 00 21 86 85 14 0A 00 00 07 FF FF 00 00 "
          "0A 00 00 01 01 2C 01 00 01 02 03 04 06 7B EE ",
          "<-设备版本V1.2.3.4"}));
  EXPECT_EQ(f.Edit_MYIP->Text(), "10.0.0.7");
  EXPECT_EQ(f.Edit_MYMASK->Text(), "255.255.0.0");
  EXPECT_EQ(f.Edit_MYGW->Text(), "10.0.0.1");
  EXPECT_EQ(f.Edit_Myuniverse->Text(), "300");
  EXPECT_EQ(f.ComboBoxIP->ItemIndex(), 1);
  EXPECT_EQ(f.Serial.SerialJob, 0);
  // With the job back at 0, a further tick must not touch the port.
  program.Tick();
  EXPECT_TRUE(port.TakeOps().empty());
}

// No reply is queued here, yet the operations must equal those of an answered exchange: the read
// is still tried and the port still closed.
TEST_F(SerialLink, WriteAndFactoryResetAreSetsTheResetWithItsFlag) {
  for (auto* button : {f.SpeedButtonWriteIP, f.SpeedButton14}) {
    button->UserClick();
    program.Tick();
    const auto writes = port.TakeWrites();
    // Fatal on failure, since writes[0] below would otherwise index an empty vector.
    ASSERT_EQ(writes.size(), 1u);
    const Bytes& frame = writes[0];
    EXPECT_EQ(frame[20], 0x30);
    const bool reset = button == f.SpeedButton14;
    EXPECT_EQ(frame[39], reset ? 0xFF : 0x00);
    EXPECT_EQ(Bytes(frame.end() - 2, frame.end()), reset ? (Bytes{0x07, 0x7C}) : (Bytes{0x06, 0x7D}));
    EXPECT_EQ(port.TakeOps(), kExchangeOps);
  }
  program.NewLog();
}

TEST_F(SerialLink, RepliesThatAreShortOrNotResponsesChangeNothingAndAShortOneSaysSo) {
  Bytes not_a_response = kReply48;
  // The command class is byte 20 of the frame, and the break byte in front moves it to 21.
  not_a_response[21] = 0x11;
  struct Case {
    Bytes reply;
    const char* last_line;  // after the frame's two lines; empty: nothing after them
  };
  // 44 bytes is one too few, as the version's last byte sits at index 44. A full-length reply of
  // another class is dropped without a line in the log.
  const std::vector<Case> cases = {
      {Bytes(kReply48.begin(), kReply48.begin() + 44), "No answer from the device"},
      {Bytes{}, "No answer from the device"},
      {not_a_response, ""},
  };
  for (const Case& c : cases) {
    port.QueueReply(c.reply);
    f.SpeedButtonReadIP->UserClick();
    program.Tick();
    const Lines log = program.NewLog();
    // Four lines come before any answer: the port's name, the successful set-up, the send summary
    // and the frame's dump. Fewer would make log[3] and begin() + 4 invalid.
    ASSERT_GE(log.size(), 4u);
    EXPECT_EQ(log[3].substr(0, 2), "->");
    EXPECT_EQ(Lines(log.begin() + 4, log.end()), *c.last_line ? Lines{c.last_line} : Lines{});
    EXPECT_EQ(f.Edit_MYIP->Text(), "2.168.1.168");
    EXPECT_EQ(port.TakeOps().back(), "close");
  }
}

// The same malformed mask stops a write but not a read, so validation belongs to the write alone
// and the edit's text is left as typed.
TEST_F(SerialLink, AWriteOfAnAddressThatIsNotDottedIsRefusedBeforeThePortOpens) {
  f.Edit_MYMASK->SetText("255.0.0");
  f.SpeedButtonWriteIP->UserClick();
  program.Tick();
  EXPECT_EQ(program.NewLog(), (Lines{"Not a dotted IPv4 address: \"255.0.0\"; nothing sent"}));
  EXPECT_TRUE(port.TakeOps().empty());
  EXPECT_EQ(f.Serial.SerialJob, 0);
  // A read sends the edits as they stand, the address that is not one as FF FF FF FF.
  f.SpeedButtonReadIP->UserClick();
  program.Tick();
  const auto writes = port.TakeWrites();
  ASSERT_EQ(writes.size(), 1u);
  // The parameter data starts at byte 24 with the four address bytes, which puts the mask at 28 to
  // 31.
  EXPECT_EQ(Bytes(writes[0].begin() + 28, writes[0].begin() + 32), (Bytes{0xFF, 0xFF, 0xFF, 0xFF}));
  port.TakeOps();
  program.NewLog();
}

TEST_F(SerialLink, APortThatFailsEndsTheJobWithTheSystemsReasonAndIsClosed) {
  // The drain comes after the break byte and before the speed returns to 250000, so the recorded
  // operations must go from the drain straight to the close, with no frame written and no set-up
  // success logged.
  port.FailNext(FakeSerialPort::Op::Drain, "/dev/ttyUSB0: cannot drain: Input/output error");
  f.SpeedButtonReadIP->UserClick();
  program.Tick();
  EXPECT_EQ(program.NewLog(), (Lines{"串口ttyUSB0", "/dev/ttyUSB0: cannot drain: Input/output error"}));
  EXPECT_EQ(port.TakeOps(),
            (Lines{"open /dev/ttyUSB0", "mode mark", "speed 57600", "byte 80", "drain", "close"}));
  EXPECT_EQ(f.Serial.SerialJob, 0);

  // A second failure on the same form, this time at the open, shows that the first left nothing
  // behind that blocks a new job.
  port.FailNext(FakeSerialPort::Op::Open, "/dev/ttyUSB0: cannot open: No such file or directory");
  f.SpeedButton14->UserClick();
  program.Tick();
  EXPECT_EQ(program.NewLog(),
            (Lines{"串口ttyUSB0", "打开失败", "/dev/ttyUSB0: cannot open: No such file or directory"}));
  EXPECT_EQ(f.Serial.SerialJob, 0);
  port.TakeOps();
}

// Input above the range is cut to its upper end, 32767, and a step down from 0 stays at 0. The
// arrows count from the edit's text, even when that was set from code, and their position follows
// it.
TEST_F(SerialLink, UniverseEditAndArrowsStayInRange) {
  f.Edit_Myuniverse->UserPaste("99999");
  EXPECT_EQ(f.Edit_Myuniverse->Text(), "32767");
  f.Edit_Myuniverse->SetText("0");
  f.UpDownMyuniverse->UserClick(vcl::TUDBtnType::btPrev);
  EXPECT_EQ(f.Edit_Myuniverse->Text(), "0");
  f.UpDownMyuniverse->UserClick(vcl::TUDBtnType::btNext);
  EXPECT_EQ(f.Edit_Myuniverse->Text(), "1");
  EXPECT_EQ(f.UpDownMyuniverse->Position(), 1);
}

class SerialLinkWithoutPorts : public SerialLink {
 protected:
  SerialLinkWithoutPorts() : SerialLink({}) {}
};

// With no port to select, the name after "串口" is empty. The failure comes without a system reason,
// and the port records no operation, not even an open.
TEST_F(SerialLinkWithoutPorts, AnExchangeNamesNoPortAndFailsToOpen) {
  f.SpeedButtonReadIP->UserClick();
  program.Tick();
  EXPECT_EQ(program.NewLog(), (Lines{"串口", "打开失败"}));
  EXPECT_TRUE(port.TakeOps().empty());
}

// Adds the upgrade's steps: an image written to a temporary folder, then loaded through the form
// as a user would.
class SerialUpgrade : public SerialLink {
 protected:
  void LoadImage(const Bytes& content, const std::string& name = "image.bin") {
    const auto path = dir.Path() / name;
    // The stream is a temporary that is destroyed at the end of this statement, so the image is
    // flushed and closed before the clicks below load it.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(content.data()), static_cast<std::streamsize>(content.size()));
    // The answer must be waiting before the clicks, which ask the front end for a file.
    program.FrontEnd().open_answers.push_back(path.string());
    f.SpeedButton15->UserClick();
    f.SpeedButton12->UserClick();
  }
  // Loads, opens the port and sends a few markers; header_sent also presses "第四" and sends the header.
  void StartUpgrade(const Bytes& content, bool header_sent) {
    LoadImage(content);
    // The first tick only opens and sets up the port; the other two send one marker each.
    for (int i = 0; i < 3; ++i) program.Tick();
    if (header_sent) {
      f.SpeedButton13->UserClick();
      program.Tick();
    }
    port.TakeOps();
    port.TakeWrites();
    program.NewLog();
  }
  TempDir dir;
};

// 25 characters without a terminating zero, which is why the port records "write 25".
const Bytes kMarker = {'L', 'U', 'M', 'I', 'V', 'A', 'N', 'E', '_', 'I', 'A', 'P', '_',
                       'B', 'O', 'O', 'T', 'L', 'O', 'A', 'D', 'E', 'R', '_', '1'};

TEST_F(SerialUpgrade, MarkerUntilButton13ThenHeaderAndBlocksWithSpaceParity) {
  // Pressed with no upgrade started, the button only logs a refusal; the load that follows works
  // as usual.
  f.SpeedButton13->UserClick();
  EXPECT_EQ(program.NewLog(), (Lines{"未发送程序更新命令"}));
  LoadImage({0x61, 0x62, 0x63, 0x64});
  program.NewLog();
  program.Tick();
  EXPECT_EQ(port.TakeOps(), (Lines{"open /dev/ttyUSB0", "mode mark", "speed 250000"}));
  EXPECT_EQ(program.NewLog(), (Lines{"串口ttyUSB0", "初始化成功"}));
  // One marker goes out per tick. Seventy ticks hold two whole counts of 32 and part of a third,
  // hence the two numbered lines expected below.
  for (int i = 0; i < 70; ++i) program.Tick();
  EXPECT_EQ(port.TakeWrites(), std::vector<Bytes>(70, kMarker));
  const Lines ops = port.TakeOps();
  EXPECT_EQ(Lines(ops.begin(), ops.begin() + 3), (Lines{"mode mark", "speed 250000", "write 25"}));
  // Every 32 ticks; the first count started before the port opened.
  EXPECT_EQ(program.NewLog(), (Lines{"连接。。。灯具重新上电。。。0", "连接。。。灯具重新上电。。。1"}));
  f.SpeedButton13->UserClick();
  program.Tick();
  // The header sets the parity to space. The blocks rely on that, so no further mode or speed
  // operation comes before "write 256".
  EXPECT_EQ(port.TakeOps(), (Lines{"mode space", "speed 250000", "write 6"}));
  program.Tick();
  program.Tick();
  program.Tick();
  // 61 62 63 64 scrambled, the CRC of the plain bytes, the rest of the 256-byte block.
  Bytes block = {0xC6, 0x26, 0x51, 0xB9, 0x36, 0x1C, 0x2F, 0xA6};
  block.resize(256, 0x00);
  // The header carries the image's length, 4, without the CRC, and ends in the sum of its bytes:
  // 0x3A + 0x04 = 0x3E. The 4 image bytes and 4 CRC bytes fit in one zero-filled block.
  EXPECT_EQ(port.TakeWrites(), (std::vector<Bytes>{{0x3A, 0x00, 0x00, 0x00, 0x04, 0x3E}, block}));
  EXPECT_EQ(port.TakeOps(), (Lines{"write 256", "close"}));
  EXPECT_EQ(program.NewLog(), (Lines{"开始下载程序 长度:4", "IAP在线升级下载完成"}));
  EXPECT_EQ(f.ProgressBarIAP->Position(), 100);
  EXPECT_EQ(f.Serial.SerialJob, 0);
}

// The port is opened by the single tick before the page changes, so any write during the ten ticks
// away would have to come from a job that failed to pause.
TEST_F(SerialUpgrade, AnotherPagePausesTheJobAndTheSettingsButtonsWait) {
  LoadImage(Bytes(1024, 0x00));
  program.NewLog();
  program.Tick();
  f.PageControl1->UserShowPage(f.TabSheet4);
  for (int i = 0; i < 10; ++i) program.Tick();
  f.PageControl1->UserShowPage(f.TabSheet5);
  port.TakeOps();
  EXPECT_TRUE(port.TakeWrites().empty());
  // The click must not replace the running upgrade: SerialJob stays 3 instead of turning to 2.
  f.SpeedButtonReadIP->UserClick();
  EXPECT_EQ(f.Serial.SerialJob, 3);
  // Pressed before the next tick, so no marker goes out at all and the writes counted below are
  // the header and the blocks alone.
  f.SpeedButton13->UserClick();
  for (int i = 0; i < 8; ++i) program.Tick();
  EXPECT_EQ(port.TakeWrites().size(), 1u + 5u);  // the header and ceil(1028 / 256) blocks
  EXPECT_EQ(port.TakeOps().back(), "close");
  program.NewLog();
}

// The message names the block whose write failed, counted from 1: after 2 blocks sent it is block
// 3 of 5. The cases run on one form, so each failure must leave it ready for a fresh upgrade.
TEST_F(SerialUpgrade, APortFailingMidTransferSaysWhereItStoppedAndThatTheDeviceWaitsInItsBootLoader) {
  struct Case {
    int blocks_sent;  // before the write that fails; -1: the header's write fails
    Lines said;
  };
  const std::vector<Case> cases = {
      {-1,
       {"开始下载程序 长度:1024",
        "Upgrade stopped at its header: the device stays in its boot loader. /dev/ttyUSB0: gone"}},
      {0, {"Upgrade stopped at block 1 of 5: the device stays in its boot loader. /dev/ttyUSB0: gone"}},
      {2, {"Upgrade stopped at block 3 of 5: the device stays in its boot loader. /dev/ttyUSB0: gone"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.blocks_sent);
    StartUpgrade(Bytes(1024, 0x00), c.blocks_sent >= 0);  // 1,028 bytes with the CRC: 5 blocks
    for (int i = 0; i < c.blocks_sent; ++i) program.Tick();
    // Here StartUpgrade stopped at the markers, so the header is due in the next tick. Its
    // "开始下载程序" line is therefore still in the log, whereas StartUpgrade has drained it in the
    // other cases.
    if (c.blocks_sent < 0) f.SpeedButton13->UserClick();
    port.FailNext(FakeSerialPort::Op::Write, "/dev/ttyUSB0: gone");
    program.Tick();
    EXPECT_EQ(program.NewLog(), c.said);
    EXPECT_EQ(f.Serial.SerialJob, 0);
    EXPECT_FALSE(port.IsOpen());
    port.TakeOps();
    port.TakeWrites();
  }
  // Before the header the device has not left its firmware: the system's reason alone.
  StartUpgrade(Bytes(1024, 0x00), false);
  port.FailNext(FakeSerialPort::Op::Write, "/dev/ttyUSB0: gone");
  program.Tick();
  EXPECT_EQ(program.NewLog(), Lines{"/dev/ttyUSB0: gone"});
}

TEST_F(SerialUpgrade, AnotherFileLoadedWhileOnlyMarkersGoOutTakesThePlaceOfTheFirstOnTheOpenPort) {
  StartUpgrade({0x61, 0x62, 0x63, 0x64}, false);
  // Another length and another name, so that the log and the header below can tell which image is
  // in use.
  LoadImage(Bytes(8, 0x00), "second.bin");
  const Lines log = program.NewLog();
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back(), "Image replaced before sending: second.bin");
  EXPECT_EQ(f.Serial.SerialJob, 3);
  EXPECT_TRUE(port.TakeOps().empty());  // the port was neither closed nor opened again
  program.Tick();
  EXPECT_EQ(port.TakeWrites(), std::vector<Bytes>{kMarker});
  f.SpeedButton13->UserClick();
  program.Tick();
  // The length byte is 8 and the sum 0x3A + 0x08 = 0x42, so the second image is the one announced.
  EXPECT_EQ(port.TakeWrites(), (std::vector<Bytes>{{0x3A, 0x00, 0x00, 0x00, 0x08, 0x42}}));  // 8 bytes

  // Once the header is out, the image is the one being sent: another file is refused.
  program.NewLog();
  LoadImage(Bytes(16, 0x00), "third.bin");
  EXPECT_EQ(program.NewLog().back(), "A transfer is running: the file is not loaded");
  EXPECT_EQ(f.Serial.SerialImage.length, 8);
  program.Tick();
  port.TakeOps();
  port.TakeWrites();
}

TEST_F(SerialUpgrade, AFileThatCannotBeLoadedWhileMarkersGoOutEndsTheJobAndClosesThePort) {
  StartUpgrade({0x61, 0x62, 0x63, 0x64}, false);
  program.FrontEnd().open_answers.push_back((dir.Path() / "missing.bin").string());
  f.SpeedButton15->UserClick();
  f.SpeedButton12->UserClick();
  EXPECT_EQ(program.NewLog().back(), "未打开下载文件");
  EXPECT_EQ(f.Serial.SerialJob, 0);
  // Checked before any tick: the port is closed by the clicks themselves, not by the next step of
  // the job.
  EXPECT_EQ(port.TakeOps(), Lines{"close"});
  program.Tick();
  EXPECT_TRUE(port.TakeWrites().empty());
}

TEST_F(SerialUpgrade, APseudoTerminalLosingTheNinthBitIsSaidOncePerJobAndTheJobGoesOn) {
  port.LoseNinthBit();
  const std::string lost =
      "ttyUSB0 is a pseudo-terminal: the ninth bit (mark and space parity) is lost on it; going on without";
  StartUpgrade({0x61, 0x62, 0x63, 0x64}, true);  // mark for the markers, space for the header: one line
  // Log is used here because StartUpgrade has already drained NewLog, and the line was written
  // during its ticks.
  const Lines log = program.Log();
  EXPECT_EQ(std::count(log.begin(), log.end(), lost), 1);
  for (int i = 0; i < 3; ++i) program.Tick();
  EXPECT_EQ(program.NewLog(), (Lines{"IAP在线升级下载完成"}));
  port.TakeOps();
  port.TakeWrites();
  f.SpeedButtonReadIP->UserClick();  // the next job says it again
  program.Tick();
  // An exchange sets mark parity twice, before the break and before the frame, yet still gives one
  // line.
  const Lines exchange = program.NewLog();
  EXPECT_EQ(std::count(exchange.begin(), exchange.end(), lost), 1);
  port.TakeOps();
  port.TakeWrites();
}

TEST_F(SerialUpgrade, APortThatCannotHoldTheNinthBitEndsTheJobAndIsClosed) {
  const std::string reason =
      "/dev/ttyUSB0: cannot hold the ninth bit at 0 (space parity): the port reports no parity";
  StartUpgrade({0x61, 0x62, 0x63, 0x64}, false);
  // Armed only after the markers, each of which sets mark parity; the next mode call is then the
  // header's change to space.
  port.FailNext(FakeSerialPort::Op::Mode, reason);
  f.SpeedButton13->UserClick();
  program.Tick();
  // Unlike a failing header write, this failure comes before the "开始下载程序" line is logged, so the
  // reason stands alone.
  EXPECT_EQ(program.NewLog(),
            (Lines{"Upgrade stopped at its header: the device stays in its boot loader. " + reason}));
  EXPECT_EQ(port.TakeOps(), (Lines{"mode space", "close"}));
  EXPECT_TRUE(port.TakeWrites().empty());
  EXPECT_EQ(f.Serial.SerialJob, 0);
}

}  // namespace
