/*
 * Turns one ArtPollReply into a table row, a CSV row or a JSON object. The three share the same
 * helpers for names, addresses and ports, so a port's universe is worked out the same way in each.
 * The number of ports is capped before any per-port array is read. The table shows a short form
 * with hexadecimal codes, while CSV and JSON give decimal numbers and the decoded status and port
 * flags. Each header function lists its columns in the order its row function fills them.
 */
#include "cli/node_output.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "artnet/art_address_led.h"
#include "artnet/poll_reply_flags.h"
#include "artnet/port_address.h"
#include "platform/codepage.h"
#include "platform/dotted_quad.h"
#include "platform/shown_text.h"

namespace lumivane::cli {

namespace {

// A switch value takes four bits; higher bits are masked off so they cannot spill into the
// neighbouring part of the address.
constexpr std::uint8_t kSwitchBits = 0x0F;

std::string MacText(const std::array<std::uint8_t, 6>& mac) {
  // Six pairs and five colons make 17 characters, and the terminating zero fits in the 20.
  std::array<char, 20> t{};
  std::snprintf(t.data(), t.size(), "%02x:%02x:%02x:%02x:%02x:%02x", mac[0], mac[1], mac[2], mac[3], mac[4],
                mac[5]);
  return t.data();
}

// A name from the wire: up to its first zero byte, read as code page 936 where it is not ASCII, with no
// control character left to break a line.
template <std::size_t N>
std::string NameText(const std::array<std::uint8_t, N>& field) {
  const std::string_view raw = artnet::FieldText(field);
  // One byte of 0x80 or more makes the whole name go through the code page conversion; pure ASCII
  // is copied as it is.
  const bool ascii =
      std::all_of(raw.begin(), raw.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  return platform::ControlCharactersReplaced(ascii ? std::string(raw) : platform::Cp936ToUtf8(raw));
}

// Art-Net 4: the Net and Sub-Net switches with a port's own switch make its Port-Address.
int SwitchesPortAddress(const artnet::ArtPollReply& r, std::uint8_t port_switch) {
  // Sub-Net fills the high four bits and the port's switch the low four: 2 and 3 give 0x23, and
  // with Net 1 the Port-Address is 0x123, or 291.
  return JoinPortAddress(r.net_switch, static_cast<std::uint8_t>((r.sub_switch & kSwitchBits) << 4 |
                                                                 (port_switch & kSwitchBits)));
}

// One word per port in port order, such as "out:1 in:2". A direction other than the three known
// ones shows as "none", still with its universe.
std::string PortsText(const artnet::ArtPollReply& r) {
  std::string text;
  for (int k = 0; k < PortCount(r); ++k) {
    const std::string_view dir = artnet::PortDirection(r.port_types[static_cast<std::size_t>(k)]);
    const std::string shortdir = dir == "output"  ? "out"
                                 : dir == "input" ? "in"
                                 : dir == "both"  ? "in/out"
                                                  : "none";
    text += (text.empty() ? "" : " ") + shortdir + ":" + std::to_string(PortUniverse(r, k));
  }
  return text;
}

Json FlagsJson(const std::vector<artnet::NamedFlag>& flags) {
  // Starting from an Object makes an empty list print as {} and not as null.
  Json o = Json::Object{};
  for (const artnet::NamedFlag& f : flags) o.Add(std::string(f.name), f.on);
  return o;
}

// Names only the flags that are on, so the text is empty when none is; FlagsJson keeps the ones
// that are off too.
std::string FlagsText(const std::vector<artnet::NamedFlag>& flags) {
  std::string text;
  for (const artnet::NamedFlag& f : flags) {
    if (f.on) text += (text.empty() ? "" : " ") + std::string(f.name);
  }
  return text;
}

}  // namespace

// Keys print in the order they are added here. Status flags sit directly in the status object,
// between the authority and the failsafe state.
Json NodeJson(const artnet::ArtPollReply& r) {
  const artnet::NodeStatus status = artnet::DecodeNodeStatus(r.status1, r.status2, r.status3);
  Json s;
  s.Add("indicators", status.indicators).Add("port_address_authority", status.port_address_authority);
  for (const artnet::NamedFlag& f : status.flags) s.Add(std::string(f.name), f.on);
  s.Add("failsafe", status.failsafe);
  // An explicit Array, so a node with no ports prints [] and not null.
  Json ports = Json::Array{};
  for (int k = 0; k < PortCount(r); ++k) {
    const auto i = static_cast<std::size_t>(k);
    Json p;
    // Ports are numbered from 1 for the reader, while the reply's arrays count from 0.
    p.Add("port", k + 1)
        .Add("universe", PortUniverse(r, k))
        .Add("direction", artnet::PortDirection(r.port_types[i]))
        .Add("protocol", artnet::PortProtocol(r.port_types[i]))
        .Add("good_input", FlagsJson(artnet::GoodInputFlags(r.good_input[i])))
        .Add("good_output", FlagsJson(artnet::GoodOutputFlags(r.good_output_a[i], r.good_output_b[i])));
    ports.Push(p);
  }
  Json o;
  o.Add("ip", platform::DottedQuad(ReplyIp(r)))
      .Add("mac", MacText(r.mac))
      .Add("short_name", NameText(r.short_name))
      .Add("long_name", NameText(r.long_name))
      .Add("firmware", static_cast<int>(r.version))
      .Add("oem", static_cast<int>(r.oem))
      .Add("esta", static_cast<int>(r.esta_manufacturer))
      .Add("status", s)
      .Add("ports", ports)
      .Add("bind_index", static_cast<int>(r.bind_index))
      .Add("report", NameText(r.node_report));
  return o;
}

// The mask keeps the value to four digits, so the text is always six characters and fits the
// buffer with its zero.
std::string Hex16(unsigned v) {
  std::array<char, 8> t{};
  std::snprintf(t.data(), t.size(), "0x%04x", v & 0xFFFF);
  return t.data();
}

std::uint32_t ReplyIp(const artnet::ArtPollReply& r) {
  return static_cast<std::uint32_t>(r.ip[0]) << 24 | static_cast<std::uint32_t>(r.ip[1]) << 16 |
         static_cast<std::uint32_t>(r.ip[2]) << 8 | r.ip[3];
}

// NumPorts comes from the wire, so a reply claiming 7 ports is read as 4. The other functions rely
// on this cap when they index the port arrays.
int PortCount(const artnet::ArtPollReply& r) { return std::min<int>(r.num_ports, kPortsPerReply); }

// Here k counts from 0 and must be below PortCount; it is not checked.
int OutputUniverse(const artnet::ArtPollReply& r, int k) {
  return SwitchesPortAddress(r, r.sw_out[static_cast<std::size_t>(k)]);
}

int PortUniverse(const artnet::ArtPollReply& r, int k) {
  const auto i = static_cast<std::size_t>(k);
  // A port that both outputs and takes input is shown with its output switch.
  return artnet::PortOutputs(r.port_types[i]) ? OutputUniverse(r, k) : SwitchesPortAddress(r, r.sw_in[i]);
}

// Keeps port order and repeats: two outputs on one universe give its address twice.
std::vector<std::uint16_t> OutputPortAddresses(const artnet::ArtPollReply& r) {
  std::vector<std::uint16_t> pas;
  for (int k = 0; k < PortCount(r); ++k) {
    if (artnet::PortOutputs(r.port_types[static_cast<std::size_t>(k)])) {
      pas.push_back(static_cast<std::uint16_t>(OutputUniverse(r, k)));
    }
  }
  return pas;
}

// Eleven columns, matched by position with NodeTableRow; change both together.
Row NodeTableHeader() {
  return {"IP",  "MAC",  "BIND",  "SHORT NAME", "LONG NAME", "FIRMWARE",
          "OEM", "ESTA", "PORTS", "INDICATORS", "REPORT"};
}

Row NodeTableRow(const artnet::ArtPollReply& r) {
  return {platform::DottedQuad(ReplyIp(r)),
          MacText(r.mac),
          std::to_string(r.bind_index),
          NameText(r.short_name),
          NameText(r.long_name),
          Hex16(r.version),
          Hex16(r.oem),
          Hex16(r.esta_manufacturer),
          PortsText(r),
          std::string(artnet::IndicatorStateName(artnet::IndicatorStateOf(r.status1))),
          NameText(r.node_report)};
}

// Eight node columns, five for each of the four ports, then two more: 30 in all, whatever the node
// reports.
Row NodeCsvHeader() {
  Row header = {"ip", "mac", "short_name", "long_name", "firmware", "oem", "esta", "status"};
  for (int k = 1; k <= kPortsPerReply; ++k) {
    for (const char* key : {"universe", "direction", "protocol", "good_input", "good_output"}) {
      header.push_back("port" + std::to_string(k) + "_" + key);
    }
  }
  header.push_back("bind_index");
  header.push_back("report");
  return header;
}

Row NodeCsvRow(const artnet::ArtPollReply& r) {
  const artnet::NodeStatus s = artnet::DecodeNodeStatus(r.status1, r.status2, r.status3);
  // The whole status goes in one cell as words parted by spaces, the three named states first and
  // then the flags that are on.
  std::string status = "indicators:" + std::string(s.indicators) +
                       " authority:" + std::string(s.port_address_authority) +
                       " failsafe:" + std::string(s.failsafe);
  const std::string set = FlagsText(s.flags);
  if (!set.empty()) status += " " + set;
  Row row = {platform::DottedQuad(ReplyIp(r)),
             MacText(r.mac),
             NameText(r.short_name),
             NameText(r.long_name),
             std::to_string(r.version),
             std::to_string(r.oem),
             std::to_string(r.esta_manufacturer),
             status};
  // Loops over all four ports, not PortCount, so that bind_index and report stay under their
  // headers.
  for (int k = 0; k < kPortsPerReply; ++k) {
    const auto i = static_cast<std::size_t>(k);
    if (k < PortCount(r)) {
      row.insert(row.end(),
                 {std::to_string(PortUniverse(r, k)), std::string(artnet::PortDirection(r.port_types[i])),
                  std::string(artnet::PortProtocol(r.port_types[i])),
                  FlagsText(artnet::GoodInputFlags(r.good_input[i])),
                  FlagsText(artnet::GoodOutputFlags(r.good_output_a[i], r.good_output_b[i]))});
    } else {
      // Five empty cells, one for each port key in NodeCsvHeader.
      row.insert(row.end(), 5, "");
    }
  }
  row.push_back(std::to_string(r.bind_index));
  row.push_back(NameText(r.node_report));
  return row;
}

}  // namespace lumivane::cli
