// RDM requests in ArtRdm: each sender's bytes and log lines, the checksum, the transaction number and the
// target index; the responses into the device table and the RDM page.
#include <gtest/gtest.h>

#include <cstdio>

#include <string>
#include <vector>

#include "tests/support/rdm_packets.h"
#include "tests/support/test_program.h"
#include "tests/unit/rdm_golden_packets.h"

namespace {

using lumivane::TForm1;
using lumivane::golden::ArtRdmRequest;
using lumivane::testing::BytesMatch;
using lumivane::testing::RdmGetResponse;
using lumivane::testing::TestProgram;
using Bytes = std::vector<std::uint8_t>;
using Lines = std::vector<std::string>;

// Starts a whole program with one device in its table. What startup sent and logged is thrown away
// in the constructor, so the tests see just the effects of their own calls.
class RdmRequests : public ::testing::Test {
 protected:
  RdmRequests() {
    program.Endpoint().Take();
    program.NewLog();
    AddDevice(0x123456789ABC, 0);
  }

  // Fills the entry at DeviceCount before raising the count, and adds a combo box item at the same
  // time. Table entry and item must share one index, because the tests read an entry and its item
  // by the same position.
  void AddDevice(std::uint64_t uid, std::uint16_t port_address) {
    f.Devices.UidTable[static_cast<std::size_t>(f.Devices.DeviceCount)].Uid = uid;
    f.Devices.UidTable[static_cast<std::size_t>(f.Devices.DeviceCount)].PortAddress = port_address;
    f.ComboBox_UID->AddItem("device");
    ++f.Devices.DeviceCount;
  }

  // Returns the bytes of the single datagram sent since the last look. These requests go to the
  // broadcast address, and the RDM message inside is what names the device.
  Bytes OnlySent() {
    const auto sent = program.Endpoint().Take();
    EXPECT_EQ(sent.size(), 1u);
    if (sent.empty()) return {};
    EXPECT_EQ(sent[0].host, "192.168.1.255");
    EXPECT_EQ(sent[0].port, 6454);
    return sent[0].bytes;
  }

  // The program must be declared before the reference to its form, as members are built in this
  // order.
  TestProgram program;
  TForm1& f = program.Form1();
};

TEST_F(RdmRequests, GetDeviceInfoWorkedExampleIs304BytesWithChecksum04E1AndThreeLogLines) {
  // 0x0123 appears in the packet as Net 0x01 and Sub-Net and Universe 0x23, and in the log as
  // decimal 291.
  f.Devices.UidTable[0].PortAddress = 0x0123;
  f.GetDeviceInfo();
  const Bytes expected = ArtRdmRequest(0x01, 0x23,
                                       {
                                           0x01, 0x18,                          // sub-start code, length 24
                                           0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC,  // destination
                                           0x88, 0x88, 0x00, 0x00, 0x00, 0x01,  // source: the controller
                                           0x00,                                // transaction 0
                                           0x01, 0x00, 0x00, 0x00,  // port 1, count 0, sub-device 0
                                           0x20, 0x00, 0x60, 0x00,  // GET DEVICE_INFO, PDL 0
                                           0x04, 0xE1,              // checksum
                                       });
  EXPECT_TRUE(BytesMatch(expected, OnlySent()));
  EXPECT_EQ(program.NewLog(), (Lines{"->No.1:0x123456789ABC Uni:291", "Send To IP:192.168.1.255",
                                     "Send Command:->GET:E120_DEVICE_INFO"}));
  // The packet carries the number as it stood, 0, and the counter moves on afterwards.
  EXPECT_EQ(f.Devices.RdmTransactionNumber, 1);
}

TEST_F(RdmRequests, SetStartAddressWorkedExampleCarriesTheAddressAndChecksum059B) {
  f.Devices.RdmTransactionNumber = 5;
  // The address takes two data bytes, high byte first: 17 becomes 00 11. The message length grows
  // by the same two, from 24 to 26.
  f.SetStartAddress(17);
  const Bytes expected = ArtRdmRequest(0x00, 0x00,
                                       {
                                           0x01, 0x1A,                          // length 26
                                           0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC,  // destination
                                           0x88, 0x88, 0x00, 0x00, 0x00, 0x01,  // source
                                           0x05, 0x01, 0x00, 0x00, 0x00,        // transaction 5
                                           0x30, 0x00, 0xF0, 0x02,  // SET DMX_START_ADDRESS, PDL 2
                                           0x00, 0x11,              // 17
                                           0x05, 0x9B,              // checksum
                                       });
  EXPECT_TRUE(BytesMatch(expected, OnlySent()));
  // Just the last line is compared, since the device and destination lines come before it.
  EXPECT_EQ(program.NewLog().back(), "Send Command:->SET:E120_DMX_START_ADDRESS 17");
}

// One row for each sender: the call, the bytes it must produce from the command class onwards, and
// its log line. The lambdas capture nothing, which lets them convert to a plain function pointer.
struct SenderCase {
  const char* name;
  void (*send)(TForm1&);
  Bytes from_command_class;  // offsets 43.. through the checksum
  const char* log_line;
};

TEST_F(RdmRequests, EverySenderBuildsItsCommandPidDataAndChecksum) {
  // With transaction 0 and no data, the bytes before the command class add up, start code
  // included, to 0x461. The label request then adds 0x20 + 0x82 = 0xA2, giving 0x503. Data raises
  // both the sum and the length byte. Address 600 is held to 512, sent as 02 00, and the log shows
  // the value sent.
  const SenderCase cases[] = {
      {"label",
       [](TForm1& w) { w.GetDeviceLabel(); },
       {0x20, 0x00, 0x82, 0x00, 0x05, 0x03},
       "Send Command:->GET:E120_DEVICE_LABEL"},
      {"manufacturer",
       [](TForm1& w) { w.GetManufacturerLabel(); },
       {0x20, 0x00, 0x81, 0x00, 0x05, 0x02},
       "Send Command:->GET:E120_MANUFACTURER_LABEL"},
      {"model",
       [](TForm1& w) { w.GetModelDescription(); },
       {0x20, 0x00, 0x80, 0x00, 0x05, 0x01},
       "Send Command:->GET:E120_DEVICE_MODEL_DESCRIPTION"},
      {"personality description 3",
       [](TForm1& w) { w.GetPersonalityDescription(3); },
       {0x20, 0x00, 0xE1, 0x01, 0x03, 0x05, 0x67},
       "Send Command:->GET:E120_Personality_DESCRIPTION"},
      {"identify on",
       [](TForm1& w) { w.SetIdentify(1); },
       {0x30, 0x10, 0x00, 0x01, 0x01, 0x04, 0xA4},
       "Send Command:->SET:E120_IDENTIFY_DEVICE1"},
      {"personality with none selected",
       [](TForm1& w) { w.SetPersonality(); },
       {0x30, 0x00, 0xE0, 0x01, 0x00, 0x05, 0x73},
       "Send Command:->SET:E120_DMX_PERSONALITY"},
      {"label LUMIVANE",
       [](TForm1& w) { w.SetDeviceLabel(); },
       {0x30, 0x00, 0x82, 0x08, 'L', 'U', 'M', 'I', 'V', 'A', 'N', 'E', 0x07, 0x84},
       "Send Command:->SET:E120_DEVICE_LABEL"},
      {"start address 600",
       [](TForm1& w) { w.SetStartAddress(600); },
       {0x30, 0x00, 0xF0, 0x02, 0x02, 0x00, 0x05, 0x87},
       "Send Command:->SET:E120_DMX_START_ADDRESS 512"},
  };
  for (const SenderCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The transaction number is part of the checksum, so it is put back to 0 to keep each row's
    // expected bytes independent of the rows before it.
    f.Devices.RdmTransactionNumber = 0;
    c.send(f);
    const Bytes sent = OnlySent();
    ASSERT_EQ(sent.size(), 304u);
    // Index 3 of the expected bytes is the data length, at offset 46 of the datagram. For the
    // label LUMIVANE it is 8, and the length byte must be 32.
    EXPECT_EQ(sent[25], 24 + c.from_command_class[3]);  // message length follows the PDL
    EXPECT_TRUE(BytesMatch(
        c.from_command_class,
        Bytes(sent.begin() + 43, sent.begin() + 43 + static_cast<long>(c.from_command_class.size()))));
    // The datagram has a fixed size of 304 bytes, so what follows the checksum must be zero. The
    // short start address row after the longer label row would show bytes left over from the
    // request before.
    EXPECT_TRUE(std::all_of(sent.begin() + 43 + static_cast<long>(c.from_command_class.size()), sent.end(),
                            [](std::uint8_t b) { return b == 0; }));
    EXPECT_EQ(program.NewLog().back(), c.log_line);
  }
}

TEST_F(RdmRequests, StartAddressBelowZeroSendsOneAndZeroSendsZero) {
  // Negative values are raised to 1, while 0 passes through unchanged, so the lower limit is not
  // simply 1. The address is read from offsets 47 and 48, the first two data bytes.
  f.SetStartAddress(-5);
  Bytes sent = OnlySent();
  EXPECT_EQ((Bytes{sent[47], sent[48]}), (Bytes{0x00, 0x01}));
  f.SetStartAddress(0);
  sent = OnlySent();
  EXPECT_EQ((Bytes{sent[47], sent[48]}), (Bytes{0x00, 0x00}));
}

TEST_F(RdmRequests, EmptyLabelSendsPdlZeroAndALongOneIsCutTo32Bytes) {
  // An empty label is still sent, as a SET with no data: length 24 and data length 0.
  f.Edit_DeviceName->SetText("");
  f.SetDeviceLabel();
  Bytes sent = OnlySent();
  EXPECT_EQ(sent[25], 24);
  EXPECT_EQ(sent[46], 0);
  f.Edit_DeviceName->SetText(std::string(300, 'x'));
  f.SetDeviceLabel();
  sent = OnlySent();
  EXPECT_EQ(sent[25], 24 + 32);
  EXPECT_EQ(sent[46], 32);
  EXPECT_EQ(sent[47 + 31], 'x');
  // Thirty-two times 0x78 is 0xF00, and with the rest of the message the checksum comes to 0x1454.
  // Offset 79 therefore holds 0x14, which cannot be mistaken for a 33rd 'x'.
  EXPECT_NE(sent[47 + 32], 'x');  // the checksum follows the 32nd byte
}

TEST_F(RdmRequests, TargetOutside0To511AddressesEntry0AndIsStoredBack) {
  // A second device makes the table longer than one, so the destination shows which entry was
  // picked.
  AddDevice(0x0D0A00000124, 5);
  f.Devices.RdmTargetIndex = 600;
  f.GetDeviceInfo();
  const Bytes sent = OnlySent();
  EXPECT_EQ((Bytes(sent.begin() + 26, sent.begin() + 32)), (Bytes{0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC}));
  // The corrected index is written back, so later requests and the form start from a valid entry
  // and not from 600.
  EXPECT_EQ(f.Devices.RdmTargetIndex, 0);
  f.Devices.RdmTargetIndex = -1;
  // The same correction on the way through a SET, for a negative index. The identify flag must
  // land in entry 0 as well, not in the slot before the table.
  f.SetIdentify(1);
  program.Endpoint().Take();
  EXPECT_EQ(f.Devices.RdmTargetIndex, 0);
  EXPECT_EQ(f.Devices.UidTable[0].IdentifyFlag, 1);
}

TEST_F(RdmRequests, TransactionNumberWrapsAfter256Requests) {
  // The numbers run from 0 to 255. The 256th request carries 255, and the counter then returns to
  // 0, because the field in the packet is a single byte.
  for (int i = 0; i < 256; ++i) f.GetDeviceLabel();
  const auto sent = program.Endpoint().Take();
  ASSERT_EQ(sent.size(), 256u);
  EXPECT_EQ(sent[255].bytes[38], 255);
  EXPECT_EQ(f.Devices.RdmTransactionNumber, 0);
}

// ---- responses ----

const Bytes kDeviceOne = {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC};
// Both byte lists spell the UIDs given to AddDevice, high byte first as they travel, so a response
// built with them finds its table entry.
const Bytes kDeviceTwo = {0x0D, 0x0A, 0x00, 0x00, 0x01, 0x24};

// DEVICE_INFO: category 0x0102, footprint 16, personality 2 of 3, start address 33.
Bytes DeviceInfo(std::uint16_t category = 0x0102, std::uint16_t start = 33, std::uint8_t current = 2) {
  // The arguments are the values the tests vary; footprint 16 and three personalities stay fixed.
  // The qualified name reaches the packet helper instead of this wrapper.
  return lumivane::testing::DeviceInfo({.category = category,
                                        .footprint = 16,
                                        .personality = current,
                                        .personalities = 3,
                                        .start_address = start});
}

// The base constructor has already added device one as entry 0, so device two becomes entry 1, on
// Port-Address 7. Selecting item 0 makes device one the one whose details the panel shows.
class RdmResponses : public RdmRequests {
 protected:
  RdmResponses() {
    AddDevice(0x0D0A00000124, 7);
    f.ComboBox_UID->SetItemIndex(0);
  }
};

TEST_F(RdmResponses, DeviceInfoFillsTheEntryItsSourceNamesAndThePanelOfThatDevice) {
  program.Receive(RdmGetResponse(kDeviceOne, 0x0060, DeviceInfo()), "2.168.1.20");
  EXPECT_EQ(f.Devices.UidTable[0].Footprint, 16);
  // The table stores the slot counted from 0, so address 33 becomes 32, while the list and the
  // edit field go on showing 33.
  EXPECT_EQ(f.Devices.UidTable[0].StartSlot, 32);
  EXPECT_EQ(f.ComboBox_UID->Items()[0], "1 UID:0x123456789ABC Addr:033 Ch:016 Uni:0");
  // The item's text is rewritten to show address and channels, and that must not lose the
  // selection.
  EXPECT_EQ(f.ComboBox_UID->ItemIndex(), 0);
  EXPECT_EQ(f.Edit_Category->Text(), "Moving Head");
  EXPECT_EQ(f.Edit_footprint->Text(), "16");
  EXPECT_EQ(f.Edit_address->Text(), "33");
  EXPECT_EQ(f.Devices.CurrentPersonality, 2);
  EXPECT_EQ(f.Devices.PersonalityCount, 3);
  EXPECT_EQ(program.NewLog(), Lines{"Receive from IP2.168.1.20 RDM_GET_COMMAND_RESPONSE PID:0x0060"});
}

TEST_F(RdmResponses, DeviceInfoOfAnotherDeviceGoesIntoItsEntryButNotIntoThePanel) {
  // The entry is chosen by the UID the response comes from. Going by the target index instead
  // would write device two's footprint into device one.
  f.Devices.RdmTargetIndex = 0;  // the last request went to device 1; device 2 answers late
  program.Receive(RdmGetResponse(kDeviceTwo, 0x0060, DeviceInfo()), "2.168.1.20");
  EXPECT_EQ(f.Devices.UidTable[0].Footprint, 0);
  EXPECT_EQ(f.Devices.UidTable[1].Footprint, 16);
  EXPECT_EQ(f.ComboBox_UID->Items()[1], "2 UID:0x0D0A00000124 Addr:033 Ch:016 Uni:7");
  // The panel still has its starting values, because the combo box has device one selected.
  EXPECT_EQ(f.Edit_footprint->Text(), "0");
  EXPECT_EQ(f.Edit_Category->Text(), "/");
  EXPECT_EQ(f.Devices.PersonalityCount, 1);
}

TEST_F(RdmResponses, DeviceInfoFromAnUnknownUidWritesNoEntry) {
  program.Receive(RdmGetResponse({0x0D, 0x0A, 0, 0, 0x09, 0x99}, 0x0060, DeviceInfo()), "2.168.1.20");
  EXPECT_EQ(f.Devices.UidTable[0].Footprint, 0);
  EXPECT_EQ(f.Devices.UidTable[1].Footprint, 0);
  // The response is logged like the others; just the table stays untouched.
  EXPECT_EQ(program.NewLog().size(), 1u);
}

TEST_F(RdmResponses, OnlyAcknowledgedCompleteRepliesAreActedOn) {
  struct Case {
    const char* name;
    Bytes datagram;
    Lines log;
  };
  const std::string received = "Receive from IP2.168.1.20 RDM_GET_COMMAND_RESPONSE PID:0x0060";
  // Offset 47 is where the data begins, so this keeps 18 of the 19 DEVICE_INFO bytes and no
  // checksum. It is dropped before the receive line is logged, unlike the other cases.
  Bytes cut = RdmGetResponse(kDeviceOne, 0x0060, DeviceInfo());
  cut.resize(47 + 18);
  // A well-formed response with 16 data bytes: the checksum is right, so it is logged, but it is
  // too short to hold the 19 bytes of DEVICE_INFO and must not be read.
  Bytes sixteen = DeviceInfo();
  sixteen.resize(16);
  const Case cases[] = {
      // The DEVICE_INFO bytes where the reason would be: 01 00, a reason E1.20 does not name.
      {"NACK",
       RdmGetResponse(kDeviceOne, 0x0060, DeviceInfo(), 0x02),
       {received, "NACK PID:0x0060 reason:0x0100"}},
      {"ACK_TIMER",
       RdmGetResponse(kDeviceOne, 0x0060, DeviceInfo(), 0x01),
       {received, "ACK_TIMER PID:0x0060"}},
      {"PDL past the datagram", cut, {"RDM answer from UID:0x123456789ABC dropped: checksum error"}},
      {"PDL below 19", RdmGetResponse(kDeviceOne, 0x0060, sixteen), {received}},
  };
  // The cases share one program, and the footprint must still be 0 after each, so a value written
  // by one case would show at once.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    program.Receive(c.datagram, "2.168.1.20");
    EXPECT_EQ(f.Devices.UidTable[0].Footprint, 0);
    EXPECT_EQ(f.Edit_footprint->Text(), "0");
    EXPECT_EQ(program.NewLog(), c.log);
  }
}

TEST_F(RdmResponses, StartAddressZeroOrOneStoresSlotZeroAndOtherCategoriesShowSlash) {
  // Address 0 is treated as 1. Taking one off it directly would go below the first slot, so both
  // addresses store slot 0 and show as 1.
  for (const std::uint16_t start : {std::uint16_t{0}, std::uint16_t{1}}) {
    program.Receive(RdmGetResponse(kDeviceOne, 0x0060, DeviceInfo(0x0200, start)), "2.168.1.20");
    EXPECT_EQ(f.Devices.UidTable[0].StartSlot, 0);
    EXPECT_EQ(f.Edit_address->Text(), "1");
    EXPECT_EQ(f.Edit_Category->Text(), "/");
    EXPECT_NE(f.ComboBox_UID->Items()[0].find("Addr:001"), std::string::npos);
  }
}

TEST_F(RdmResponses, TextsAreCutAt32BytesStopAtNulAndAreDecodedFromCodePage936) {
  // The NUL ends the text, and the 'X' after it must not appear.
  program.Receive(RdmGetResponse(kDeviceOne, 0x0081, {'A', 'C', 'M', 'E', 0x00, 'X'}), "2.168.1.20");
  EXPECT_EQ(f.Edit_Manu->Text(), "ACME");
  program.Receive(RdmGetResponse(kDeviceOne, 0x0080, Bytes(40, 'm')), "2.168.1.20");
  EXPECT_EQ(f.Edit_Model->Text(), std::string(32, 'm'));
  // Four bytes, two for each character in code page 936. The form holds the decoded text, so it
  // compares equal to the literal here.
  program.Receive(RdmGetResponse(kDeviceOne, 0x0082, {0xB5, 0xC6, 0xB9, 0xE2}), "2.168.1.20");
  EXPECT_EQ(f.Edit_DeviceName->Text(), "灯光");
  // Another device's label does not replace the panel's.
  program.Receive(RdmGetResponse(kDeviceTwo, 0x0082, {'O', 't', 'h', 'e', 'r'}), "2.168.1.20");
  EXPECT_EQ(f.Edit_DeviceName->Text(), "灯光");
}

TEST_F(RdmResponses, PersonalityItemsKeepTheirNumberAndTheCurrentOneIsSelectedWhateverTheOrder) {
  // The device reports personality 2 as current before the list has any items, so the number must
  // be remembered and applied when the matching item arrives.
  program.Receive(RdmGetResponse(kDeviceOne, 0x0060, DeviceInfo(0x0101, 1, 2)), "2.168.1.20");
  // The data is the personality number, a two-byte footprint and a text: 02, 00 10, 'x' gives mode
  // 2 with 16 channels. The text does not appear in the item.
  program.Receive(RdmGetResponse(kDeviceOne, 0x00E1, {0x02, 0x00, 0x10, 'x'}), "2.168.1.20");
  program.Receive(RdmGetResponse(kDeviceOne, 0x00E1, {0x01, 0x00, 0x0C}), "2.168.1.20");
  EXPECT_EQ(f.ComboBox_personality->Items(), (std::vector<std::string>{"Mode 2(16ch)", "Mode 1(12ch)"}));
  // Mode 2 came first and stands at position 0. The later arrival of mode 1 must not move the
  // selection.
  EXPECT_EQ(f.ComboBox_personality->ItemIndex(), 0);
  program.Receive(RdmGetResponse(kDeviceOne, 0x0060, DeviceInfo(0x0101, 1, 1)), "2.168.1.20");
  // Personality 1 is at position 1 because it arrived second; the selection follows the stored
  // number and not the order of the modes.
  EXPECT_EQ(f.ComboBox_personality->ItemIndex(), 1);
  // Empties the endpoint so that the SET below is the one datagram OnlySent finds.
  program.Endpoint().Take();
  f.SetPersonality();
  EXPECT_EQ(OnlySent()[47], 0x01);  // the number of the item selected, not its position
  // Personality 0 leaves the selection alone.
  program.Receive(RdmGetResponse(kDeviceOne, 0x0060, DeviceInfo(0x0101, 1, 0)), "2.168.1.20");
  EXPECT_EQ(f.ComboBox_personality->ItemIndex(), 1);
}

TEST_F(RdmResponses, AnOutcomeOtherThanAPlainAckFollowsTheReceiveLineForGetAndSetAlike) {
  struct Case {
    const char* name;
    std::uint8_t command_class;
    std::uint16_t pid;
    std::uint8_t response_type;
    Bytes data;
    const char* outcome;  // nullptr: the receive line alone
  };
  // The reason is the two data bytes, high byte first, with its name added where there is one: 80
  // 01 has none and shows as a bare number. With no data there is no reason to read, and the log
  // line ends after the PID.
  const Case cases[] = {
      {"SET refused",
       0x31,
       0x0082,
       0x02,
       {0x00, 0x05},
       "NACK PID:0x0082 reason:0x0005 (unsupported command class)"},
      {"GET refused", 0x21, 0x00E1, 0x02, {0x00, 0x00}, "NACK PID:0x00E1 reason:0x0000 (unknown PID)"},
      {"a reason E1.20 does not name", 0x21, 0x0082, 0x02, {0x80, 0x01}, "NACK PID:0x0082 reason:0x8001"},
      {"a NACK without its reason", 0x31, 0x00F0, 0x02, {}, "NACK PID:0x00F0"},
      {"SET later", 0x31, 0x00F0, 0x01, {0x00, 0x0A}, "ACK_TIMER PID:0x00F0"},
      {"GET in parts", 0x21, 0x0082, 0x03, {'A', 'B'}, "ACK_OVERFLOW PID:0x0082"},
      {"no such type", 0x21, 0x0060, 0x07, {}, "response type 0x07"},
      {"SET acknowledged", 0x31, 0x00E0, 0x00, {}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    program.Receive(RdmGetResponse(kDeviceOne, c.pid, c.data, c.response_type, c.command_class),
                    "2.168.1.20");
    char received[96];
    std::snprintf(received, sizeof received, "Receive from IP2.168.1.20 RDM_%s_COMMAND_RESPONSE PID:0x%04X",
                  c.command_class == 0x31 ? "SET" : "GET", c.pid);
    // The receive line is expected for each case, and the outcome goes after it as a line of its
    // own. A plain ACK adds nothing.
    Lines expected{received};
    if (c.outcome != nullptr) expected.push_back(c.outcome);
    EXPECT_EQ(program.NewLog(), expected);
  }
  EXPECT_EQ(f.Edit_DeviceName->Text(), "LUMIVANE");  // the overflowing label's first part is not shown
}

TEST_F(RdmResponses, AnAnswerWhoseChecksumDoesNotAddUpIsDroppedWithOneLine) {
  // GET_COMMAND_RESPONSE DEVICE_LABEL "AB" from 1234:56789ABC. Its checksum, worked by hand:
  // CC + 01 + 1A + 88 + 88 + 01 + 12 + 34 + 56 + 78 + 9A + BC + 21 + 82 + 02 + 41 + 42 = 058A.
  const Bytes header = {'A',  'r', 't', '-', 'N', 'e', 't', 0, 0x00, 0x83, 0x00, 0x0E,
                        0x01, 0,   0,   0,   0,   0,   0,   0, 0,    0x00, 0x00, 0x00};
  const Bytes message = {
      0x01, 0x1A,                          // sub-start code, message length 26
      0x88, 0x88, 0x00, 0x00, 0x00, 0x01,  // to the controller
      0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC,  // from the device
      0x00, 0x00, 0x00, 0x00, 0x00,        // transaction 0, ACK, message count 0, sub-device 0
      0x21, 0x00, 0x82, 0x02,              // GET_COMMAND_RESPONSE DEVICE_LABEL, PDL 2
      'A',  'B',                           // the label
  };
  // The length byte is replaced without recomputing anything, so each case decides on its own how
  // length and checksum disagree. Offset 25 is the second byte of the message, after the 24 header
  // bytes.
  const auto datagram = [&](const Bytes& checksum, std::uint8_t length = 0x1A) {
    Bytes d = header;
    d.insert(d.end(), message.begin(), message.end());
    d[24 + 1] = length;
    d.insert(d.end(), checksum.begin(), checksum.end());
    return d;
  };
  const std::string dropped = "RDM answer from UID:0x123456789ABC dropped: checksum error";
  struct Case {
    const char* name;
    Bytes datagram;
  };
  // For the length one past the data, 058B is the correct sum with 0x1B in place of 0x1A. The sum
  // alone would pass; what gives it away is that the checksum would then sit at offsets 50 and 51
  // of a 51-byte datagram. Length 0x17 is 23, below the 24 that a message without data needs.
  const Case cases[] = {
      {"one off", datagram({0x05, 0x8B})},
      {"ends inside the checksum", datagram({0x05})},
      {"ends before the checksum", datagram({})},
      {"a length one past the data", datagram({0x05, 0x8B}, 0x1B)},
      {"a length short of the fixed fields", datagram({0x05, 0x8A}, 0x17)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    program.Receive(c.datagram, "2.168.1.20");
    // One line and no receive line, since the check comes before the response is read any further.
    EXPECT_EQ(program.NewLog(), Lines{dropped});
    EXPECT_EQ(f.Edit_DeviceName->Text(), "LUMIVANE");
  }
  // The same message with its true length and checksum is accepted, which shows that the cases
  // above failed for the byte they changed and nothing else.
  program.Receive(datagram({0x05, 0x8A}), "2.168.1.20");
  EXPECT_EQ(program.NewLog(), Lines{"Receive from IP2.168.1.20 RDM_GET_COMMAND_RESPONSE PID:0x0082"});
  EXPECT_EQ(f.Edit_DeviceName->Text(), "AB");
}

TEST_F(RdmResponses, SetResponsesAndUnhandledPidsOnlyLogAndOtherClassesNothing) {
  // PID 0x00F0 is logged but has no handler for a GET response, so it changes nothing and draws no
  // second line.
  program.Receive(RdmGetResponse(kDeviceOne, 0x00F0, {0x00, 0x05}), "2.168.1.20");
  program.Receive(RdmGetResponse(kDeviceOne, 0x1000, {}, 0x00, 0x31), "2.168.1.20");
  // Command class 0x11 is a discovery response. It carries full DEVICE_INFO data, yet it is
  // neither logged nor written to the table, because the class is checked before the PID counts.
  program.Receive(RdmGetResponse(kDeviceOne, 0x0060, DeviceInfo(), 0x00, 0x11), "2.168.1.20");
  EXPECT_EQ(program.NewLog(), (Lines{"Receive from IP2.168.1.20 RDM_GET_COMMAND_RESPONSE PID:0x00F0",
                                     "Receive from IP2.168.1.20 RDM_SET_COMMAND_RESPONSE PID:0x1000"}));
  EXPECT_EQ(f.Devices.UidTable[0].Footprint, 0);
}

}  // namespace
