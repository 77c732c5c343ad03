// ArtTodRequest and its grouping by Net, the ArtAddress indicator commands, and ArtTodData blocks
// collected into whole tables.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "artnet/art_address_led.h"
#include "rdm/art_tod_request.h"
#include "rdm/tod_collector.h"
#include "tests/support/fake_endpoint.h"

namespace {

namespace rdm = lumivane::rdm;
namespace artnet = lumivane::artnet;
using lumivane::testing::BytesMatch;
using Bytes = std::vector<std::uint8_t>;

// The size is fixed: 24 bytes of header and 32 entries make 56, however few addresses are asked
// for. AdCount tells how many entries count.
TEST(ArtTodRequest, CarriesTheAddressesOfOneNetAndAlwaysThe32Entries) {
  std::array<std::uint8_t, 80> out{};
  // The fill value is not zero, so the 30 unused entries pass only if the packer clears them
  // itself, and byte 56 shows whether it wrote past the end.
  out.fill(0xEE);
  ASSERT_EQ(rdm::PackArtTodRequest({0x01, {0x23, 0x24}}, out), 56u);
  // clang-format off
  Bytes expected = {
      'A', 'r', 't', '-', 'N', 'e', 't', 0x00,  // ID
      0x00, 0x80,                               // OpCode ArtTodRequest
      0x00, 0x0E,                               // protocol version 14
      0x00, 0x00,                               // filler
      0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, // spare
      0x01,                                     // Net
      0x00,                                     // TodFull
      0x02,                                     // AdCount
      0x23, 0x24,                               // Sub-Net and Universe of each
  };
  // clang-format on
  expected.resize(56, 0x00);
  EXPECT_TRUE(BytesMatch(expected, std::span(out).first(56)));
  EXPECT_EQ(out[56], 0xEE);

  // One address more than the entries can hold gives 0, and so does a buffer one byte short. A
  // caller must check for 0 before sending; nothing is cut to fit.
  rdm::TodRequestGroup too_many{0, Bytes(33, 1)};
  EXPECT_EQ(rdm::PackArtTodRequest(too_many, out), 0u);
  EXPECT_EQ(rdm::PackArtTodRequest({0, {1}}, std::span(out).first(55)), 0u);
}

TEST(ArtTodRequest, GroupsPortAddressesByNetThirtyTwoAtATime) {
  // The high byte of a port address is the Net and the low byte is the entry: 0x0123 goes to Net
  // 0x01 as 0x23. 0x0124 joins that group although 0x0005 came between them.
  std::vector<std::uint16_t> pas = {0x0123, 0x0005, 0x0124, 0x0123};
  // Forty addresses on one Net exceed a single request, so they split into 32 and 8. The second
  // group starts at 0x20, which is 32.
  for (std::uint16_t u = 0; u < 40; ++u) pas.push_back(static_cast<std::uint16_t>(0x0200 + u));
  const auto groups = rdm::TodRequestGroups(pas);
  ASSERT_EQ(groups.size(), 4u);
  EXPECT_EQ(groups[0].net, 0x01);
  EXPECT_EQ(groups[0].addresses, (Bytes{0x23, 0x24}));  // the repeat asked once
  EXPECT_EQ(groups[1].net, 0x00);
  EXPECT_EQ(groups[1].addresses, Bytes{0x05});
  EXPECT_EQ(groups[2].net, 0x02);
  EXPECT_EQ(groups[2].addresses.size(), 32u);
  EXPECT_EQ(groups[3].net, 0x02);
  EXPECT_EQ(groups[3].addresses, (Bytes{32, 33, 34, 35, 36, 37, 38, 39}));
}

// ArtAddress also carries names, switches and priority, so each field but the command must hold
// its "no change" value, or lighting an indicator would reconfigure the node.
TEST(ArtAddressLed, ChangesNothingButTheIndicators) {
  struct Case {
    artnet::LedCommand command;
    std::uint8_t byte;
  };
  for (const Case c : {Case{artnet::LedCommand::Locate, 0x04}, Case{artnet::LedCommand::Normal, 0x02},
                       Case{artnet::LedCommand::Mute, 0x03}}) {
    std::array<std::uint8_t, 108> out{};
    ASSERT_EQ(artnet::PackArtAddressLed(c.command, 1, out), 108u);
    Bytes expected = {'A',  'r', 't', '-', 'N', 'e', 't', 0x00, 0x00, 0x60, 0x00, 0x0E,
                      0x7F,                                 // NetSwitch: no change
                      0x01};                                // bind index
    // Fourteen bytes are set so far; 18 for the short name and 64 for the long one bring it to 96.
    // The twelve below complete the 108.
    expected.resize(96, 0x00);                              // short and long name empty: no change
    // The elements of a braced list in a range-for must share one type. The literals are int,
    // hence the cast of the command byte and the cast back in the loop.
    for (const std::uint8_t b : {0x7F, 0x7F, 0x7F, 0x7F,    // SwIn
                                 0x7F, 0x7F, 0x7F, 0x7F,    // SwOut
                                 0x7F,                      // SubSwitch
                                 0xFF,                      // priority: no change
                                 static_cast<int>(c.byte),  // the command
                                 0x00}) {
      expected.push_back(static_cast<std::uint8_t>(b));
    }
    EXPECT_TRUE(BytesMatch(expected, out)) << static_cast<int>(c.byte);
  }
  std::array<std::uint8_t, 107> short_out{};
  EXPECT_EQ(artnet::PackArtAddressLed(artnet::LedCommand::Locate, 1, short_out), 0u);
}

// The lower six bits must not matter: 0x7F has them all set, yet its top two are 01, locate. 0x82
// starts with 10, mute.
TEST(ArtAddressLed, IndicatorStateIsStatus1TopTwoBits) {
  EXPECT_EQ(artnet::IndicatorStateName(artnet::IndicatorStateOf(0x00)), "unknown");
  EXPECT_EQ(artnet::IndicatorStateName(artnet::IndicatorStateOf(0x7F)), "locate");
  EXPECT_EQ(artnet::IndicatorStateName(artnet::IndicatorStateOf(0x82)), "mute");
  EXPECT_EQ(artnet::IndicatorStateName(artnet::IndicatorStateOf(0xC0)), "normal");
}

// Builds a block with bind index 1; tests that need another value change the field afterwards.
rdm::TodBlock Block(std::uint8_t block_count, std::uint16_t total, std::vector<std::uint64_t> uids,
                    std::uint32_t node = 0x0A000007, std::uint16_t pa = 0x0001) {
  return {node, 1, pa, 0x00, total, block_count, std::move(uids)};
}

// Blocks may come in any order, and the table is whole once the UIDs held reach the announced
// total. Block 1 arrives first here, yet its 0x30 is listed after the UIDs of block 0.
TEST(TodCollector, TableIsWholeWhenItsBlocksHoldUidTotal) {
  rdm::TodCollector c;
  c.Add(Block(1, 3, {0x30}));
  EXPECT_FALSE(c.AllComplete());
  EXPECT_EQ(c.IncompletePortAddresses(), (std::vector<std::uint16_t>{0x0001}));
  // Counting the repeat would make two of three, and block 0 would then seem to overfill the
  // table.
  c.Add(Block(1, 3, {0x30}));  // the same block again changes nothing
  EXPECT_FALSE(c.AllComplete());
  c.Add(Block(0, 3, {0x10, 0x20}));
  EXPECT_TRUE(c.AllComplete());
  ASSERT_EQ(c.Tables().size(), 1u);
  EXPECT_EQ(c.Tables()[0].Uids(), (std::vector<std::uint64_t>{0x10, 0x20, 0x30}));
  ASSERT_TRUE(c.TableWith(0x20).has_value());
  EXPECT_EQ(c.TableWith(0x20)->node, 0x0A000007u);
  EXPECT_FALSE(c.TableWith(0x40).has_value());
}

TEST(TodCollector, TablesAreKeptPerNodeBindIndexAndPortAddress) {
  rdm::TodCollector c;
  c.Add(Block(0, 1, {0x10}, 0x0A000007, 1));
  c.Add(Block(0, 2, {0x20}, 0x0A000008, 1));
  c.Add(Block(0, 0, {}, 0x0A000007, 2));
  rdm::TodBlock other_bind = Block(0, 1, {0x30}, 0x0A000007, 1);
  other_bind.bind_index = 2;
  c.Add(other_bind);
  // Two nodes, a second port address and a second bind index make four tables. The one with a
  // total of 0 is whole at once.
  EXPECT_EQ(c.Tables().size(), 4u);
  // Three tables share port address 1, but just the second node's lacks a UID, holding one of two.
  EXPECT_EQ(c.IncompletePortAddresses(), (std::vector<std::uint16_t>{1}));
  // A new UidTotal: the node's table changed, the blocks heard before are dropped.
  c.Add(Block(0, 1, {0x21}, 0x0A000008, 1));
  EXPECT_TRUE(c.AllComplete());
  // The table keeps its place in the list; 0x20 is gone because it belonged to the old total.
  EXPECT_EQ(c.Tables()[1].Uids(), std::vector<std::uint64_t>{0x21});
  // TodNak: nothing to wait for.
  rdm::TodBlock nak = Block(0, 5, {}, 0x0A000009, 3);
  // Without this answer code, a total of 5 and no UIDs would leave the table waiting.
  nak.command_response = 0xFF;
  c.Add(nak);
  EXPECT_TRUE(c.AllComplete());
}

}  // namespace
