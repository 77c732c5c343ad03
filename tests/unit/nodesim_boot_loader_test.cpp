// The simulated boot loaders: a node taking an image over Art-Net, and the serial device taking its
// settings frames and a scrambled image. Every packet and byte stream is literal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nodesim/serial_device.h"
#include "nodesim/sim_node.h"
#include "tests/support/upgrade_packets.h"
#include "tests/unit/nodesim_packets.h"

namespace nodesim_test {
namespace {

using nodesim::Fault;
using nodesim::SimNode;

// The text is exactly 25 characters long, so the field holds no terminating zero.
const Bytes kMarker = Text("LUMIVANE_IAP_BOOTLOADER_1", 25);
// The image 61 62 63 64, its CRC 0xA62F1C36 least significant byte first.
const Bytes kPlainImage = {0x61, 0x62, 0x63, 0x64};
const Bytes kImageCrc = {0x36, 0x1C, 0x2F, 0xA6};

// To universe 300 (SubUni 0x2C, Net 1), where NodeTwo's boot loader takes the image.
Bytes IapPacket(std::uint8_t opcode_low, std::uint8_t sequence, const Bytes& payload) {
  return lumivane::testing::IapPacket(opcode_low, sequence, payload, 0x2C, 0x01);
}

std::vector<std::string> Lines(const nodesim::Reaction& reaction) {
  std::vector<std::string> lines;
  for (const auto& line : reaction.lines) lines.push_back(line.text);
  return lines;
}

// GoogleTest builds the fixture anew for each test, so every test starts with a node outside its
// boot loader, while the packets within one test build on each other's state.
class NetworkBootLoader : public ::testing::Test {
 protected:
  // Hands over the packet as a broadcast and returns the lines it caused. It also checks on each
  // call that the boot loader sends nothing back, so the tests need only compare lines.
  std::vector<std::string> Take(const Bytes& packet) {
    const nodesim::Reaction reaction = node.Handle({packet, kController, true});
    EXPECT_TRUE(reaction.sends.empty());
    return Lines(reaction);
  }
  SimNode node{2, NodeTwo(), Fault::kNone, {}, {}, 1};
};

TEST_F(NetworkBootLoader, MarkerHeaderAndBlockGiveTheCrcOkLineOnce) {
  EXPECT_EQ(Take(IapPacket(0x78, 10, kMarker)), (std::vector<std::string>{"node 2: boot loader started"}));
  EXPECT_TRUE(Take(IapPacket(0x78, 11, kMarker)).empty());  // the rest of the burst
  // The header is 0xA0, the image length with its most significant byte first, and the low byte of
  // the sum of those five: 0xA0 + 0x04 = 0xA4.
  EXPECT_EQ(Take(IapPacket(0x79, 12, {0xA0, 0x00, 0x00, 0x00, 0x04, 0xA4})),
            (std::vector<std::string>{"node 2: header: 4 bytes in 1 blocks"}));
  // The CRC follows the image directly and zeros fill the block: 4 + 4 + 504 = 512 bytes. Its
  // Sequence, 13, is the one after the header's 12.
  EXPECT_EQ(Take(IapPacket(0x79, 13, Cat({kPlainImage, kImageCrc, Zeros(504)}))),
            (std::vector<std::string>{"node 2: firmware 4 bytes, CRC ok"}));
}

// One node goes through three failures in a row with a single marker: after a refused header or a
// dropped image it stays in the boot loader and takes the next header.
TEST_F(NetworkBootLoader, ReportsTheFirstFault) {
  Take(IapPacket(0x78, 0, kMarker));
  EXPECT_EQ(Take(IapPacket(0x79, 1, {0xA0, 0x00, 0x00, 0x00, 0x04, 0xA5})),
            (std::vector<std::string>{"node 2: bad header sum (165, bytes add up to 164); refused"}));

  // The sum 0xA0 + 0x03 + 0xE8 is 0x18B, of which the header keeps 0x8B. The image and its CRC
  // take 1,004 bytes, so they fit two blocks of 512.
  Take(IapPacket(0x79, 2, {0xA0, 0x00, 0x00, 0x03, 0xE8, 0x8B}));  // 1,000 bytes: two blocks
  EXPECT_EQ(
      Take(IapPacket(0x79, 4, Zeros(512))),
      (std::vector<std::string>{"node 2: missing block 1 of 2 (Sequence 4 where 3 was due); image dropped"}));

  Take(IapPacket(0x79, 5, {0xA0, 0x00, 0x00, 0x00, 0x04, 0xA4}));
  // Only the last CRC byte differs, 0xA7 for 0xA6. As the most significant byte it turns
  // 0xA62F1C36 into 0xA72F1C36.
  EXPECT_EQ(Take(IapPacket(0x79, 6, Cat({kPlainImage, {0x36, 0x1C, 0x2F, 0xA7}, Zeros(504)}))),
            (std::vector<std::string>{
                "node 2: CRC mismatch: the image's CRC is 0xA62F1C36, 0xA72F1C36 came with it"}));
}

TEST_F(NetworkBootLoader, DataOutsideTheBootLoaderAndAnotherMarkerAreIgnored) {
  EXPECT_TRUE(Take(IapPacket(0x79, 0, {0xA0, 0x00, 0x00, 0x00, 0x04, 0xA4})).size() == 1);  // a detail line
  // The payload is padded to the marker's 25 bytes, so it is refused for its content and not for
  // its length.
  EXPECT_EQ(Take(IapPacket(0x78, 1, Cat({Text("ABC", 4), Zeros(21)}))),
            (std::vector<std::string>{
                "node 2 192.0.2.12: OpIapStart from 192.0.2.1: not the boot loader's marker; ignored"}));
}

// ---- the serial device

const Bytes kGetFrame = {0xCC, 0x01, 0x2C,                    // start code, sub-start code, length
                         0x66, 0x66, 0x00, 0x00, 0x00, 0x01,  // destination UID
                         0x88, 0x88, 0x00, 0x00, 0x00, 0x01,  // source UID
                         0x01, 0x01, 0x00, 0x00, 0x00,        // transaction, port, count, sub-device
                         0x20, 0x86, 0x85, 0x14,              // GET, PID 0x8685, 20 bytes
                         0x02, 0xA8, 0x01, 0xA8, 0xFF, 0x00,
                         0x00, 0x00, 0x02, 0x00, 0x00, 0x01,  // IP, mask, gateway
                         0x01, 0x2C, 0x00, 0x00,              // universe 300, static, no factory reset
                         0x00, 0x00, 0x00, 0x00,              // reserved
                         0x06, 0x9A};                         // checksum

// The length 0x2C counts the 44 bytes before the checksum, and the checksum is their plain sum,
// most significant byte first: here 1,648, or 0x0670. Any edit to a frame's bytes has to adjust
// its last two.
const Bytes kWriteFrame = {
    0xCC, 0x01, 0x2C, 0x66, 0x66, 0x00, 0x00, 0x00, 0x01, 0x88, 0x88, 0x00,
    0x00, 0x00, 0x01, 0x01, 0x01, 0x00, 0x00, 0x00, 0x30, 0x86, 0x85, 0x14,  // SET
    0x0A, 0x00, 0x00, 0x07, 0xFF, 0xFF, 0x00, 0x00, 0x0A, 0x00, 0x00, 0x01,  // 10.0.0.7 255.255.0.0 10.0.0.1
    0x01, 0x2C, 0x01, 0x00,                                                  // universe 300, DHCP
    0x00, 0x00, 0x00, 0x00, 0x06, 0x70};

// The answer swaps the two UIDs and raises the command from 0x20 to 0x21. The request's data is
// not stored: it names universe 300, but the device still reports its own universe 0. The leading
// break byte is not part of the checksum.
TEST(SerialDevice, AnswersAGetWithTheBreakByteAndItsSettingsAndVersion) {
  nodesim::SerialDevice device({}, {1, 0, 3, 5});
  const auto reaction = device.Feed(Cat({{0x80}, kGetFrame}));
  const Bytes expected = {0x00,                                // the break, as the line reads it
                          0xCC, 0x01, 0x2C,                    // start code, sub-start code, length
                          0x88, 0x88, 0x00, 0x00, 0x00, 0x01,  // destination: the controller
                          0x66, 0x66, 0x00, 0x00, 0x00, 0x01,  // source: the device
                          0x01, 0x00, 0x00, 0x00, 0x00,        // transaction, ACK, count, sub-device
                          0x21, 0x86, 0x85, 0x14,              // GET response, PID, 20 bytes
                          0x02, 0xA8, 0x01, 0xA8, 0xFF, 0x00,
                          0x00, 0x00, 0x02, 0x00, 0x00, 0x01,  // its settings
                          0x00, 0x00, 0x00, 0x00,              // universe 0, static, flag
                          0x01, 0x00, 0x03, 0x05,              // version 1.0.3.5
                          0x06, 0x76};                         // checksum
  EXPECT_TRUE(SameBytes(reaction.reply, expected));
  EXPECT_EQ(reaction.lines,
            (std::vector<std::string>{
                "settings read: IP 2.168.1.168, mask 255.0.0.0, gateway 2.0.0.1, universe 0, static"}));
}

TEST(SerialDevice, AWriteStoresTheSettingsAndAFactoryResetBringsTheDefaultsBack) {
  nodesim::SerialDevice device({}, {1, 0, 3, 5});
  auto reaction = device.Feed(Cat({{0x80}, kWriteFrame}));
  // One break byte, 44 bytes of frame and 2 of checksum.
  ASSERT_EQ(reaction.reply.size(), 47u);
  // The command byte stands at offset 20 of a frame and at 21 here, behind the break; 0x31 answers
  // the SET 0x30.
  EXPECT_EQ(reaction.reply[21], 0x31);
  EXPECT_EQ(reaction.lines, (std::vector<std::string>{"settings written: IP 10.0.0.7, mask 255.255.0.0, "
                                                      "gateway 10.0.0.1, universe 300, DHCP"}));
  Bytes factory = kWriteFrame;
  // Byte 39 is the factory reset flag, and setting it to 0xFF raises the sum by 255, from 0x0670
  // to 0x076F.
  factory[39] = 0xFF;
  factory[44] = 0x07;  // checksum 0x076F
  factory[45] = 0x6F;
  reaction = device.Feed(factory);
  EXPECT_EQ(reaction.lines, (std::vector<std::string>{"factory reset: IP 2.168.1.168, mask 255.0.0.0, "
                                                      "gateway 2.0.0.1, universe 0, static"}));
  EXPECT_EQ(device.Settings(), nodesim::DeviceSettings{});
  Bytes bad = kGetFrame;
  // One more than the right checksum 0x069A, so the device logs the frame but neither answers nor
  // applies it.
  bad[45] = 0x9B;
  reaction = device.Feed(bad);
  EXPECT_TRUE(reaction.reply.empty());
  EXPECT_EQ(reaction.lines.front(), "a frame starting CC: bad checksum; ignored");
}

TEST(SerialDevice, TakesTheScrambledImageAfterTheMarkerAndChecksThePlainCrc) {
  nodesim::SerialDevice device({}, {1, 0, 3, 5});
  // Two markers in one call give one line, because the second finds the boot loader already
  // started.
  EXPECT_EQ(device.Feed(Cat({kMarker, kMarker})).lines, (std::vector<std::string>{"boot loader started"}));
  // The marker arrives in pieces as well.
  EXPECT_TRUE(device.Feed(Bytes(kMarker.begin(), kMarker.begin() + 10)).lines.empty());
  EXPECT_TRUE(device.Feed(Bytes(kMarker.begin() + 10, kMarker.end())).lines.empty());
  // Laid out like the network header, but it starts with 0x3A, so the sum is 0x3A + 0x04 = 0x3E.
  EXPECT_EQ(device.Feed(Bytes{0x3A, 0x00, 0x00, 0x00, 0x04, 0x3E}).lines,
            (std::vector<std::string>{"header: 4 bytes in 1 blocks"}));
  // Serial blocks are 256 bytes: 4 + 4 + 248. Only the image is scrambled; the CRC stands as it is
  // and belongs to the unscrambled bytes.
  const Bytes block = Cat({{0xC6, 0x26, 0x51, 0xB9}, kImageCrc, Zeros(248)});  // 61 62 63 64 scrambled
  EXPECT_TRUE(device.Feed(Bytes(block.begin(), block.begin() + 100)).lines.empty());
  EXPECT_EQ(device.Feed(Bytes(block.begin() + 100, block.end())).lines,
            (std::vector<std::string>{"firmware 4 bytes, CRC ok"}));
  // A complete image with the right CRC ends the boot loader.
  EXPECT_FALSE(device.InBootLoader());
}

TEST(SerialDevice, AnImageLeftPartWayIsReportedWhenTheLineGoesQuiet) {
  nodesim::SerialDevice device({}, {1, 0, 3, 5});
  // The image alone would fill four blocks of 256, and its 4 CRC bytes need a fifth. The 300 bytes
  // sent are block 1 and 44 bytes of block 2.
  device.Feed(Cat({kMarker, {0x3A, 0x00, 0x00, 0x04, 0x00, 0x3E}, Zeros(300)}));  // 1,024 bytes: 5 blocks
  EXPECT_EQ(device.Quiet().lines,
            (std::vector<std::string>{
                "missing block 2 of 5: the line went quiet with 44 bytes of it; image dropped"}));
}

}  // namespace
}  // namespace nodesim_test
