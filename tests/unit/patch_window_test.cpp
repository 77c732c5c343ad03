// The patch window: opening it from the RDM page, the map and its selection, dragging a fixture, the
// Odd/Even pattern and the patch list file.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/test_program.h"
#include "tests/unit/rdm_golden_packets.h"

namespace {

using lumivane::TForm1;
using lumivane::TForm2;
using lumivane::UidEntry;
using lumivane::testing::TestProgram;

// A device as discovery leaves it: an entry of the table and an item of the device combo.
void AddDevice(TestProgram& program, std::uint64_t uid, std::uint16_t start, std::uint16_t footprint,
               std::uint16_t port_address = 0) {
  // Table and combo grow together, so index k means the same device in both. The old DeviceCount
  // is the free table index, and the combo text carries k + 1.
  TForm1& f = program.Form1();
  const auto k = static_cast<std::size_t>(f.Devices.DeviceCount++);
  // UidEntry takes Port-Address and flag before footprint and start, unlike this helper's own
  // parameters.
  f.Devices.UidTable[k] = UidEntry{uid, port_address, 0, footprint, start};
  f.ComboBox_UID->AddItem("device " + std::to_string(k + 1));
}

// The list as text, one string a row: caption, start address counted from 1, footprint. The at()
// calls throw if a row lacks a column, so a missing cell fails the test instead of reading past
// the end.
std::vector<std::string> Rows(const TForm2& patch) {
  std::vector<std::string> rows;
  for (std::size_t i = 0; i < patch.ListView1->Count(); ++i) {
    const auto& item = patch.ListView1->Item(i);
    rows.push_back(item.Caption + ", " + item.SubItems.at(0) + ", " + item.SubItems.at(1));
  }
  return rows;
}

// The pointer in the middle of a slot's cell at the design size (22 x 22 pixels).
int XOf(int slot) { return (slot % 32) * 22 + 11; }
// Slot 70 lies in column 6 of row 2, so its middle is at x = 143, y = 55.
int YOf(int slot) { return (slot / 32) * 22 + 11; }

// Opening reorders the shared device table itself, not just the view, so indices held elsewhere
// must move with their device. Two devices with start 49 show that the sort is stable.
TEST(PatchWindow, OpeningSortsTheTableByStartKeepingEqualStartsInOrderAndTheRdmPageFollowsItsDevice) {
  TestProgram program;
  AddDevice(program, 0xA, 99, 12);  // address 100
  AddDevice(program, 0xB, 0, 8);    // address 1
  AddDevice(program, 0xC, 49, 4);   // address 50
  AddDevice(program, 0xD, 49, 2);   // address 50 too, found later
  TForm1& f = program.Form1();
  // Index 0 is device A, which sorts to the end. Both the target index and the combo's selection
  // must then read 3, or the RDM page would talk to another fixture.
  f.Devices.RdmTargetIndex = 0;
  f.ComboBox_UID->SetItemIndex(0);  // the device at 100 is the RDM page's

  f.ImageB->UserClick();
  TForm2& patch = program.Form2();
  EXPECT_TRUE(patch.Visible());
  EXPECT_EQ(Rows(patch),
            (std::vector<std::string>{"No.1, 1, 8", "No.2, 50, 4", "No.3, 50, 2", "No.4, 100, 12"}));
  std::vector<std::uint64_t> uids;
  for (std::size_t k = 0; k < 4; ++k) uids.push_back(f.Devices.UidTable[k].Uid);
  EXPECT_EQ(uids, (std::vector<std::uint64_t>{0xB, 0xC, 0xD, 0xA}));
  EXPECT_EQ(f.Devices.UidTable[3].Footprint, 12);
  EXPECT_EQ(f.Devices.RdmTargetIndex, 3);
  EXPECT_EQ(f.ComboBox_UID->ItemIndex(), 3);
  EXPECT_EQ(patch.ListView1->ItemIndex(), -1);
}

// A paint the front end asks for must leave IdentifyPasses alone, or merely uncovering the window
// would start fixtures flashing. Selecting a row sets it to 2.
TEST(PatchWindow, SelectingARowShowsItsFixtureOnTheMapAndArmsTwoIdentifySweepsWhichTheFrontEndsPaintsDoNot) {
  TestProgram program;
  AddDevice(program, 0x0D0A00000123, 16, 4);
  AddDevice(program, 0x0000000000AB, 40, 3);
  program.Form1().ImageB->UserClick();
  TForm2& patch = program.Form2();

  patch.PaintBox1->Repaint();  // as the front end asks when the window comes on screen
  // Checked before any selection, so a count above 0 could only come from opening or repainting.
  EXPECT_EQ(program.Form1().Devices.IdentifyPasses, 0);
  ASSERT_EQ(patch.PaintBox1->Canvas().Ops().size(), 512u);
  EXPECT_EQ(patch.Patch.CellWidth, 22);
  EXPECT_EQ(patch.Patch.CellHeight, 22);
  EXPECT_EQ(patch.PaintBox1->Canvas().Ops()[16].brush, vcl::clBlue);
  EXPECT_EQ(patch.PaintBox1->Canvas().Ops()[17].brush, vcl::clLime);
  EXPECT_EQ(patch.LabelAddr->Caption(), "Address:001");

  patch.ListView1->UserClickRow(1);
  EXPECT_EQ(program.Form1().Devices.IdentifyPasses, 2);
  EXPECT_EQ(patch.Patch.DragSlot, 40);
  // Slot 40 is shown as address 41, without the zero padding of the caption before the first
  // selection. The fader bank follows: the scroll bar goes to 40 and the first fader is labelled
  // 41.
  EXPECT_EQ(patch.LabelAddr->Caption(), "Address:41");
  EXPECT_EQ(patch.LabelUID->Caption(), "UID:0xAB");
  EXPECT_EQ(patch.ScrollBarDMX->Position(), 40);
  EXPECT_EQ(patch.Label_C[0]->Caption(), "41");
  const auto& ops = patch.PaintBox1->Canvas().Ops();
  EXPECT_EQ(ops[40].brush, vcl::clBlue);
  // A selected fixture counts twice per slot, which gives the fill for two. Its first slot stays
  // blue because the start mark wins at that count.
  EXPECT_EQ(ops[41].brush, vcl::clPurple);  // the selected fixture
  EXPECT_EQ(ops[17].brush, vcl::clLime);

  patch.ListView1->UserClickRow(0);
  // The label drops the leading zero of a twelve-digit UID: 0x0D0A00000123 is shown as
  // 0xD0A00000123.
  EXPECT_EQ(patch.LabelUID->Caption(), "UID:0xD0A00000123");
}

// Tries the cells on either side of the fixture's last slot, and the one before its first. The log
// line is written for hits and misses alike.
TEST(PatchWindow, APressLogsTheOneBasedCellAndPicksOnlyTheFixtureWhoseCellsItHits) {
  TestProgram program;
  AddDevice(program, 0x1, 16, 4);  // slots 16..19
  program.Form1().ImageB->UserClick();
  TForm2& patch = program.Form2();
  patch.PaintBox1->Repaint();
  // Reading the log here drops the lines from opening, so the comparison at the end sees the three
  // presses alone.
  program.NewLog();

  patch.PaintBox1->UserMouseDown(vcl::TMouseButton::Left, XOf(15), YOf(15));
  patch.PaintBox1->UserMouseUp(vcl::TMouseButton::Left, XOf(15), YOf(15));
  EXPECT_EQ(patch.ListView1->ItemIndex(), -1);
  patch.PaintBox1->UserMouseDown(vcl::TMouseButton::Left, XOf(19), YOf(19));
  patch.PaintBox1->UserMouseUp(vcl::TMouseButton::Left, XOf(19), YOf(19));
  EXPECT_EQ(patch.ListView1->ItemIndex(), 0);
  EXPECT_EQ(program.Form1().Devices.UidTable[0].StartSlot, 16);  // a press without a move keeps the start
  patch.PaintBox1->UserMouseDown(vcl::TMouseButton::Left, XOf(20), YOf(20));
  EXPECT_EQ(patch.ListView1->ItemIndex(), 0);  // a miss keeps the selection
  EXPECT_EQ(program.NewLog(), (std::vector<std::string>{"RDM Start Address:16", "RDM Start Address:20",
                                                        "RDM Start Address:21"}));
}

// Follows one drag through press, moves and release. The start under way lives in Patch.DragSlot,
// and the table gets it at mouse up. LastDragCell records the pointer's cell even where the
// fixture does not fit.
TEST(PatchWindow, DraggingMovesTheFixtureWithinTheMapAndMouseUpStoresTheStart) {
  TestProgram program;
  AddDevice(program, 0x1, 0, 12);
  AddDevice(program, 0x2, 200, 0);
  program.Form1().ImageB->UserClick();
  TForm2& patch = program.Form2();
  patch.PaintBox1->Repaint();
  TForm1& f = program.Form1();

  patch.PaintBox1->UserMouseDown(vcl::TMouseButton::Left, XOf(0), YOf(0));
  ASSERT_EQ(patch.ListView1->ItemIndex(), 0);
  // The press has selected the fixture, which arms the sweeps itself. Clearing the count shows
  // what the move adds.
  f.Devices.IdentifyPasses = 0;
  patch.PaintBox1->UserMouseMove(XOf(70), YOf(70));
  EXPECT_EQ(patch.Patch.DragSlot, 70);
  EXPECT_EQ(f.Devices.IdentifyPasses, 2);  // each new cell repaints
  EXPECT_EQ(patch.LabelAddr->Caption(), "Address:71");
  // Beyond the last column the fixture stays in its row instead of wrapping into the next.
  patch.PaintBox1->UserMouseMove(32 * 22 + 5, YOf(70));
  // Row 2, last column: 2 * 32 + 31 = 95.
  EXPECT_EQ(patch.Patch.DragSlot, 95);
  // A footprint of 12 cannot start beyond slot 500: the map still follows the pointer.
  patch.PaintBox1->UserMouseMove(XOf(500), YOf(500));
  // 500 + 12 = 512, so the fixture just fits. At 501 its end would be 513, and DragSlot keeps 500
  // while LastDragCell goes on to 501.
  EXPECT_EQ(patch.Patch.DragSlot, 500);
  f.Devices.IdentifyPasses = 0;
  patch.PaintBox1->UserMouseMove(XOf(501), YOf(501));
  EXPECT_EQ(patch.Patch.DragSlot, 500);
  EXPECT_EQ(patch.Patch.LastDragCell, 501);
  // The pointer reached a new cell, so the map was repainted and the sweeps armed although the
  // fixture stayed put.
  EXPECT_EQ(f.Devices.IdentifyPasses, 2);
  patch.PaintBox1->UserMouseMove(9999, 9999);
  EXPECT_EQ(patch.Patch.DragSlot, 500);
  patch.PaintBox1->UserMouseUp(vcl::TMouseButton::Left, 9999, 9999);
  // Mouse up stores DragSlot, not the cell under the pointer, which is held to 511 here and would
  // not fit twelve slots.
  EXPECT_EQ(f.Devices.UidTable[0].StartSlot, 500);
  // Without the button held nothing moves.
  patch.PaintBox1->UserMouseMove(XOf(3), YOf(3));
  EXPECT_EQ(patch.Patch.DragSlot, 500);

  // A fixture of footprint 0 can be placed on the last slot, not beyond it.
  patch.ListView1->UserClickRow(1);
  // This press lies outside the map and picks nothing, so the row clicked above stays selected and
  // is the one dragged.
  patch.PaintBox1->UserMouseDown(vcl::TMouseButton::Left, 9999, 9999);
  patch.PaintBox1->UserMouseMove(9999, 9999);
  patch.PaintBox1->UserMouseUp(vcl::TMouseButton::Left, 9999, 9999);
  EXPECT_EQ(f.Devices.UidTable[1].StartSlot, 511);
}

// Buffer index 0 is slot 1, so the first click lights the odd slots while the caption changes to
// Even, the half the next click will light.
TEST(PatchWindow, OddEvenLightsOneHalfOfTheSlotsAndTheCaptionNamesTheOther) {
  TestProgram program;
  TForm2& patch = program.Form2();
  patch.SpeedButton2->UserClick();
  EXPECT_EQ(patch.SpeedButton2->Caption(), "Even");
  EXPECT_EQ(program.Form1().DmxOutBuffer[0], 255);
  EXPECT_EQ(program.Form1().DmxOutBuffer[1], 0);
  EXPECT_EQ(program.Form1().DmxOutBuffer[510], 255);
  // The value labels follow the buffer, index by index.
  EXPECT_EQ(patch.Label_D[0]->Caption(), "255");
  patch.SpeedButton2->UserClick();
  EXPECT_EQ(patch.SpeedButton2->Caption(), "Odd");
  EXPECT_EQ(program.Form1().DmxOutBuffer[0], 0);
  EXPECT_EQ(program.Form1().DmxOutBuffer[1], 255);
  EXPECT_EQ(patch.Label_D[1]->Caption(), "255");
  // The faders that moved sent their ArtDmx; the fader tests check those packets.
  EXPECT_EQ(program.Endpoint().Take().size(), 6u + 12u);
}

// Built from a pair of iterators, so zero bytes stay in the string instead of ending it.
std::string PatchFileBytes(std::initializer_list<std::uint8_t> bytes) {
  return std::string(bytes.begin(), bytes.end());
}

// The file holds fewer entries than the table, so a load that only overwrote rows would leave a
// fourth device behind. It also keeps the file's order: addresses 1, 601 and 33 are listed as they
// come, unlike on opening.
TEST(PatchWindow, LoadListReplacesTheTableListAndCombosWithTheFileAndLeavesNoSelection) {
  TestProgram program;
  AddDevice(program, 0x99, 5, 1);
  AddDevice(program, 0x98, 6, 1);
  AddDevice(program, 0x97, 7, 1);
  AddDevice(program, 0x96, 8, 1);
  TForm1& f = program.Form1();
  // The file format has no place for this flag. Setting it beforehand shows that loading writes
  // the other fields of an entry and leaves this one.
  f.Devices.UidTable[0].IdentifyFlag = 1;
  f.ImageB->UserClick();
  TForm2& patch = program.Form2();
  // A row is selected first, so that the -1 expected below shows the load clearing it.
  patch.ListView1->UserClickRow(2);
  program.ExeDir().Write(
      "three.LUMIVANE",
      PatchFileBytes({3,    0,    0,    0,                             // N = 3
                      0x23, 0x01, 0x00, 0x00, 0x0A, 0x0D, 0xEE, 0xEE,  // UID, top bytes set
                      0x00, 0x00, 0x0C, 0x00, 0x00, 0x00,              // start 0, 12, universe 0
                      0x02, 0,    0,    0,    0,    0,    0,    0,    0x58, 0x02, 0x04, 0x00, 0x01, 0x00,
                      0x03, 0,    0,    0,    0,    0,    0,    0,    0x20, 0x00, 0x02, 0x00, 0x11, 0x00}));
  f.Devices.IdentifyPasses = 0;
  // The answer the open dialog will give, queued before the click because the handler asks for it
  // while it runs.
  program.FrontEnd().open_answers.push_back((program.ExeDir().Path() / "three.LUMIVANE").string());
  patch.SpeedButton5->UserClick();

  EXPECT_EQ(Rows(patch), (std::vector<std::string>{"No.1, 1, 12", "No.2, 601, 4", "No.3, 33, 2"}));
  // Loaded UIDs are written with at least two hex digits: 2 becomes 0x02, and a longer one gets no
  // leading zero.
  EXPECT_EQ(f.ComboBox_UID->Items(),
            (std::vector<std::string>{"1 UID:0xD0A00000123", "2 UID:0x02", "3 UID:0x03"}));
  EXPECT_EQ(f.Devices.DeviceCount, 3);
  EXPECT_EQ(f.Devices.UidTable[0].Uid, 0x0D0A00000123u);
  EXPECT_EQ(f.Devices.UidTable[0].IdentifyFlag, 1);  // not in the file: kept
  // The start is kept as the file has it, 0x0258 = 600, though the map ends at slot 511. The list
  // shows it as 601.
  EXPECT_EQ(f.Devices.UidTable[1].StartSlot, 600);
  EXPECT_EQ(f.Devices.UidTable[2].PortAddress, 0x11);
  EXPECT_EQ(patch.ListView1->ItemIndex(), -1);
  // The load repaints the map itself, which arms two sweeps just as a selection does.
  EXPECT_EQ(f.Devices.IdentifyPasses, 2);
  EXPECT_EQ(patch.PaintBox1->Canvas().Ops()[32].brush, vcl::clBlue);  // a start beyond the map marks nothing
  EXPECT_TRUE(program.TakeErrors().empty());
}

// The file must be judged in full before the list, the combo or the table is touched: a refusal
// halfway through would leave the three out of step.
TEST(PatchWindow, ABadPatchFileIsRefusedAndLeavesEverythingAsItWas) {
  struct Case {
    const char* what;
    std::string bytes;
    std::string reason;  // the line after the generic one
  };
  // The third case claims two entries but carries one: 4 + 14 = 18 bytes, where 4 + 2 * 14 = 32
  // are needed.
  const Case cases[] = {
      {"negative count", PatchFileBytes({0xFF, 0xFF, 0xFF, 0xFF}),
       "Patch list refused: count -1 is not within 0..512"},
      {"513 entries", PatchFileBytes({0x01, 0x02, 0x00, 0x00}),
       "Patch list refused: count 513 is not within 0..512"},
      {"shorter than its count", PatchFileBytes({2, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0}),
       "Patch list refused: 18 bytes, too short for its 2 entries (32 bytes)"},
      {"no count", PatchFileBytes({1}),
       "Patch list refused: the file ends before its 4-byte count (1 of 4 bytes)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new program for each case, so that neither a log line nor a changed table carries over to
    // the next.
    TestProgram program;
    AddDevice(program, 0x55, 9, 3);
    program.Form1().ImageB->UserClick();
    const std::vector<std::string> items = program.Form1().ComboBox_UID->Items();
    program.ExeDir().Write("bad.LUMIVANE", c.bytes);
    program.FrontEnd().open_answers.push_back((program.ExeDir().Path() / "bad.LUMIVANE").string());
    program.NewLog();
    program.Form2().SpeedButton5->UserClick();
    // The generic line comes first and the reason second. The comparison covers the whole log, so
    // an extra line fails too.
    EXPECT_EQ(program.NewLog(), (std::vector<std::string>{"Fail to Open File!!!", c.reason}));
    EXPECT_EQ(Rows(program.Form2()), std::vector<std::string>{"No.1, 10, 3"});
    EXPECT_EQ(program.Form1().ComboBox_UID->Items(), items);
    EXPECT_EQ(program.Form1().Devices.DeviceCount, 1);
  }
}

// With no bytes to judge, the reason names the path instead of a count or a size.
TEST(PatchWindow, APatchFileThatCannotBeOpenedIsNamedAfterTheGenericLine) {
  TestProgram program;
  AddDevice(program, 0x55, 9, 3);
  program.Form1().ImageB->UserClick();
  const std::string missing = (program.ExeDir().Path() / "gone.LUMIVANE").string();
  program.FrontEnd().open_answers.push_back(missing);
  program.NewLog();
  program.Form2().SpeedButton5->UserClick();
  EXPECT_EQ(program.NewLog(),
            (std::vector<std::string>{"Fail to Open File!!!", "Patch list refused: cannot open " + missing}));
  EXPECT_EQ(Rows(program.Form2()), std::vector<std::string>{"No.1, 10, 3"});
}

// Discovery must count on from the loaded list. If it kept a count of its own, the new device
// would overwrite a loaded entry or get a number already in use.
TEST(PatchWindow, ADeviceDiscoveredAfterALoadIsAppendedAfterTheLoadedEntries) {
  TestProgram program;
  program.Form1().ImageB->UserClick();
  program.ExeDir().Write("three.LUMIVANE", PatchFileBytes({3,    0, 0, 0,                                //
                                                           0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0,  //
                                                           0x02, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0,  //
                                                           0x03, 0, 0, 0, 0, 0, 0, 0, 2, 0, 1, 0, 0, 0}));
  program.FrontEnd().open_answers.push_back((program.ExeDir().Path() / "three.LUMIVANE").string());
  program.Form2().SpeedButton5->UserClick();
  // A reply with one UID that the loaded file does not hold, so it has to be added as a fourth
  // device.
  program.Receive(lumivane::golden::TodData(0, 0, 0x00, {lumivane::golden::kThreeUids[0]},
                                            lumivane::golden::kFirstUidCheck),
                  "192.168.1.20");
  TForm1& f = program.Form1();
  EXPECT_EQ(f.Devices.DeviceCount, 4);
  ASSERT_EQ(f.ComboBox_UID->Items().size(), 4u);
  EXPECT_EQ(f.Devices.UidTable[3].Uid, 0x0D0A00000123u);
  EXPECT_EQ(f.ComboBox_UID->Items()[2], "3 UID:0x03");
  // rfind with position 0 tests for a prefix, so whatever follows the UID is left open. A
  // discovered UID is padded to twelve digits here, unlike a loaded one.
  EXPECT_EQ(f.ComboBox_UID->Items()[3].rfind("4 UID:0x0D0A00000123", 0), 0u);
}

// A count of 0 is a valid list, not a refusal: it replaces the device that was there with nothing.
TEST(PatchWindow, AnEmptyListFileEmptiesTheListTheComboAndTheTable) {
  TestProgram program;
  AddDevice(program, 0x55, 9, 3);
  program.Form1().ImageB->UserClick();
  program.ExeDir().Write("empty.LUMIVANE", PatchFileBytes({0, 0, 0, 0}));
  program.FrontEnd().open_answers.push_back((program.ExeDir().Path() / "empty.LUMIVANE").string());
  program.Form2().SpeedButton5->UserClick();
  EXPECT_TRUE(Rows(program.Form2()).empty());
  EXPECT_TRUE(program.Form1().ComboBox_UID->Items().empty());
  EXPECT_EQ(program.Form1().Devices.DeviceCount, 0);
}

// The paint box grows by as much as the window, to 1426 by 706. The width gives (1426 - 705) * 22
// / 705 = 22 more pixels a cell, hence 44. Resizing must not set fixtures flashing, so the sweeps
// stay at 0.
TEST(PatchWindow, AWiderWindowGivesLargerCellsWithoutArmingIdentify) {
  TestProgram program;
  TForm2& patch = program.Form2();
  patch.UserResize(patch.Width() + 713, patch.Height() + 353);
  EXPECT_EQ(patch.PaintBox1->Width(), 1426);
  EXPECT_EQ(patch.Patch.CellWidth, 44);
  EXPECT_EQ(patch.Patch.CellHeight, 44);
  EXPECT_EQ(program.Form1().Devices.IdentifyPasses, 0);
}

// One character for each slot, in slot order. The fixture covers slots 1 to 3 and is selected: b
// is its blue first slot, p its purple others, and a dot is a free cell.
TEST(PatchWindow, TheMapsDumpShowsEachCellsFillAsTheFrontEndDrawsIt) {
  TestProgram program;
  AddDevice(program, 0x1, 1, 3);
  program.Form1().ImageB->UserClick();
  program.Form2().ListView1->UserClickRow(0);
  const std::string dump = program.Form2().PaintBox1->Describe();
  ASSERT_EQ(dump.size(), 512u);
  EXPECT_EQ(dump.substr(0, 6), ".bpp..");
}

// The devices are added in the reverse of their address order, so the file shows that saving
// follows the table as sorted on opening.
TEST(PatchWindow, SaveListWritesTheListedEntriesAndLoadingThemBackGivesTheSameTable) {
  TestProgram program;
  AddDevice(program, 0x0D0A00000123, 16, 12, 1);
  AddDevice(program, 0x0D0A00000124, 0, 2, 0x7FFF);
  program.Form1().ImageB->UserClick();
  const std::string path = (program.ExeDir().Path() / "PATCH.LUMIVANE").string();
  program.FrontEnd().save_answers.push_back(path);
  program.NewLog();
  program.Form2().SpeedButton4->UserClick();
  EXPECT_EQ(program.NewLog(), std::vector<std::string>{"Saved " + path});
  EXPECT_EQ(program.ExeDir().Read("PATCH.LUMIVANE"),
            PatchFileBytes({2,    0,    0,    0,                             // N
                            0x24, 0x01, 0x00, 0x00, 0x0A, 0x0D, 0x00, 0x00,  // the one at address 1 first
                            0x00, 0x00, 0x02, 0x00, 0xFF, 0x7F,              // start 0, 2 slots, 32767
                            0x23, 0x01, 0x00, 0x00, 0x0A, 0x0D, 0x00, 0x00,  //
                            0x10, 0x00, 0x0C, 0x00, 0x01, 0x00}));           // start 16, 12 slots, 1
  // A copy of the whole table, taken before the clear and the load change the original.
  const std::array<UidEntry, lumivane::kUidTableSize> saved = program.Form1().Devices.UidTable;

  // Clearing in between means that the table read back comes from the file and is not simply what
  // was left standing.
  program.Form1().SpeedButton3->UserClick();  // the main window's clear: nodes and devices
  program.FrontEnd().open_answers.push_back(path);
  program.Form2().SpeedButton5->UserClick();
  // IdentifyFlag is not compared, since the file does not carry it.
  for (std::size_t k = 0; k < 2; ++k) {
    EXPECT_EQ(program.Form1().Devices.UidTable[k].Uid, saved[k].Uid);
    EXPECT_EQ(program.Form1().Devices.UidTable[k].StartSlot, saved[k].StartSlot);
    EXPECT_EQ(program.Form1().Devices.UidTable[k].Footprint, saved[k].Footprint);
    EXPECT_EQ(program.Form1().Devices.UidTable[k].PortAddress, saved[k].PortAddress);
  }
  EXPECT_EQ(Rows(program.Form2()), (std::vector<std::string>{"No.1, 1, 2", "No.2, 17, 12"}));
  EXPECT_TRUE(program.TakeErrors().empty());
}

// A failed save must not cost the user the list already on disk, so the old content is compared as
// well as the message.
TEST(PatchWindow, ASaveThatFailsIsShownAndLeavesTheOldFileWhole) {
  TestProgram program;
  AddDevice(program, 0x1, 0, 1);
  program.Form1().ImageB->UserClick();
  program.ExeDir().Write("PATCH.LUMIVANE", "old list");
  const auto path = program.ExeDir().Path() / "PATCH.LUMIVANE";
  std::filesystem::permissions(path, std::filesystem::perms::owner_read);  // a read-only file is refused
  program.FrontEnd().save_answers.push_back(path.string());
  // Drops the earlier log lines, so the empty log below speaks for the save alone.
  program.NewLog();
  program.Form2().SpeedButton4->UserClick();
  EXPECT_TRUE(program.NewLog().empty());  // the error box tells it; no "Saved" line
  const auto errors = program.TakeErrors();
  ASSERT_EQ(errors.size(), 1u);
  // The message has to name the file. The rest of its wording is not fixed here.
  EXPECT_NE(errors[0].find(path.string()), std::string::npos) << errors[0];
  EXPECT_EQ(program.ExeDir().Read("PATCH.LUMIVANE"), "old list");
}

using Bytes = std::vector<std::uint8_t>;
// ArtRdm: the destination UID at 26..31, the command class at 43, the PID at 44..45, the data from 47.
constexpr std::size_t kDestinationAt = 26;
// These offsets count from the start of the Art-Net datagram, not of the RDM message, which begins
// at 24 without its start code.
constexpr std::size_t kCommandClassAt = 43;
constexpr std::size_t kPidAt = 44;
// Byte 46, between the PID and the data, is the data length.
constexpr std::size_t kDataAt = 47;

// Gives an empty vector when the range runs past the end, so a packet that is too short fails the
// comparison instead of being read out of bounds.
Bytes Slice(const Bytes& b, std::size_t at, std::size_t n) {
  return at + n <= b.size() ? Bytes(b.begin() + static_cast<std::ptrdiff_t>(at),
                                    b.begin() + static_cast<std::ptrdiff_t>(at + n))
                            : Bytes{};
}

// Ties a drag to what goes on the wire. Requests follow the list order at the time of the click,
// and a start beyond the map is logged and skipped without ending the run. The reopening
// afterwards sorts the rows again.
TEST(PatchWindow, WriteSendsEachListedStartFiftyMillisecondsApartSkippingStartsBeyondTheMapThenReopens) {
  TestProgram program;
  AddDevice(program, 0x123456789ABC, 16, 12);
  AddDevice(program, 0x0D0A00000124, 600, 2);  // as a list file may hold it
  AddDevice(program, 0x0D0A00000125, 3, 4);
  program.Form1().ImageB->UserClick();  // sorted: ...125 at 4, ...ABC at 17, ...124 at 601
  program.Form2().ListView1->UserClickRow(0);
  program.Form2().PaintBox1->UserMouseDown(vcl::TMouseButton::Left, XOf(3), YOf(3));
  // 40 + 4 is well within 512, so the drag takes. The table is not sorted again yet: this fixture
  // stays in row 1 and is written first, though its address is now 41.
  program.Form2().PaintBox1->UserMouseMove(XOf(40), YOf(40));
  program.Form2().PaintBox1->UserMouseUp(vcl::TMouseButton::Left, XOf(40), YOf(40));
  program.Endpoint().Discard();  // what the selection's faders sent is the fader tests' business
  // Fixes the transaction numbers: the first request carries 0 and the second 1. The checksum
  // below depends on it.
  program.Form1().Devices.RdmTransactionNumber = 0;
  program.NewLog();

  program.Form2().SpeedButton6->UserClick();
  const auto sent = program.Endpoint().Take();
  // Three rows but two packets, as the fixture at 601 is skipped.
  ASSERT_EQ(sent.size(), 2u);
  const std::vector<std::string> log = program.NewLog();
  EXPECT_NE(std::find(log.begin(), log.end(), "No.3 not written: start address 601 is beyond 512"),
            log.end());
  // The second of them in full: to 12 34 56 78 9A BC, transaction 1, address 17.
  ASSERT_EQ(sent[1].bytes.size(), 304u);
  EXPECT_EQ(Slice(sent[1].bytes, 0, 24), (Bytes{'A',  'r',  't', '-', 'N', 'e', 't', 0,  // ID
                                                0x00, 0x83,                              // OpArtRdm
                                                0x00, 0x0E,                              // ProtVer 14
                                                0x01,                                    // RdmVer 1.0
                                                0,    0,    0,   0,   0,   0,   0,   0,  // filler, spare
                                                0x00, 0x00, 0x00}));  // Net, ArProcess, universe 0
  // The length of 26 counts the start code CC, which ArtRdm does not carry: 24 bytes of message
  // header and 2 of data. The checksum includes CC as well: CC plus the 25 bytes shown before it
  // add up to 1431 = 0x0597.
  EXPECT_EQ(Slice(sent[1].bytes, 24, 27), (Bytes{
                                              0x01, 0x1A,                          // length 26
                                              0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC,  // destination
                                              0x88, 0x88, 0x00, 0x00, 0x00, 0x01,  // source
                                              0x01, 0x01, 0x00, 0x00, 0x00,        // transaction 1
                                              0x30, 0x00, 0xF0, 0x02,              // SET DMX_START_ADDRESS
                                              0x00, 0x11,                          // 17
                                              0x05, 0x97,                          // checksum
                                          }));
  // The message ends at 24 + 27 = 51, and the rest of the fixed 304 bytes must be zero.
  EXPECT_EQ(Slice(sent[1].bytes, 51, 304 - 51), Bytes(304 - 51, 0));
  EXPECT_EQ(Slice(sent[0].bytes, kDestinationAt, 6), (Bytes{0x0D, 0x0A, 0x00, 0x00, 0x01, 0x25}));
  EXPECT_EQ(Slice(sent[0].bytes, kCommandClassAt, 3), (Bytes{0x30, 0x00, 0xF0}));
  EXPECT_EQ(Slice(sent[0].bytes, kDataAt, 2), (Bytes{0x00, 0x29}));  // the dragged start: address 41
  // The gap is measured between two packets really sent. The skipped row comes after them and has
  // no part in it.
  EXPECT_EQ(sent[1].at - sent[0].at, std::chrono::milliseconds(50));
  // The dragged fixture has moved behind the one at 17, and the numbers in the captions are given
  // out afresh.
  EXPECT_EQ(Rows(program.Form2()), (std::vector<std::string>{"No.1, 17, 12", "No.2, 41, 4", "No.3, 601, 2"}));
}

// The handler waits between requests while the window must stay alive. Progress callbacks may run
// during these waits, but ticks and arriving datagrams may not, since they could send packets or
// change the table being written.
TEST(PatchWindow, WritePutsItsProgressOnScreenDuringItsWaitsWithTheBusyPointerAndRunsNothingElse) {
  lumivane::testing::TestProgramOptions options;
  options.ticks_follow_clock = true;  // the ticks that fall due inside the waits come as they would
  TestProgram program(options);
  TForm1& f = program.Form1();
  for (std::uint64_t k = 0; k < 6; ++k)
    AddDevice(program, 0x0D0A00000100 + k, static_cast<std::uint16_t>(k), 1);
  f.ImageB->UserClick();
  // Without sweeps that are due, the check for stray packets further down would prove nothing.
  f.PageControl1->UserShowPage(f.TabSheet2);  // identify sweeps are due: the tick would send them
  program.Application().RunPending();
  program.Endpoint().Discard();
  // What a repaint would show: how many requests had gone out, and whether the pointer was busy.
  struct Seen {
    std::size_t sent;
    bool busy;
    std::int64_t at_ms;
  };
  std::vector<Seen> seen;
  // Takes a snapshot at each progress call. Count leaves the packets in place, so the Take after
  // the click still finds all six.
  program.FrontEnd().on_progress = [&] {
    seen.push_back({program.Endpoint().Count(), program.FrontEnd().busy,
                    std::chrono::duration_cast<std::chrono::milliseconds>(program.Clock().Now()).count()});
  };
  // Queued, not delivered: a handler that pumped messages while waiting would let this reply add a
  // seventh device in the middle of the write.
  program.ReceiveLater(lumivane::golden::TodData(0, 0, 0x00, {lumivane::golden::kThreeUids[0]},
                                                 lumivane::golden::kFirstUidCheck),
                       "192.168.1.20");
  const std::int64_t start_ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(program.Clock().Now()).count();
  program.Form2().SpeedButton6->UserClick();

  const auto requests = program.Endpoint().Take();
  ASSERT_EQ(requests.size(), 6u);  // the six SETs and nothing of the ticks in between
  for (const auto& r : requests) EXPECT_EQ((Slice(r.bytes, 43, 3)), (Bytes{0x30, 0x00, 0xF0}));
  // Busy goes on once and off once for the whole write. Switching it for each request would show
  // up as more changes.
  EXPECT_EQ(program.FrontEnd().busy_changes, (std::vector<bool>{true, false}));
  ASSERT_FALSE(seen.empty());
  // At least once in every 25 ms of the 300 ms of waits, each time with the pointer busy, and what had
  // been sent by then.
  EXPECT_GE(seen.size(), 12u);
  // Starts at the time of the click, so the gap before the first progress call is held to 25 ms
  // too.
  std::int64_t last_ms = start_ms;
  for (std::size_t i = 0; i < seen.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(seen[i].busy);
    EXPECT_LE(seen[i].at_ms - last_ms, 25);
    if (i > 0) {
      EXPECT_GE(seen[i].sent, seen[i - 1].sent);
    }
    last_ms = seen[i].at_ms;
  }
  // The first request leaves before the first wait, and the last progress call comes after the
  // sixth, so the final wait is covered as well.
  EXPECT_EQ(seen.front().sent, 1u);
  EXPECT_EQ(seen.back().sent, 6u);
  // The datagram that came meanwhile is handled after the handler, as before.
  EXPECT_EQ(f.Devices.DeviceCount, 6);
  // Delivering the queue now adds the device, which shows that the reply was held back and not
  // lost.
  program.DeliverQueued();
  EXPECT_EQ(f.Devices.DeviceCount, 7);
}

// A running sweep would switch the selected fixture on again, so cancelling has to end the sweeps
// as well as send the off requests.
TEST(PatchWindow, CancelIdentifySwitchesEveryFixtureOffEndsTheRunningSweepsAndSendsOneArtDmx) {
  TestProgram program;
  AddDevice(program, 0x0D0A00000123, 0, 1);
  AddDevice(program, 0x0D0A00000124, 1, 1);
  TForm1& f = program.Form1();
  f.ImageB->UserClick();
  // Selecting the second device arms the sweeps. The tick after the page change sends the first
  // request and moves the sweep index to 1, so the cancel comes in the middle of a sweep.
  program.Form2().ListView1->UserClickRow(1);
  program.Endpoint().Discard();
  f.PageControl1->UserShowPage(f.TabSheet2);
  program.Tick();  // the sweep has begun: device 0 switched off
  program.Endpoint().Take();
  ASSERT_EQ(f.Devices.IdentifySweepIndex, 1u);

  program.Form2().SpeedButton7->UserClick();
  const auto sent = program.Endpoint().Take();
  // Two off requests in table order, then the ArtDmx. Had the sweep merely been finished, device 0
  // would not have been addressed again.
  ASSERT_EQ(sent.size(), 3u);
  for (std::size_t k = 0; k < 2; ++k) {
    EXPECT_EQ(Slice(sent[k].bytes, kDestinationAt, 6),
              (Bytes{0x0D, 0x0A, 0x00, 0x00, 0x01, static_cast<std::uint8_t>(0x23 + k)}));
    // PID 0x1000, one byte of data, value 0.
    EXPECT_EQ(Slice(sent[k].bytes, kPidAt, 4), (Bytes{0x10, 0x00, 0x01, 0x00}));  // IDENTIFY_DEVICE, off
  }
  // 18 bytes of header and 512 slots.
  EXPECT_EQ(sent[2].bytes.size(), 530u);
  EXPECT_EQ(Slice(sent[2].bytes, 8, 2), (Bytes{0x00, 0x50}));  // ArtDmx
  EXPECT_EQ(f.Devices.IdentifyPasses, 0);
  // More ticks than the two devices need for a sweep, so a pass still pending would send something
  // here.
  for (int i = 0; i < 6; ++i) program.Tick();
  EXPECT_TRUE(program.Endpoint().Take().empty());  // the fixture does not switch on again by itself
}

}  // namespace
