// The "VIEW" page through the window: which received ArtDmx reach the grid and the log, the page's
// universe edit, and the recording file with its failures.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/file_size_limit.h"
#include "tests/support/test_program.h"
#include "tests/unit/artnet_golden_packets.h"

namespace {

using lumivane::TForm1;
using lumivane::golden::ArtDmx;
using lumivane::golden::kDark;
using lumivane::testing::TestProgram;
using vcl::TUDBtnType;
using Levels = std::array<std::uint8_t, 512>;
using Bytes = std::vector<std::uint8_t>;

constexpr const char* kNode = "192.168.1.20";

Levels Ramp() {
  Levels levels{};
  // Each channel holds its own number modulo 256, so a level shown in the wrong cell is noticed.
  // Channel 255 is 255, channel 256 wraps to 0, and channel 257 is 1 again.
  for (std::size_t i = 0; i < levels.size(); ++i) levels[i] = static_cast<std::uint8_t>(i + 1);
  return levels;
}

Levels Filled(std::uint8_t level) {
  Levels levels{};
  levels.fill(level);
  return levels;
}

class Monitor : public ::testing::Test {
 protected:
  Monitor() {
    // Frames reach the grid only while this page is showing, so it is opened first. Taking the log
    // afterwards empties it of the lines from the start, and each test sees only its own.
    f.PageControl1->UserShowPage(f.TabSheet4);
    program.NewLog();
  }
  ~Monitor() override { program.Endpoint().Discard(); }

  // The column comes first, and both count from 1. Channel n is in column (n - 1) % 16 + 1 and row
  // (n - 1) / 16 + 1, so channel 24 is at 8, 2.
  std::string Cell(int c, int r) const { return f.StringGrid->Cell(c, r); }
  std::string Record() const { return program.WorkDir().Read("korvelan.dmx"); }

  // Must stay declared before `f`, since members are initialised in this order and `f` refers to a
  // form inside the program.
  TestProgram program;
  TForm1& f = program.Form1();
};

TEST_F(Monitor, OnlyTheWatchedUniverseReachesTheGridAndTheLog) {
  f.Edit_viewuni->UserPaste("1");
  // The arguments are the sequence, the low universe byte, the net byte and the levels. The number
  // at the end of the log line is the sequence, not the universe.
  program.Receive(ArtDmx(7, 0x01, 0x00, Ramp()), kNode);
  EXPECT_EQ(program.NewLog(), std::vector<std::string>{"Receive from IP192.168.1.20 OpDmx:7"});
  EXPECT_EQ(Cell(1, 1), "1");
  EXPECT_EQ(Cell(1, 2), "17");     // channel 17
  EXPECT_EQ(Cell(16, 32), "0");    // channel 512: level 512 mod 256
  EXPECT_EQ(Cell(15, 32), "255");  // channel 511
  EXPECT_EQ(f.DmxOutBuffer[16], 17);

  // Universe 0 is now watched while the packet is for universe 1. The grid and the buffer must
  // keep the earlier frame, not go dark.
  f.Edit_viewuni->UserPaste("0");
  program.Receive(ArtDmx(8, 0x01, 0x00, Filled(9)), kNode);
  EXPECT_TRUE(program.NewLog().empty());
  EXPECT_EQ(Cell(1, 1), "1");
  EXPECT_EQ(f.DmxOutBuffer[0], 1);
}

TEST_F(Monitor, TheTopBitOfTheNetByteIsIgnored) {
  f.Edit_viewuni->UserPaste("258");
  // 0x81 without its top bit is 1, so the universe is 1 * 256 + 2 = 258, the one being watched.
  program.Receive(ArtDmx(1, 0x02, 0x81, Filled(4)), kNode);
  EXPECT_EQ(program.NewLog(), std::vector<std::string>{"Receive from IP192.168.1.20 OpDmx:1"});
  EXPECT_EQ(Cell(16, 32), "4");
}

TEST_F(Monitor, OtherPagesArtNzsAndPacketsShorterThanTheHeaderChangeNothing) {
  f.PageControl1->UserShowPage(f.TabSheet1);
  // This packet is for the watched universe and well formed, so only the page can be what stops
  // it.
  program.Receive(ArtDmx(1, 0, 0, Filled(3)), kNode);
  f.PageControl1->UserShowPage(f.TabSheet4);
  Bytes nzs = ArtDmx(2, 0, 0, Filled(3));
  // The opcode is sent low byte first, so 00 51 means 0x5100.
  nzs[8] = 0x00;
  nzs[9] = 0x51;  // OpNzs
  program.Receive(nzs, kNode);
  Bytes stub = ArtDmx(3, 0, 0, Filled(3));
  // The header is 18 bytes long, so this packet is one byte short of it.
  stub.resize(17);
  program.Receive(stub, kNode);
  EXPECT_TRUE(program.NewLog().empty());
  EXPECT_EQ(f.DmxOutBuffer, kDark);
  EXPECT_EQ(Cell(1, 1), "0");
}

TEST_F(Monitor, AShortFrameShowsItsOwnSlotsAndZeroForTheRest) {
  Bytes frame = ArtDmx(4, 0, 0, Filled(200));
  // Bytes 16 and 17 hold the length, high byte first.
  frame[16] = 0x00;
  frame[17] = 24;  // Length 24, yet 512 bytes follow: padding or stale bytes, not levels
  program.Receive(frame, kNode);
  EXPECT_EQ(Cell(8, 2), "200");  // channel 24
  EXPECT_EQ(Cell(9, 2), "0");    // channel 25
  // The smaller of the stated and the carried length counts, here 10. Channel 11 showed 200 after
  // the first frame, so its 0 proves that the rest of the grid is cleared.
  frame.resize(18 + 10);         // Length 24 but only 10 bytes carried
  program.Receive(frame, kNode);
  EXPECT_EQ(Cell(10, 1), "200");
  EXPECT_EQ(Cell(11, 1), "0");
}

TEST_F(Monitor, TheUniverseEditFiltersKeysClampsAndLeavesItsArrowsAlone) {
  // Selecting the initial 0 makes the typing replace it. The letter and the dash are dropped,
  // which leaves 40000, and that is cut to the highest universe.
  f.Edit_viewuni->SetSelection(0, 1);
  f.Edit_viewuni->UserType("4a0-000");
  EXPECT_EQ(f.Edit_viewuni->Text(), "32767");  // 40000 typed
  // Typing does not move the arrows' own position. It catches up at the next click, which starts
  // from the edit's text: 5 goes down to 4, although the position was still 32767.
  EXPECT_EQ(f.UpDownviewuni->Position(), 0);
  f.UpDownviewuni->UserClick(TUDBtnType::btNext);
  EXPECT_EQ(f.Edit_viewuni->Text(), "32767");
  EXPECT_EQ(f.UpDownviewuni->Position(), 32767);
  f.Edit_viewuni->UserPaste("5");
  f.UpDownviewuni->UserClick(TUDBtnType::btPrev);
  EXPECT_EQ(f.Edit_viewuni->Text(), "4");
  EXPECT_EQ(f.UpDownviewuni->Position(), 4);
  f.Edit_viewuni->UserClick();
  EXPECT_EQ(f.Edit_viewuni->SelLength(), 1u);
}

// The text is converted when it changes, not when a packet arrives. That is why the error shows
// once, and the last good universe, 3, stays in use for the packets that follow.
TEST_F(Monitor, PastedTextThatIsNoNumberIsReportedOnceAndPacketsKeepTheLastUniverse) {
  f.Edit_viewuni->UserPaste("3");
  f.Edit_viewuni->UserPaste("3x");
  EXPECT_EQ(program.TakeErrors(), std::vector<std::string>{"'03x' is not a valid integer value"});
  program.Receive(ArtDmx(1, 0x03, 0, Filled(1)), kNode);
  program.Receive(ArtDmx(2, 0x00, 0, Filled(2)), kNode);
  EXPECT_EQ(program.NewLog(), std::vector<std::string>{"Receive from IP192.168.1.20 OpDmx:1"});
  EXPECT_TRUE(program.TakeErrors().empty());
}

// The record of one frame as the file must hold it.
std::string FrameRecord(std::uint8_t sequence, std::uint8_t checksum, std::uint8_t universe_hi,
                        std::uint8_t universe_lo, const Levels& levels) {
  // A record is 6 bytes of header and 512 levels, 518 in all. The last two header bytes are the
  // level count, 512, high byte first. The checksum is passed in, not computed; the values
  // expected in these tests equal 30 plus the sum of the levels, modulo 256. Levels 1 and 2 give
  // 33, while 512 equal levels add a multiple of 256 and give 30.
  std::string r = {static_cast<char>(sequence),
                   static_cast<char>(checksum),
                   static_cast<char>(universe_hi),
                   static_cast<char>(universe_lo),
                   0x02,
                   0x00};
  r.append(levels.begin(), levels.end());
  return r;
}

TEST_F(Monitor, RecordingWritesEveryFrameOfEveryUniverseAndShowsNone) {
  f.SpeedButton23->UserClick();
  EXPECT_EQ(f.SpeedButton23->Caption(), "停止");
  EXPECT_EQ(program.NewLog(), std::vector<std::string>{"DMX文件录制中。。。"});
  Levels two{};
  two[0] = 1;
  two[1] = 2;
  program.Receive(ArtDmx(0, 0x00, 0x00, kDark), kNode);
  program.Receive(ArtDmx(1, 0x05, 0x00, Filled(1)), kNode);
  // The frame's universe is 0x0102, since the top bit of the net byte is dropped before it is
  // recorded. Its sequence of 255 is what brings the progress line into the log.
  program.Receive(ArtDmx(255, 0x02, 0x81, two), kNode);
  EXPECT_EQ(program.NewLog(), std::vector<std::string>{"DMX文件录制中。。。"});  // for sequence 255 only
  // Recording still fills the buffer with the latest frame. It is only the grid that stands still.
  EXPECT_EQ(f.DmxOutBuffer, two);
  EXPECT_EQ(Cell(1, 1), "0");  // no grid update while recording
  EXPECT_EQ(Record(), FrameRecord(0, 30, 0x00, 0x00, kDark) + FrameRecord(1, 30, 0x00, 0x05, Filled(1)) +
                          FrameRecord(255, 33, 0x01, 0x02, two));

  f.SpeedButton23->UserClick();
  EXPECT_EQ(f.SpeedButton23->Caption(), "录制");
  EXPECT_EQ(program.NewLog(), std::vector<std::string>{"录制文件已保存 korvelan.dmx1"});
  program.Receive(ArtDmx(9, 0x00, 0x00, Filled(7)), kNode);  // shown again, not recorded
  EXPECT_EQ(program.NewLog(), std::vector<std::string>{"Receive from IP192.168.1.20 OpDmx:9"});
  EXPECT_EQ(Record().size(), 3u * 518);

  f.SpeedButton23->UserClick();  // a second recording replaces the first
  program.Receive(ArtDmx(4, 0x00, 0x00, kDark), kNode);
  f.SpeedButton23->UserClick();
  EXPECT_EQ(Record(), FrameRecord(4, 30, 0x00, 0x00, kDark));
  EXPECT_TRUE(program.TakeErrors().empty());
}

TEST_F(Monitor, RecordingOnAnotherPageWritesNothingUntilThePageIsBack) {
  f.SpeedButton23->UserClick();
  f.PageControl1->UserShowPage(f.TabSheet1);
  // Recording is on, but this frame arrives while another page is showing, so it is lost and not
  // caught up later.
  program.Receive(ArtDmx(1, 0, 0, kDark), kNode);
  f.PageControl1->UserShowPage(f.TabSheet4);
  program.Receive(ArtDmx(2, 0, 0, kDark), kNode);
  EXPECT_EQ(Record(), FrameRecord(2, 30, 0, 0, kDark));
}

TEST_F(Monitor, AShortFrameIsRecordedWithZerosPastItsSlots) {
  f.SpeedButton23->UserClick();
  Bytes frame = ArtDmx(6, 0, 0, Filled(3));
  // With a length of 2 only two levels count, though 512 are carried. The checksum is taken over
  // the zero-filled frame: 30 + 3 + 3 = 36.
  frame[17] = 2;  // Length 2
  frame[16] = 0;
  program.Receive(frame, kNode);
  Levels expected{};
  expected[0] = 3;
  expected[1] = 3;
  EXPECT_EQ(Record(), FrameRecord(6, 36, 0, 0, expected));
}

TEST_F(Monitor, ARecordingFileThatCannotBeCreatedIsShownAndNothingIsRecorded) {
  // A folder with the recording's name makes creating the file fail for any user, whatever their
  // rights.
  std::filesystem::create_directory(program.WorkDir().Path() / "korvelan.dmx");
  f.SpeedButton23->UserClick();
  const auto errors = program.TakeErrors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("korvelan.dmx"), std::string::npos) << errors[0];
  EXPECT_EQ(f.SpeedButton23->Caption(), "录制");
  EXPECT_TRUE(program.NewLog().empty());
  // The frame is shown and logged as usual, which proves that the failed start did not leave the
  // window in its recording state.
  program.Receive(ArtDmx(1, 0, 0, Filled(5)), kNode);
  EXPECT_EQ(program.NewLog(), std::vector<std::string>{"Receive from IP192.168.1.20 OpDmx:1"});
}

TEST_F(Monitor, AFullDiskKeepsTheWholeRecordsAndTheButtonUntilTheUserStops) {
  struct Case {
    std::uint64_t whole_records;  // that fit before the disk is full
    std::uint64_t part_bytes;     // of the next record that still fit
  };
  // The limit falls inside a record, exactly between two records, and inside the very first one.
  // In the first case it is 2 * 518 + 268 = 1304 bytes, and the file must end at 1036.
  for (const Case c : {Case{2, 268}, Case{1, 0}, Case{0, 100}}) {
    SCOPED_TRACE(std::to_string(c.whole_records) + " whole records and " + std::to_string(c.part_bytes));
    f.SpeedButton23->UserClick();
    program.NewLog();
    std::string expected;
    {
      lumivane::testing::FileSizeLimit full(c.whole_records * 518 + c.part_bytes);
      // One frame more than fits is sent, so the last one runs into the limit. The limit ends with
      // this block, before the file is read back.
      for (std::uint8_t seq = 1; seq <= c.whole_records + 1; ++seq) {
        program.Receive(ArtDmx(seq, 0, 0, Filled(seq)), kNode);
        if (seq <= c.whole_records) expected += FrameRecord(seq, 30, 0, 0, Filled(seq));
      }
    }
    // With room again, nothing more goes to the file: it ends on its last whole record.
    program.Receive(ArtDmx(200, 0, 0, Filled(9)), kNode);
    // Sequence 255 would log the progress line if recording were still going on, so the single log
    // line expected below also proves that it has ended.
    program.Receive(ArtDmx(255, 0, 0, Filled(9)), kNode);
    EXPECT_EQ(Record(), expected);
    const auto log = program.NewLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_TRUE(log[0].starts_with("Recording ended: Cannot write to korvelan.dmx")) << log[0];
    const auto errors = program.TakeErrors();
    ASSERT_EQ(errors.size(), 1u);  // one message box, not one per frame
    EXPECT_TRUE(errors[0].starts_with("Cannot write to korvelan.dmx")) << errors[0];
    EXPECT_EQ(f.SpeedButton23->Caption(), "停止");

    // The three cases share one program, so this stop is also needed for the next case's first
    // click to start a recording and not end one.
    f.SpeedButton23->UserClick();  // the user's stop only closes the file
    EXPECT_EQ(f.SpeedButton23->Caption(), "录制");
    EXPECT_EQ(program.NewLog(), (std::vector<std::string>{
                                    "录制文件已保存 korvelan.dmx1",
                                    "incomplete: " + std::to_string(c.whole_records) + " whole records"}));
    EXPECT_EQ(Record(), expected);
    EXPECT_TRUE(program.TakeErrors().empty());
  }
}

// Uses no fixture, because service mode is an option that must be given before the program is
// built.
TEST(MonitorButtons, TheRecordButtonShowsOnlyInServiceMode) {
  TestProgram plain;
  EXPECT_FALSE(plain.Form1().SpeedButton23->Visible());
  lumivane::testing::TestProgramOptions options;
  options.program.service_mode = true;
  TestProgram service(options);
  EXPECT_TRUE(service.Form1().SpeedButton23->Visible());
  EXPECT_FALSE(service.Form1().SpeedButton24->Visible());
}

}  // namespace
