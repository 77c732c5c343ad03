// Finding RDM devices: the four ArtTodControls of the find button, ArtTodData into the device table and
// its list (only with the nodes' trailer, only for the chosen port), and the table's limits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/test_program.h"
#include "tests/unit/rdm_golden_packets.h"

namespace {

namespace golden = lumivane::golden;
using lumivane::TForm1;
using lumivane::testing::BytesMatch;
using lumivane::testing::TestProgram;
using Bytes = std::vector<std::uint8_t>;
using Lines = std::vector<std::string>;

// Feeds ArtTodData datagrams and button clicks to a whole test program and checks what comes out:
// packets sent, log lines, the device table and the list the user picks from. A datagram goes in
// through Receive; the devices of an accepted one land in both f.Devices.UidTable and
// ComboBox_UID, while DeviceInfoPasses changes even for a dropped one. Take and NewLog hand over
// what gathered since the last call, so a test empties them before the step it measures.
class DeviceDiscovery : public ::testing::Test {
 protected:
  // What the program sent and logged while starting is thrown away, as the tests compare whole
  // logs and whole lists of packets.
  DeviceDiscovery() {
    program.Endpoint().Take();
    program.NewLog();
  }
  void Receive(const Bytes& datagram) { program.Receive(datagram, "2.168.1.20"); }
  std::vector<std::string> Items() const { return f.ComboBox_UID->Items(); }

  TestProgram program;
  // Must stay below program: members are initialised in the order they are declared, and this
  // reference is taken from it.
  TForm1& f = program.Form1();
};

// 62 bytes: 28 of header, three UIDs, the check value at 46, the marker at 50.
Bytes ThreeDevices() { return golden::TodData(0, 0, 0x00, golden::kThreeUids, golden::kThreeUidsCheck); }

TEST_F(DeviceDiscovery, FindSendsOneArtTodControlPerPortUniverse) {
  f.Edit_Universe1->SetText("291");
  f.Edit_Universe2->SetText("292");
  f.Edit_Universe3->SetText("300");
  f.Edit_Universe4->SetText("303");
  // Drops anything sent while the fields were being set, since SentExactly below allows nothing
  // beyond the four packets.
  program.Endpoint().Discard();
  f.SpeedButton2->UserClick();
  const std::string to = "192.168.1.255";
  // Each universe is split into its high and low byte: 291 is 0x0123, so 0x01 and 0x23, and 303 is
  // 0x012F.
  EXPECT_TRUE(program.Endpoint().SentExactly({{to, golden::ArtTodControl(0x01, 0x23)},
                                              {to, golden::ArtTodControl(0x01, 0x24)},
                                              {to, golden::ArtTodControl(0x01, 0x2C)},
                                              {to, golden::ArtTodControl(0x01, 0x2F)}}));
  EXPECT_EQ(program.NewLog(), Lines{"Search for device Discover..."});
}

TEST_F(DeviceDiscovery, WorkedExampleListsThreeDevicesAndStartsTwoPasses) {
  Receive(ThreeDevices());
  EXPECT_EQ(program.NewLog(), Lines{"Receive from IP2.168.1.20 Universe:0 OpTodData:3"});
  EXPECT_EQ(Items(), (std::vector<std::string>{"1 UID:0x0D0A00000123 Addr:001 Ch:000 Uni:0",
                                               "2 UID:0x0D0A00000124 Addr:001 Ch:000 Uni:0",
                                               "3 UID:0x0D0A00000125 Addr:001 Ch:000 Uni:0"}));
  EXPECT_EQ(f.Devices.DeviceCount, 3);
  EXPECT_EQ(f.Devices.UidTable[2].Uid, 0x0D0A00000125u);
  // The selection follows the position within the packet: the last of three UIDs is index 2.
  EXPECT_EQ(f.ComboBox_UID->ItemIndex(), 2);
  EXPECT_EQ(f.Devices.DeviceInfoPasses, 2);
}

TEST_F(DeviceDiscovery, TablesWithoutAValidTrailerOrForAnotherPortAreDroppedSilentlyButSetThePasses) {
  Bytes bad_marker = ThreeDevices();
  // Byte 59 lies inside the marker, which fills bytes 50 to 61; cutting the datagram to 61 bytes
  // below loses just its last byte.
  bad_marker.at(59) = 'X';
  Bytes short_by_one = ThreeDevices();
  short_by_one.resize(61);
  Bytes too_many = ThreeDevices();
  // 243 UIDs end at 28 + 6 * 243 = 1486, and the check value and marker need 16 bytes more, 1502
  // in all, two beyond the 1500 given below. The count must be held against the length before
  // anything is read by it.
  too_many.at(27) = 243;  // UidCount no datagram can hold
  too_many.resize(1500, 0);
  const struct {
    const char* name;
    Bytes datagram;
  } cases[] = {
      {"wrong check value", golden::TodData(0, 0, 0x00, golden::kThreeUids, golden::kThreeUidsCheck ^ 1)},
      {"wrong marker", bad_marker},
      {"marker cut short", short_by_one},
      {"more UIDs than fit", too_many},
      {"port B", golden::TodData(0, 0, 0x00, golden::kThreeUids, golden::kThreeUidsCheck, 2)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The case before leaves 2 here, so without this reset the last check could pass on an old
    // value.
    f.Devices.DeviceInfoPasses = 0;
    Receive(c.datagram);
    EXPECT_TRUE(Items().empty());
    EXPECT_EQ(f.Devices.DeviceCount, 0);
    EXPECT_TRUE(program.NewLog().empty());
    EXPECT_EQ(f.Devices.DeviceInfoPasses, 2);
  }
}

TEST_F(DeviceDiscovery, EmptyTableLogsZeroAndARepeatedTableAddsNothing) {
  Receive(golden::TodData(0, 0, 0x00, {}, 0xFFFFFFFF));
  EXPECT_EQ(program.NewLog(), Lines{"Receive from IP2.168.1.20 Universe:0 OpTodData:0"});
  Receive(ThreeDevices());
  // The log line gives the count in the packet, not the number of devices added, so it says 3 both
  // times.
  Receive(ThreeDevices());
  EXPECT_EQ(Items().size(), 3u);
  EXPECT_EQ(program.NewLog(), (Lines{"Receive from IP2.168.1.20 Universe:0 OpTodData:3",
                                     "Receive from IP2.168.1.20 Universe:0 OpTodData:3"}));
}

TEST_F(DeviceDiscovery, TodNakAddsItsDevicesAndStopsThePolling) {
  Receive(ThreeDevices());
  // 0xFF in place of 0x00 marks the TodNak. The first packet had set two passes; this one puts
  // them back to 0 but still has its device stored, under universe 0x0123, which is 291.
  Receive(golden::TodData(0x01, 0x23, 0xFF, {{0x0E, 0x0A, 0x00, 0x00, 0x01, 0x23}}, golden::kFirstUidCheck));
  EXPECT_EQ(f.Devices.DeviceInfoPasses, 0);
  ASSERT_EQ(Items().size(), 4u);  // differs only in its manufacturer ID: another device
  EXPECT_EQ(Items()[3], "4 UID:0x0E0A00000123 Addr:001 Ch:000 Uni:291");
  EXPECT_EQ(f.ComboBox_UID->ItemIndex(), 0);  // its position in that packet
}

TEST_F(DeviceDiscovery, ANewDeviceInAClearedSlotStartsWithoutTheOldDevicesSettings) {
  Receive(ThreeDevices());
  // Values other than zero are planted so that a reset can be told from fields that were never
  // touched.
  f.Devices.UidTable[0].StartSlot = 99;
  f.Devices.UidTable[0].Footprint = 24;
  f.Devices.UidTable[0].IdentifyFlag = 1;
  f.SpeedButton3->UserClick();
  EXPECT_TRUE(Items().empty());
  EXPECT_EQ(f.Devices.UidTable[0].Uid, 0u);
  EXPECT_EQ(f.Devices.UidTable[0].StartSlot, 99);  // the clear itself leaves them
  // The new device takes slot 0 again, and it is storing it that zeroes the old settings. A
  // StartSlot of 0 is listed as Addr:001.
  Receive(golden::TodData(0, 0, 0x00, {{0x0E, 0x0A, 0x00, 0x00, 0x01, 0x23}}, golden::kFirstUidCheck));
  EXPECT_EQ(f.Devices.UidTable[0].StartSlot, 0);
  EXPECT_EQ(f.Devices.UidTable[0].Footprint, 0);
  EXPECT_EQ(f.Devices.UidTable[0].IdentifyFlag, 0);
  EXPECT_EQ(Items()[0], "1 UID:0x0E0A00000123 Addr:001 Ch:000 Uni:0");
}

TEST_F(DeviceDiscovery, AFullTableStoresNoMoreAndSaysSoOncePerDiscovery) {
  // 512 devices in packets of 200, 200 and 112, then one packet with two more.
  std::uint32_t next = 1;
  // next runs on from packet to packet, so all 514 UIDs differ and none is passed over as a
  // repeat. The first three packets fill the table exactly; devices 513 and 514 find no room.
  for (const std::size_t count : {200u, 200u, 112u, 2u}) {
    std::vector<Bytes> uids;
    for (std::size_t i = 0; i < count; ++i, ++next) {
      uids.push_back({0x4C, 0x56, static_cast<std::uint8_t>(next >> 24),
                      static_cast<std::uint8_t>(next >> 16), static_cast<std::uint8_t>(next >> 8),
                      static_cast<std::uint8_t>(next)});
    }
    Receive(golden::TodData(0, 0, 0x00, uids, golden::TestSideCrc(uids)));
  }
  EXPECT_EQ(f.Devices.DeviceCount, 512);
  EXPECT_EQ(Items().size(), 512u);
  const Lines log = program.NewLog();
  // One line for each of the four packets and one for the full table: reaching 512 says nothing,
  // and two refused devices share one message.
  ASSERT_EQ(log.size(), 5u);
  EXPECT_EQ(log[3], "Receive from IP2.168.1.20 Universe:0 OpTodData:2");
  EXPECT_EQ(log[4], "Device table full (512 devices)");

  // The same table again: said once per discovery, not once per packet.
  const std::vector<Bytes> two_more{{0x4C, 0x56, 0, 0, 0x02, 0x01}, {0x4C, 0x56, 0, 0, 0x02, 0x02}};
  // 0x0201 and 0x0202 are 513 and 514, the two devices refused above.
  const Bytes again = golden::TodData(0, 0, 0x00, two_more, golden::TestSideCrc(two_more));
  Receive(again);
  EXPECT_EQ(program.NewLog(), (Lines{"Receive from IP2.168.1.20 Universe:0 OpTodData:2"}));
  // A new search lets the message be said again, but it does not empty the table, so the same
  // packet meets it still full.
  f.SpeedButton2->UserClick();
  program.Endpoint().Take();
  program.NewLog();
  Receive(again);
  EXPECT_EQ(program.NewLog(),
            (Lines{"Receive from IP2.168.1.20 Universe:0 OpTodData:2", "Device table full (512 devices)"}));
}

}  // namespace
