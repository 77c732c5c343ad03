// Requests as a controller sends them to a node, and the node settings the packet tests start from.
// Every packet is literal bytes, one line per field; none is built by the simulator's own code.
#pragma once

#include "nodesim/node_settings.h"
#include "nodesim/rdm_fixture.h"
#include "tests/unit/nodesim_bytes.h"

namespace nodesim_test {

inline const Bytes kArtNetId = {'A', 'r', 't', '-', 'N', 'e', 't', 0x00};

// Node 2 of a /24 at 192.0.2.0: Net 1, Sub-Net 2, outputs A..D on universes 3, 4, 5, 15.
inline nodesim::NodeSettings NodeTwo() {
  nodesim::NodeSettings settings;
  settings.ip = nodesim::Ipv4Address(192, 0, 2, 12);
  settings.mask = nodesim::Ipv4Address(255, 255, 255, 0);
  settings.gateway = nodesim::Ipv4Address(192, 0, 2, 1);
  settings.mac = {0x02, 0x4C, 0x56, 0x53, 0x00, 0x02};
  settings.short_name = "Stage left";
  settings.long_name = "LUMIVANE sim 2";
  settings.net = 1;
  settings.sub_net = 2;
  settings.universe = {3, 4, 5, 15};
  return settings;
}

// The 28 bytes of an ArtTodData from NodeTwo() before its UIDs: the whole table of one output in one block,
// `count` UIDs, the output's Port (1..4) and Sub-Net/Universe byte as given.
inline Bytes NodeTwoTodDataHeader(std::uint8_t port, std::uint8_t address, std::uint8_t count) {
  // clang-format off
  return Cat({
      kArtNetId,      // 0  ID
      {0x00, 0x81},   // 8  OpCode 0x8100, low byte first
      {0x00, 0x0E},   // 10 ProtVer 14
      {0x01},         // 12 RdmVer
      {port},         // 13 Port
      Zeros(6),       // 14 Spare1..6
      {0x01},         // 20 BindIndex
      {0x01},         // 21 Net
      {0x00},         // 22 CommandResponse: TodFull
      {address},      // 23 Address
      {0x00, count},  // 24 UidTotal
      {0x00},         // 26 BlockCount
      {count},        // 27 UidCount
  });
  // clang-format on
}

// Fixture 1 behind NodeTwo's output A: 4C56:00020001 with two personalities.
inline nodesim::FixtureSettings FixtureOne() {
  nodesim::FixtureSettings settings;
  settings.uid = 0x4C5600020001;
  settings.label = "Fixture 1";
  settings.manufacturer = "KORVELAN";
  settings.model = "LUMIVANE sim par";
  settings.model_id = 0x0100;
  settings.category = 0x0101;
  settings.software_version = 0x01000023;
  settings.personalities = {{12, "12 channel mode"}, {16, "16 channel mode"}};
  return settings;
}

inline const nodesim::Ipv4Address kController(192, 0, 2, 1);

// ArtPoll, 18 bytes, as the tool broadcasts it.
inline const Bytes kArtPoll = Cat({
    kArtNetId,     // ID
    {0x00, 0x20},  // OpCode 0x2000, low byte first
    {0x00, 0x0E},  // ProtVer 14
    {0x06},        // Flags: reply on change, send diagnostics
    {0x00},        // DiagPriority
    {0x7F, 0xFF},  // TargetPortAddressTop
    {0x00, 0x00},  // TargetPortAddressBottom
});

// The ArtPollReply NodeTwo() sends to its first poll.
inline const Bytes kNodeTwoPollReply = Cat({
    kArtNetId,                                           // ID
    {0x00, 0x21},                                        // OpCode 0x2100, low byte first
    {192, 0, 2, 12},                                     // IP address
    {0x36, 0x19},                                        // Port 6454, low byte first
    {0x01, 0x00},                                        // VersInfo 1.0
    {0x01},                                              // NetSwitch
    {0x02},                                              // SubSwitch
    {0x00, 0xFF},                                        // Oem: unknown
    {0x00},                                              // UbeaVersion
    {0xE0},                                              // Status1: indicators normal, set by network
    {0xF0, 0x7F},                                        // ESTA code 0x7FF0 (prototype), low byte first
    Text("Stage left", 18),                              // ShortName
    Text("LUMIVANE sim 2", 64),                          // LongName
    Text("#0001 [0001] Power On Tests successful", 64),  // NodeReport, first reply
    {0x00, 0x04},                                        // NumPorts
    {0x80, 0x80, 0x80, 0x80},                            // PortTypes: DMX512 outputs
    {0x00, 0x00, 0x00, 0x00},                            // GoodInput
    {0x00, 0x00, 0x00, 0x00},                            // GoodOutputA: no data yet
    {0x00, 0x00, 0x00, 0x00},                            // SwIn
    {0x03, 0x04, 0x05, 0x0F},                            // SwOut
    {0x64},                                              // AcnPriority 100
    {0x00},                                              // SwMacro
    {0x00},                                              // SwRemote
    {0x00, 0x00, 0x00},                                  // Spare
    {0x00},                                              // Style: StNode
    {0x02, 0x4C, 0x56, 0x53, 0x00, 0x02},                // MAC
    {192, 0, 2, 12},                                     // BindIp
    {0x01},                                              // BindIndex
    {0x0C},                                              // Status2: 15-bit Port-Address, DHCP capable
    {0xC0, 0xC0, 0xC0, 0xC0},                            // GoodOutputB: RDM off, continuous output
    {0x00},                                              // Status3
    Zeros(6),                                            // DefaultRespUID
    Zeros(15),                                           // User, RefreshRate, Filler
});

// ArtAddress, 108 bytes, with the switch bytes given; names empty unless given.
inline Bytes ArtAddress(std::uint8_t net_switch, std::uint8_t sub_switch, Bytes sw_out,
                        std::string_view short_name = "", std::string_view long_name = "",
                        std::uint8_t bind_index = 1) {
  return Cat({
      kArtNetId,             // ID
      {0x00, 0x60},          // OpCode 0x6000
      {0x00, 0x0E},          // ProtVer 14
      {net_switch},          // NetSwitch
      {bind_index},          // BindIndex
      Text(short_name, 18),  // ShortName
      Text(long_name, 64),   // LongName
      sw_out,                // SwIn: the tool copies SwOut here
      sw_out,                // SwOut
      {sub_switch},          // SubSwitch
      {0x00},                // AcnPriority
      {0x00},                // Command: none
      {0x00},                // spare
  });
}

// ArtIpProg, 34 bytes.
inline Bytes ArtIpProg(std::uint8_t command, Bytes ip, Bytes mask, Bytes gateway) {
  return Cat({
      kArtNetId,     // ID
      {0x00, 0xF8},  // OpCode 0xF800
      {0x00, 0x0E},  // ProtVer 14
      {0x00, 0x00},  // Filler
      {command},     // Command
      {0x00},        // Filler
      ip,            // ProgIp
      mask,          // ProgSm
      {0x00, 0x00},  // ProgPort
      gateway,       // ProgDg
      Zeros(4),      // Spare
  });
}

// ArtDmx with the Port-Address split as on the wire and `slots` levels.
inline Bytes ArtDmx(std::uint8_t sequence, std::uint8_t sub_uni, std::uint8_t net, Bytes levels) {
  const auto length = static_cast<std::uint16_t>(levels.size());
  return Cat({
      kArtNetId,                                                                    // ID
      {0x00, 0x50},                                                                 // OpCode 0x5000
      {0x00, 0x0E},                                                                 // ProtVer 14
      {sequence},                                                                   // Sequence
      {0x00},                                                                       // Physical
      {sub_uni},                                                                    // SubUni
      {net},                                                                        // Net
      {static_cast<std::uint8_t>(length >> 8), static_cast<std::uint8_t>(length)},  // Length, high first
      levels,                                                                       // Data
  });
}

// An RDM request from its sub-start code, as ArtRdm carries it: from the controller 8888:00000001 to
// 4C56:00020001, port 1, sub-device 0. The checksum is summed here, by the test, from the start code on.
inline Bytes FixtureRequest(std::uint8_t command_class, std::uint16_t pid, Bytes data = {},
                            std::uint8_t transaction = 9) {
  // clang-format off
  Bytes m = Cat({
      {0x01},                                         // 0  sub-start code
      {static_cast<std::uint8_t>(24 + data.size())},  // 1  message length
      {0x4C, 0x56, 0x00, 0x02, 0x00, 0x01},           // 2  destination: the fixture
      {0x88, 0x88, 0x00, 0x00, 0x00, 0x01},           // 8  source: the controller
      {transaction},                                  // 14 transaction number
      {0x01},                                         // 15 port ID
      {0x00},                                         // 16 message count
      {0x00, 0x00},                                   // 17 sub-device
      {command_class},                                // 19 command class
      lumivane::testing::Be16(pid),                   // 20 parameter ID
      {static_cast<std::uint8_t>(data.size())},       // 22 parameter data length
      data,                                           // 23 parameter data
  });
  // clang-format on
  unsigned sum = 0xCC;
  for (const std::uint8_t b : m) sum += b;
  m.push_back(static_cast<std::uint8_t>(sum >> 8 & 0xFF));
  m.push_back(static_cast<std::uint8_t>(sum & 0xFF));
  return m;
}

}  // namespace nodesim_test
