// The RDM page: the tick's DEVICE_INFO passes and identify sweeps, Read, Write and Identify on the device
// chosen in the list, and the start-address entry.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/rdm_packets.h"
#include "tests/support/test_program.h"
#include "tests/unit/rdm_golden_packets.h"

namespace {

namespace golden = lumivane::golden;
using lumivane::TForm1;
using lumivane::testing::FakeEndpoint;
using lumivane::testing::TestProgram;
using lumivane::testing::TestProgramOptions;
using Bytes = std::vector<std::uint8_t>;
using Lines = std::vector<std::string>;

// Drives the RDM page through a test program whose endpoint records what is sent, and whose clock
// and ticks the tests control. Discovery fills the device table and makes two DEVICE_INFO passes
// due; ticks then send at most one request each, while Read, Write and Identify send theirs from
// the user's click. Taking the sent packets or the log also empties them, so tests discard earlier
// traffic before the action they examine. In a request the RDM message starts at byte 24, which
// puts the command class at 43, the PID at 44 and 45, and the parameter data from 47.
std::uint16_t PidOf(const FakeEndpoint::Sent& s) {
  return static_cast<std::uint16_t>(s.bytes.at(44) << 8 | s.bytes.at(45));
}
// The destination UID occupies bytes 26 to 31, and the test devices differ only in the last of
// them.
std::uint8_t DeviceIdLowOf(const FakeEndpoint::Sent& s) { return s.bytes.at(31); }

// A GET response from device 0D0A:000001xx with the given PID and data, its checksum right.
Bytes Response(std::uint8_t device, std::uint16_t pid, const Bytes& data) {
  return lumivane::testing::RdmGetResponse({0x0D, 0x0A, 0x00, 0x00, 0x01, device}, pid, data);
}

// DEVICE_INFO with footprint 12, personality 1 of `count`, start address `start`.
Bytes DeviceInfo(std::uint8_t count, std::uint16_t start = 1) {
  return lumivane::testing::DeviceInfo({.personalities = count, .start_address = start});
}

// Common ground for the page tests: a running program and its main form, with helpers to announce
// devices and to record whom the ticks address.
class RdmPanel : public ::testing::Test {
 protected:
  explicit RdmPanel(TestProgramOptions options = {}) : program(std::move(options)) {
    // Startup traffic and log lines are dropped here, so that a test counts only what it caused
    // itself.
    program.Endpoint().Take();
    program.NewLog();
  }

  // Devices 0D0A:00000123 .. on universe 0, reported by one node.
  void Discover(std::size_t count) {
    std::vector<Bytes> uids;
    for (std::size_t i = 0; i < count; ++i) {
      // The last byte counts up from 0x23, so list index 1 is device 0x24.
      uids.push_back({0x0D, 0x0A, 0x00, 0x00, 0x01, static_cast<std::uint8_t>(0x23 + i)});
    }
    // The check value is computed on the test's side because the list length varies; a wrong one
    // would fail the trailer check.
    program.Receive(golden::TodData(0, 0, 0x00, uids, golden::TestSideCrc(uids)), "2.168.1.20");
    program.NewLog();
  }

  // The device each tick addressed (its last UID byte), or 0 for a tick that sent nothing.
  std::vector<int> TickTargets(int ticks) {
    std::vector<int> targets;
    for (int t = 0; t < ticks; ++t) {
      program.Tick();
      const auto sent = program.Endpoint().Take();
      // One request per tick is the pacing rule of the polling, and it is checked for each tick of
      // every test that uses this helper.
      EXPECT_LE(sent.size(), 1u);
      // 0 can stand for silence because device numbers begin at 0x23.
      targets.push_back(sent.empty() ? 0 : DeviceIdLowOf(sent[0]));
    }
    return targets;
  }

  // Must be declared before f, because members are initialised in this order and f refers to a
  // form the program owns.
  TestProgram program;
  TForm1& f = program.Form1();
};

TEST_F(RdmPanel, ADiscoveryOfThreeDevicesPollsEachTwiceOverEightTicks) {
  Discover(3);
  // Each pass takes one tick per device and one silent tick that ends it: 2 x (3 + 1) = 8. The
  // last two ticks show that nothing follows.
  EXPECT_EQ(TickTargets(10), (std::vector<int>{0x23, 0x24, 0x25, 0, 0x23, 0x24, 0x25, 0, 0, 0}));
  EXPECT_EQ(f.Devices.DeviceInfoPasses, 0);
}

TEST_F(RdmPanel, PassesWaitWhileAnotherPageIsShown) {
  Discover(3);
  // Leaving the page suspends the passes without using them up: after five silent ticks the
  // polling still starts at the first device.
  f.PageControl1->UserShowPage(f.TabSheet1);
  EXPECT_EQ(TickTargets(5), (std::vector<int>{0, 0, 0, 0, 0}));
  f.PageControl1->UserShowPage(f.TabSheet2);
  EXPECT_EQ(TickTargets(2), (std::vector<int>{0x23, 0x24}));
}

TEST_F(RdmPanel, WithoutDevicesPassesAndSweepsCountDownSendingNothing) {
  f.Devices.DeviceInfoPasses = 2;
  f.Devices.IdentifyPasses = 2;
  // With an empty table a single tick finishes a whole pass. The DEVICE_INFO passes run out first,
  // which is why IdentifyPasses still holds 2 after these two ticks.
  EXPECT_EQ(TickTargets(2), (std::vector<int>{0, 0}));
  EXPECT_EQ(f.Devices.DeviceInfoPasses, 0);
  EXPECT_EQ(f.Devices.IdentifyPasses, 2);
  EXPECT_EQ(TickTargets(2), (std::vector<int>{0, 0}));
  EXPECT_EQ(f.Devices.IdentifyPasses, 0);
}

TEST_F(RdmPanel, IdentifySweepsSwitchOnOnlyThePatchWindowsSelectionAfterThePolling) {
  Discover(5);
  for (int row = 0; row < 5; ++row) f.Form2->ListView1->AddItem({"No." + std::to_string(row + 1), {}});
  // Row 3 counts from 0 and so matches the fourth device, 0x26.
  f.Form2->ListView1->SetItemIndex(3);
  f.Devices.IdentifyPasses = 2;
  // The two DEVICE_INFO passes (12 ticks) go first: no identify request meanwhile.
  for (int t = 0; t < 12; ++t) {
    program.Tick();
    for (const auto& s : program.Endpoint().Take()) EXPECT_EQ(PidOf(s), 0x0060);
  }
  std::vector<std::uint8_t> values;
  std::vector<int> targets;
  for (int t = 0; t < 12; ++t) {
    program.Tick();
    const auto sent = program.Endpoint().Take();
    // The silent tick at the end of a sweep is recorded as target 0 but adds no value, so targets
    // holds 12 entries and values only 10.
    if (sent.empty()) {
      targets.push_back(0);
      continue;
    }
    EXPECT_EQ(PidOf(sent[0]), 0x1000);
    targets.push_back(DeviceIdLowOf(sent[0]));
    values.push_back(sent[0].bytes.at(47));
  }
  EXPECT_EQ(targets, (std::vector<int>{0x23, 0x24, 0x25, 0x26, 0x27, 0, 0x23, 0x24, 0x25, 0x26, 0x27, 0}));
  // The sweep also sends 0 to the devices that are not selected, which switches them off. The ones
  // at positions 3 and 8 both belong to device 0x26, once per sweep.
  EXPECT_EQ(values, (std::vector<std::uint8_t>{0, 0, 0, 1, 0, 0, 0, 0, 1, 0}));
  EXPECT_EQ(f.Devices.IdentifyPasses, 0);
  EXPECT_EQ(f.Devices.UidTable[3].IdentifyFlag, 1);
}

TEST_F(RdmPanel, ReadAsksTheChosenDeviceForEverythingAndOnePersonalityPerCount) {
  Discover(3);
  f.Devices.DeviceInfoPasses = 0;
  f.Devices.PersonalityCount = 4;
  // A leftover entry from an earlier device; Read has to clear it, as the check for an empty list
  // below confirms.
  f.ComboBox_personality->AddItem("Mode 9(1ch)");
  // Setting the index from code does not start a Read, unlike UserSelect, so the eight requests
  // all come from the button.
  f.ComboBox_UID->SetItemIndex(1);
  // Read must take its device from the list and not from this index; afterwards the index has
  // moved to 1.
  f.Devices.RdmTargetIndex = 2;  // where a polling pass left it
  f.SpeedButton8->UserClick();
  const auto sent = program.Endpoint().Take();
  ASSERT_EQ(sent.size(), 8u);
  const std::vector<std::uint16_t> pids = {0x0060, 0x0082, 0x0081, 0x0080, 0x00E1, 0x00E1, 0x00E1, 0x00E1};
  for (std::size_t i = 0; i < sent.size(); ++i) {
    EXPECT_EQ(PidOf(sent[i]), pids[i]);
    EXPECT_EQ(DeviceIdLowOf(sent[i]), 0x24);
    if (i > 0) {
      // The requests are spaced by waits of 50 ms inside Read, measured on the test clock.
      EXPECT_EQ(sent[i].at - sent[i - 1].at, std::chrono::milliseconds(50));
    }
  }
  // The first four requests are fixed; from the fifth on, byte 47 carries the personality number,
  // counted from 1.
  for (std::size_t n = 1; n <= 4; ++n) EXPECT_EQ(sent[3 + n].bytes.at(47), n);
  EXPECT_TRUE(f.ComboBox_personality->Items().empty());
  EXPECT_EQ(f.Devices.RdmTargetIndex, 1);
}

TEST_F(RdmPanel, ReadAsksForThePersonalitiesOfTheDeviceBeingReadNotThePreviousOne) {
  Discover(2);
  // Were this old count used, Read would send 4 + 1 = 5 requests and not the 4 + 3 = 7 expected
  // below.
  f.Devices.PersonalityCount = 1;  // what the device read before reported
  // The device answers DEVICE_INFO at once: 3 personalities. The reply waits in the queue.
  program.ReceiveLater(Response(0x24, 0x0060, DeviceInfo(3, 25)), "2.168.1.20");
  f.ComboBox_UID->UserSelect(1);
  const auto sent = program.Endpoint().Take();
  ASSERT_EQ(sent.size(), 7u);
  EXPECT_EQ(sent[6].bytes.at(47), 3);
  EXPECT_EQ(f.Edit_address->Text(), "25");
  EXPECT_EQ(f.ComboBox_UID->Items()[1], "2 UID:0x0D0A00000124 Addr:025 Ch:012 Uni:0");
}

TEST_F(RdmPanel, WriteSendsTheEditedValuesToTheChosenDeviceAndReadsItBack) {
  Discover(3);
  f.Devices.DeviceInfoPasses = 0;
  f.ComboBox_UID->SetItemIndex(0);
  f.Devices.RdmTargetIndex = 2;
  // This reply describes personality 2 with 16 slots and becomes the only entry in the box.
  // Choosing index 0 must therefore send personality 2, the number behind the entry and not its
  // position.
  program.Receive(Response(0x23, 0x00E1, {0x02, 0x00, 0x10}), "2.168.1.20");
  f.ComboBox_personality->SetItemIndex(0);
  f.Edit_address->SetText("17");
  f.Edit_DeviceName->SetText("Stage");
  f.SpeedButton9->UserClick();
  const auto sent = program.Endpoint().Take();
  // The order is start address, personality, label, and finally a DEVICE_INFO request that reads
  // the result back.
  ASSERT_EQ(sent.size(), 4u);
  for (const auto& s : sent) EXPECT_EQ(DeviceIdLowOf(s), 0x23);
  // Command class 0x30 is SET; then come PID 0x00F0, a data length of 2 and the address 17 as
  // 0x0011.
  EXPECT_EQ((Bytes(sent[0].bytes.begin() + 43, sent[0].bytes.begin() + 49)),
            (Bytes{0x30, 0x00, 0xF0, 0x02, 0x00, 0x11}));
  EXPECT_EQ((Bytes(sent[1].bytes.begin() + 43, sent[1].bytes.begin() + 48)),
            (Bytes{0x30, 0x00, 0xE0, 0x01, 0x02}));
  EXPECT_EQ((Bytes(sent[2].bytes.begin() + 43, sent[2].bytes.begin() + 52)),
            (Bytes{0x30, 0x00, 0x82, 0x05, 'S', 't', 'a', 'g', 'e'}));
  EXPECT_EQ(PidOf(sent[3]), 0x0060);
}

TEST_F(RdmPanel, WriteRefusesAPastedStartAddressOutside1To512AndSendsNothingOfIt) {
  Discover(1);
  f.Devices.DeviceInfoPasses = 0;
  f.ComboBox_UID->SetItemIndex(0);
  // Each fails the change handler's conversion (an error box) and stays in the edit.
  for (const std::string pasted : {"abc", "0x20", "12ab", "-5", " 17"}) {
    SCOPED_TRACE(pasted);
    f.Edit_address->UserPaste(pasted);
    EXPECT_EQ(program.TakeErrors().size(), 1u);
    // The refused text must still be in the edit, or the click would test some other value.
    ASSERT_EQ(f.Edit_address->Text(), pasted);
    f.SpeedButton9->UserClick();
    // A bad address holds back the whole Write, including the label and the read-back.
    EXPECT_TRUE(program.Endpoint().Take().empty());
    EXPECT_EQ(program.NewLog(),
              Lines{"Write not sent: the start address \"" + pasted + "\" is not within 1..512"});
  }
  // A number the edit holds goes out as before.
  f.Edit_address->UserPaste("512");
  f.SpeedButton9->UserClick();
  const auto sent = program.Endpoint().Take();
  ASSERT_EQ(sent.size(), 4u);
  EXPECT_EQ((Bytes(sent[0].bytes.begin() + 43, sent[0].bytes.begin() + 49)),
            (Bytes{0x30, 0x00, 0xF0, 0x02, 0x02, 0x00}));
}

// DEVICE_INFO of a device without a DMX footprint: footprint 0, personality 0 of 0, start 0xFFFF.
const Bytes kNoFootprintInfo = {0x01, 0x00, 0x00, 0x05, 0x01, 0x01, 0x01, 0x00, 0x00, 0x00,
                                0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00, 0x00};

TEST_F(RdmPanel, ReadOnASilentDeviceBlanksTheFieldsAndSaysSo500MsAfterItsLastRequest) {
  Discover(2);
  f.Devices.DeviceInfoPasses = 0;
  // Device 1 answers its Read: the panel shows its values.
  program.ReceiveLater(Response(0x23, 0x0060, DeviceInfo(1, 25)), "2.168.1.20");
  program.ReceiveLater(Response(0x23, 0x0082, {'S', 'p', 'o', 't'}), "2.168.1.20");
  f.ComboBox_UID->UserSelect(0);
  program.DeliverQueued();
  // These two asserts make the blank fields below meaningful: the panel really held the first
  // device's values before.
  ASSERT_EQ(f.Edit_address->Text(), "25");
  ASSERT_EQ(f.Edit_DeviceName->Text(), "Spot");
  program.Endpoint().Take();
  program.NewLog();

  f.ComboBox_UID->UserSelect(1);  // device 2 never answers
  const auto sent = program.Endpoint().Take();
  ASSERT_EQ(sent.size(), 5u);
  for (vcl::TEdit* field :
       {f.Edit_DeviceName, f.Edit_Model, f.Edit_Manu, f.Edit_Category, f.Edit_footprint, f.Edit_address}) {
    EXPECT_EQ(field->Text(), "") << field->Name();
  }
  // The last request left 50 ms before the Read returned.
  program.Clock().Advance(std::chrono::milliseconds(449));
  program.Tick();
  program.Clock().Advance(std::chrono::milliseconds(1));
  program.Tick();
  program.Tick();
  const Lines log = program.NewLog();
  // Several ticks ran, yet the line may appear only once.
  EXPECT_EQ(std::count(log.begin(), log.end(), "No answer from UID:0x0D0A00000124"), 1);
  EXPECT_EQ(log.back(), "No answer from UID:0x0D0A00000124");
}

TEST_F(RdmPanel, AnAnswerFromTheDeviceReadAskedKeepsTheNoAnswerLineAway) {
  Discover(2);
  f.Devices.DeviceInfoPasses = 0;
  f.ComboBox_UID->UserSelect(1);
  program.Endpoint().Take();
  program.Receive(Response(0x23, 0x0060, DeviceInfo(1, 25)), "2.168.1.20");  // another device's
  program.Receive(Response(0x24, 0x0060, DeviceInfo(1, 30)), "2.168.1.20");
  // A full second is well past the 500 ms after which a silent device would be reported.
  program.Clock().Advance(std::chrono::seconds(1));
  program.Tick();
  const Lines log = program.NewLog();
  EXPECT_EQ(std::count(log.begin(), log.end(), "No answer from UID:0x0D0A00000124"), 0);
  EXPECT_EQ(f.Edit_address->Text(), "30");
}

// Write sends only what an answer or the user put into the fields.
TEST(RdmPanelWrite, SendsOnlyWhatAnAnswerOrTheUserFilled) {
  // Full answers with DEVICE_INFO, label and one personality. NoFootprint answers with DEVICE_INFO
  // and label but no personality, and Silent with nothing.
  enum class Answer { Full, Silent, NoFootprint };
  struct Case {
    const char* what;
    Answer answer;
    std::function<void(TForm1&)> user;  // what the user does before Write
    std::vector<std::uint16_t> pids;    // what Write sends
    std::string line;                   // the last log line, when Write refuses
  };
  using lumivane::testing::TypeOver;
  // The rows give the rule for each field. The start address goes out if an answer or the user
  // supplied a number, the personality if one is chosen, and the label even when the user emptied
  // it. A silent device needs both address and label entered, otherwise nothing is sent. Every
  // Write that goes out ends with the read-back 0x0060.
  const Case cases[] = {
      {"answered", Answer::Full, [](TForm1&) {}, {0x00F0, 0x00E0, 0x0082, 0x0060}, ""},
      {"silent",
       Answer::Silent,
       [](TForm1&) {},
       {},
       "Write not sent: UID:0x0D0A00000123 has not answered Read; read it again or enter its start address "
       "and label"},
      {"silent, only an address entered",
       Answer::Silent,
       [](TForm1& f) { TypeOver(*f.Edit_address, "40"); },
       {},
       "Write not sent: UID:0x0D0A00000123 has not answered Read; read it again or enter its start address "
       "and label"},
      {"silent, address and label entered",
       Answer::Silent,
       [](TForm1& f) {
         TypeOver(*f.Edit_address, "40");
         TypeOver(*f.Edit_DeviceName, "Wash");
       },
       {0x00F0, 0x0082, 0x0060},
       ""},
      {"answered, label cleared by the user",
       Answer::Full,
       [](TForm1& f) { TypeOver(*f.Edit_DeviceName, ""); },
       {0x00F0, 0x00E0, 0x0082, 0x0060},
       ""},
      {"no footprint", Answer::NoFootprint, [](TForm1&) {}, {0x0082, 0x0060}, ""},
      {"no footprint, address stepped",
       Answer::NoFootprint,
       [](TForm1& f) { f.UpDown3->UserClick(vcl::TUDBtnType::btNext); },
       {0x00F0, 0x0082, 0x0060},
       ""},
      {"no footprint, address typed",
       Answer::NoFootprint,
       [](TForm1& f) { TypeOver(*f.Edit_address, "7"); },
       {0x00F0, 0x0082, 0x0060},
       ""},
      {"no footprint, personality chosen",
       Answer::NoFootprint,
       [](TForm1& f) {
         f.ComboBox_personality->AddItem("Mode 1(0ch)");
         // The box text and this number list must grow together, since the entry's position is
         // used to find the personality number to send.
         f.Devices.PersonalityItemNumbers.push_back(1);
         f.ComboBox_personality->UserSelect(0);
       },
       {0x00E0, 0x0082, 0x0060},
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each row gets a program of its own, so no field, reply or log line carries over to the next.
    TestProgram program;
    TForm1& f = program.Form1();
    const std::vector<Bytes> uids = {{0x0D, 0x0A, 0x00, 0x00, 0x01, 0x23}};
    program.Receive(golden::TodData(0, 0, 0x00, uids, golden::TestSideCrc(uids)), "2.168.1.20");
    f.Devices.DeviceInfoPasses = 0;
    // The replies are queued before the device is selected, so that they arrive as answers to its
    // Read.
    if (c.answer != Answer::Silent) {
      program.ReceiveLater(
          Response(0x23, 0x0060, c.answer == Answer::Full ? DeviceInfo(1, 25) : kNoFootprintInfo),
          "2.168.1.20");
      program.ReceiveLater(Response(0x23, 0x0082, {'S', 'p', 'o', 't'}), "2.168.1.20");
      if (c.answer == Answer::Full)
        program.ReceiveLater(Response(0x23, 0x00E1, {0x01, 0x00, 0x0C}), "2.168.1.20");
    }
    f.ComboBox_UID->UserSelect(0);
    // Delivers whatever replies the Read's own waits left in the queue, so the fields are settled
    // before the user acts.
    program.DeliverQueued();
    if (c.answer == Answer::NoFootprint) {
      EXPECT_EQ(f.Edit_address->Text(), "-");
      EXPECT_EQ(f.ComboBox_UID->Items()[0], "1 UID:0x0D0A00000123 Addr:65535 Ch:000 Uni:0");
      // The slot is stored counting from 0, so the reported 0xFFFF becomes 0xFFFE; the list text
      // adds the 1 again and shows 65535.
      EXPECT_EQ(f.Devices.UidTable[0].StartSlot, 0xFFFE);
    }
    c.user(f);
    // Read's requests and log lines are removed here, after the user's step and before the click,
    // so that only Write's own remain to compare.
    program.Endpoint().Take();
    program.NewLog();
    f.SpeedButton9->UserClick();
    std::vector<std::uint16_t> pids;
    for (const auto& s : program.Endpoint().Take()) pids.push_back(PidOf(s));
    EXPECT_EQ(pids, c.pids);
    if (!c.line.empty()) {
      EXPECT_EQ(program.NewLog(), Lines{c.line});
    }
    EXPECT_TRUE(program.TakeErrors().empty());
  }
}

TEST_F(RdmPanel, TheAddressEditOfADeviceWithoutAFootprintKeepsItsDashUntilTheUserSteps) {
  Discover(1);
  f.Devices.DeviceInfoPasses = 0;
  f.ComboBox_UID->SetItemIndex(0);
  program.Receive(Response(0x23, 0x0060, kNoFootprintInfo), "2.168.1.20");
  EXPECT_EQ(f.Edit_address->Text(), "-");
  f.UpDown3->UserClick(vcl::TUDBtnType::btPrev);
  // Stepping down from the dash gives 1, a value Write can send.
  EXPECT_EQ(f.Edit_address->Text(), "1");
  // A device with a footprint at that address shows its number.
  program.Receive(Response(0x23, 0x0060, DeviceInfo(1, 0xFFFF)), "2.168.1.20");
  // The dash depends on the missing footprint, not on the address: with 12 slots the same 0xFFFF
  // is shown as the maximum, 512.
  EXPECT_EQ(f.Edit_address->Text(), "512");
  EXPECT_TRUE(program.TakeErrors().empty());
}

TEST_F(RdmPanel, IdentifyPressedTwiceSendsOnThenOffAndRestoresTheCaption) {
  Discover(2);
  f.ComboBox_UID->SetItemIndex(0);
  f.BitBtn_Identify->UserClick();
  // The caption serves as the on/off indicator: it changes to the cancel text while identify is
  // on, and the second press restores it.
  EXPECT_EQ(f.BitBtn_Identify->Caption(), "取消识别");
  f.BitBtn_Identify->UserClick();
  EXPECT_EQ(f.BitBtn_Identify->Caption(), "识别Identify");
  const auto sent = program.Endpoint().Take();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].bytes.at(47), 1);
  EXPECT_EQ(sent[1].bytes.at(47), 0);
  // The log line appends the value directly to the name, so the final 0 is the off value.
  EXPECT_EQ(program.NewLog().back(), "Send Command:->SET:E120_IDENTIFY_DEVICE0");
}

TEST_F(RdmPanel, AddressEntryKeepsDigitsWithin1To512) {
  f.Edit_address->SetText("");
  // An emptied edit is filled with the minimum at once, so it does not stay blank.
  EXPECT_EQ(f.Edit_address->Text(), "1");
  f.Edit_address->SetText("");
  f.Edit_address->UserType("6a00");
  // The letter is dropped, and the digits that remain exceed 512, so the edit is held at the
  // maximum.
  EXPECT_EQ(f.Edit_address->Text(), "512");
  f.Edit_address->SetText("1");
  f.UpDown3->UserClick(vcl::TUDBtnType::btPrev);
  EXPECT_EQ(f.Edit_address->Text(), "1");
  f.Edit_address->SetText("511");
  f.UpDown3->UserClick(vcl::TUDBtnType::btNext);
  // The first step reaches 512 and this second one must leave it there.
  f.UpDown3->UserClick(vcl::TUDBtnType::btNext);
  EXPECT_EQ(f.Edit_address->Text(), "512");
  // The up-down control's position has to agree with the text, since the next step starts from it.
  EXPECT_EQ(f.UpDown3->Position(), 512);
}

// The same fixture with ticks tied to the test clock, so that the waits inside Read make ticks
// fall due, which the plain fixture does not do.
class RdmPanelOnTheClock : public RdmPanel {
 protected:
  // Static because it is called to build the base class argument, before the object itself exists.
  static TestProgramOptions Options() {
    TestProgramOptions options;
    options.ticks_follow_clock = true;
    return options;
  }
  RdmPanelOnTheClock() : RdmPanel(Options()) {}
};

TEST_F(RdmPanelOnTheClock, NoTickRequestLandsInsideAReadSequence) {
  Discover(3);  // two DEVICE_INFO passes are due
  // Polling work must really be pending; otherwise a Read sequence free of tick requests would
  // show nothing.
  ASSERT_EQ(f.Devices.DeviceInfoPasses, 2);
  f.ComboBox_UID->SetItemIndex(1);
  f.SpeedButton8->UserClick();  // 250 ms of waits: six ticks fall due in them
  const auto sent = program.Endpoint().Take();
  // Five requests with 50 ms each account for the 250 ms; a poll slipping in would raise the
  // number.
  ASSERT_EQ(sent.size(), 5u);
  for (const auto& s : sent) EXPECT_EQ(DeviceIdLowOf(s), 0x24);
  // The ticks that fell due did not advance the poll position either, so the pass still begins
  // with the first device.
  EXPECT_EQ(f.Devices.InfoPollIndex, 0u);
  // The polling goes on after the sequence.
  program.Clock().Advance(std::chrono::milliseconds(40));
  program.Application().RunPending();
  EXPECT_EQ(program.Endpoint().Take().size(), 1u);
}

}  // namespace
