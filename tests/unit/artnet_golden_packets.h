// Art-Net packets as they must appear on the wire, written out byte by byte from the standard, and the
// replies that tests inject as if from a node. Nothing here comes from the program's own constants.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace lumivane::golden {

// ArtPoll as the node search sends it.
inline const std::vector<std::uint8_t> kArtPoll = {
    'A',  'r',  't', '-', 'N', 'e', 't', 0,  // ID
    0x00, 0x20,                              // OpCode 0x2000 (OpPoll), low byte first
    0x00,                                    // ProtVerHi
    0x0E,                                    // ProtVerLo 14
    0x06,                                    // Flags: reply on change (bit 1), send diagnostics (bit 2)
    0x00,                                    // DiagPriority
    0x7F, 0xFF,                              // TargetPortAddressTop 32767, high byte first
    0x00, 0x00,                              // TargetPortAddressBottom 0
};

// 108-byte ArtAddress: header, NetSwitch, BindIndex, 18 + 64 zero name bytes, SwIn, SwOut, SubSwitch,
// SwVideo, Command, one spare byte.
inline std::vector<std::uint8_t> ArtAddress(std::uint8_t net_switch, std::array<std::uint8_t, 4> sw_in,
                                            std::array<std::uint8_t, 4> sw_out, std::uint8_t sub_switch) {
  std::vector<std::uint8_t> p = {
      'A',        'r',  't', '-', 'N', 'e', 't', 0,  // ID
      0x00,       0x60,                              // OpCode 0x6000 (OpAddress), low byte first
      0x00,                                          // ProtVerHi
      0x0E,                                          // ProtVerLo 14
      net_switch,                                    // NetSwitch (offset 12)
      0x01,                                          // BindIndex (offset 13)
  };
  p.insert(p.end(), 18, 0);                         // ShortName (offsets 14..31)
  p.insert(p.end(), 64, 0);                         // LongName (offsets 32..95)
  p.insert(p.end(), sw_in.begin(), sw_in.end());    // SwIn[0..3] (offsets 96..99)
  p.insert(p.end(), sw_out.begin(), sw_out.end());  // SwOut[0..3] (offsets 100..103)
  p.push_back(sub_switch);                          // SubSwitch (offset 104)
  p.push_back(0x00);                                // SwVideo (offset 105)
  p.push_back(0x00);                                // Command: none (offset 106)
  p.push_back(0x00);                                // spare (offset 107)
  return p;
}

// Read mode: 0x7F leaves every switch as it is; the inputs get 0.
inline const std::vector<std::uint8_t> kArtAddressRead =
    ArtAddress(0x7F, {0x00, 0x00, 0x00, 0x00}, {0x7F, 0x7F, 0x7F, 0x7F}, 0x7F);

// Write of the universes 291, 292, 293, 303 (Net 1, Sub-Net 2, universes 3, 4, 5, 15), bit 7 set on each.
inline const std::vector<std::uint8_t> kArtAddressWrite291To303 =
    ArtAddress(0x81, {0x83, 0x84, 0x85, 0x8F}, {0x83, 0x84, 0x85, 0x8F}, 0x82);

// 34-byte ArtIpProg.
inline std::vector<std::uint8_t> ArtIpProg(std::uint8_t command, std::array<std::uint8_t, 4> ip,
                                           std::array<std::uint8_t, 4> mask,
                                           std::array<std::uint8_t, 4> gateway) {
  return {
      'A',        'r',        't',        '-',        'N', 'e', 't', 0,  // ID
      0x00,       0xF8,                                // OpCode 0xF800 (OpIpProg), low byte first
      0x00,                                            // ProtVerHi
      0x0E,                                            // ProtVerLo 14
      0x00,       0x00,                                // Filler (offsets 12, 13)
      command,                                         // Command (offset 14)
      0x00,                                            // Filler (offset 15)
      ip[0],      ip[1],      ip[2],      ip[3],       // ProgIp (offsets 16..19)
      mask[0],    mask[1],    mask[2],    mask[3],     // ProgSm (offsets 20..23)
      0x00,       0x00,                                // ProgPort (offsets 24, 25)
      gateway[0], gateway[1], gateway[2], gateway[3],  // ProgDg (offsets 26..29)
      0x00,       0x00,       0x00,       0x00,        // Spare (offsets 30..33)
  };
}

// Command 0: only asks for the reply.
inline const std::vector<std::uint8_t> kArtIpProgRead =
    ArtIpProg(0x00, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0});

// 192.168.1.50 / 255.255.255.0 / 192.168.1.1. Command 0x96: enable programming, program gateway, IP and
// mask; 0xD6 adds enable DHCP.
inline const std::vector<std::uint8_t> kArtIpProgWriteStatic =
    ArtIpProg(0x96, {0xC0, 0xA8, 0x01, 0x32}, {0xFF, 0xFF, 0xFF, 0x00}, {0xC0, 0xA8, 0x01, 0x01});
inline const std::vector<std::uint8_t> kArtIpProgWriteDhcp =
    ArtIpProg(0xD6, {0xC0, 0xA8, 0x01, 0x32}, {0xFF, 0xFF, 0xFF, 0x00}, {0xC0, 0xA8, 0x01, 0x01});

// 530-byte ArtDmx carrying all 512 levels.
inline std::vector<std::uint8_t> ArtDmx(std::uint8_t sequence, std::uint8_t sub_uni, std::uint8_t net,
                                        const std::array<std::uint8_t, 512>& levels) {
  std::vector<std::uint8_t> p = {
      'A',      'r',  't', '-', 'N', 'e', 't', 0,  // ID
      0x00,     0x50,                              // OpCode 0x5000 (OpDmx), low byte first
      0x00,                                        // ProtVerHi
      0x0E,                                        // ProtVerLo 14
      sequence,                                    // Sequence (offset 12)
      0x00,                                        // Physical (offset 13)
      sub_uni,                                     // SubUni (offset 14)
      net,                                         // Net (offset 15)
      0x02,     0x00,                              // Length 512, high byte first (offsets 16, 17)
  };
  // Data (offsets 18..529). Grown first, then filled: GCC 12 misjudges an insert into this vector.
  const std::size_t header = p.size();
  p.resize(header + levels.size());
  std::copy(levels.begin(), levels.end(), p.begin() + static_cast<std::ptrdiff_t>(header));
  return p;
}

inline constexpr std::array<std::uint8_t, 512> kDark{};

// ---- replies injected as if from a node ----

struct PollReplyFields {
  std::array<std::uint8_t, 4> ip{192, 168, 1, 20};
  std::uint8_t net_switch = 0;
  std::uint8_t sub_switch = 0;
  std::array<std::uint8_t, 4> sw_out{0, 1, 2, 3};
  std::string long_name = "Node one";
  std::array<std::uint8_t, 6> mac{0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E};
  std::uint8_t bind_index = 1;
};

// A 239-byte ArtPollReply (the standard's full size) with the fields above; every other byte 0.
inline std::vector<std::uint8_t> ArtPollReply(const PollReplyFields& f) {
  std::vector<std::uint8_t> p(239, 0);
  const std::string id = "Art-Net";
  for (std::size_t i = 0; i < id.size(); ++i) p[i] = static_cast<std::uint8_t>(id[i]);  // ID, zero at 7
  p[8] = 0x00, p[9] = 0x21;                                         // OpCode 0x2100 (OpPollReply)
  for (std::size_t i = 0; i < 4; ++i) p[10 + i] = f.ip[i];          // IP Address (offsets 10..13)
  p[14] = 0x36, p[15] = 0x19;                                       // Port 6454, low byte first
  p[18] = f.net_switch;                                             // NetSwitch
  p[19] = f.sub_switch;                                             // SubSwitch
  for (std::size_t i = 0; i < f.long_name.size() && i < 64; ++i) {  // LongName (offsets 44..107)
    p[44 + i] = static_cast<std::uint8_t>(f.long_name[i]);
  }
  p[173] = 4;                                                    // NumPortsLo
  for (std::size_t i = 0; i < 4; ++i) p[190 + i] = f.sw_out[i];  // SwOut[0..3] (offsets 190..193)
  for (std::size_t i = 0; i < 6; ++i) p[201 + i] = f.mac[i];     // MAC (offsets 201..206)
  p[211] = f.bind_index;                                         // BindIndex
  return p;
}

// A 34-byte ArtIpProgReply.
inline std::vector<std::uint8_t> ArtIpProgReply(std::array<std::uint8_t, 4> ip,
                                                std::array<std::uint8_t, 4> mask, std::uint8_t status,
                                                std::array<std::uint8_t, 4> gateway) {
  std::vector<std::uint8_t> p(34, 0);
  const std::string id = "Art-Net";
  for (std::size_t i = 0; i < id.size(); ++i) p[i] = static_cast<std::uint8_t>(id[i]);  // ID, zero at 7
  p[8] = 0x00, p[9] = 0xF9;                                    // OpCode 0xF900 (OpIpProgReply)
  p[11] = 14;                                                  // ProtVerLo
  for (std::size_t i = 0; i < 4; ++i) p[16 + i] = ip[i];       // ProgIp (offsets 16..19)
  for (std::size_t i = 0; i < 4; ++i) p[20 + i] = mask[i];     // ProgSm (offsets 20..23)
  p[24] = 0x19, p[25] = 0x36;                                  // ProgPort, high byte first
  p[26] = status;                                              // Status: bit 6 DHCP enabled
  for (std::size_t i = 0; i < 4; ++i) p[28 + i] = gateway[i];  // ProgDg (offsets 28..31)
  return p;
}

}  // namespace lumivane::golden
