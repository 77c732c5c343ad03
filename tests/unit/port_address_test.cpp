// The split of a Port-Address into the bytes packets carry it in, and the join back.
#include <gtest/gtest.h>

#include <cstdint>

#include "artnet/port_address.h"

namespace {

using lumivane::JoinPortAddress;
using lumivane::SplitPortAddress;
using lumivane::SwitchesOfPortAddress;

struct SplitCase {
  std::int64_t port_address;
  std::uint8_t net, sub_uni;                      // the two bytes of ArtDmx, ArtRdm, ArtTodControl
  std::uint8_t net_switch, sub_switch, universe;  // the three switches of ArtAddress
};

TEST(PortAddress, SplitsIntoNetAndSubUniAndIntoTheThreeSwitches) {
  // clang-format off
  const SplitCase cases[] = {
      {0, 0x00, 0x00, 0x00, 0x0, 0x0},
      {291, 0x01, 0x23, 0x01, 0x2, 0x3},         // 0x0123: Net 1, Sub-Net 2, Universe 3
      {32767, 0x7F, 0xFF, 0x7F, 0xF, 0xF},       // the highest
      {32768, 0x00, 0x00, 0x00, 0x0, 0x0},       // bit 15 is no part of a Port-Address
      {0x1ABCD, 0x2B, 0xCD, 0x2B, 0xC, 0xD},     // bits above 14 dropped
      {-1, 0x7F, 0xFF, 0x7F, 0xF, 0xF},          // as its low 16 bits 0xFFFF
  };
  // clang-format on
  for (const SplitCase& c : cases) {
    SCOPED_TRACE(c.port_address);
    const auto bytes = SplitPortAddress(c.port_address);
    EXPECT_EQ(bytes.net, c.net);
    EXPECT_EQ(bytes.sub_uni, c.sub_uni);
    const auto switches = SwitchesOfPortAddress(c.port_address);
    EXPECT_EQ(switches.net, c.net_switch);
    EXPECT_EQ(switches.sub_net, c.sub_switch);
    EXPECT_EQ(switches.universe, c.universe);
  }
}

TEST(PortAddress, JoinIgnoresTheTopBitOfTheNetByte) {
  EXPECT_EQ(JoinPortAddress(0x00, 0x00), 0);
  EXPECT_EQ(JoinPortAddress(0x01, 0x23), 291);
  EXPECT_EQ(JoinPortAddress(0x7F, 0xFF), 32767);
  EXPECT_EQ(JoinPortAddress(0x81, 0x02), 258);
  EXPECT_EQ(JoinPortAddress(0xFF, 0xFF), 32767);
}

}  // namespace
