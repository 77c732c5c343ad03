/*
 * Turns a parsed ArtPollReply into lines of readable text, in a fixed order with three lines for
 * each port. Small helpers format numbers, MAC addresses, text fields and flag lists, and the text
 * table puts the results into labels of the language shown. Nothing is kept between calls, so a
 * caller that changes the language or gets a new reply has to build the lines again. The finished
 * list can then be joined into one text for copying.
 */
#include "artnet/node_details.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string_view>

#include "artnet/bytes.h"
#include "artnet/poll_reply_flags.h"
#include "artnet/port_address.h"
#include "platform/codepage.h"
#include "platform/dotted_quad.h"
#include "platform/shown_text.h"
#include "rdm/uid_text.h"

namespace lumivane::artnet {

namespace {

// Sub-Net and the port switches each give 4 bits to a Port-Address; higher bits in their bytes are
// dropped.
constexpr std::uint8_t kSwitchBits = 0x0F;

// Style codes of Art-Net 4; a code past the table is shown as its number only.
constexpr std::array<std::string_view, 7> kStyles{"node",   "controller", "media", "route",
                                                  "backup", "config",     "visual"};

// The digits are a minimum width, padded with zeros: Hex(0x1a, 4) gives 0x001a, and a larger value
// is printed in full. Eight digits with the prefix and the closing zero take 11 of the 12
// characters.
std::string Hex(unsigned value, int digits) {
  std::array<char, 12> t{};
  std::snprintf(t.data(), t.size(), "0x%0*x", digits, value);
  return t.data();
}

std::string MacText(const std::array<std::uint8_t, poll_reply::kMacBytes>& mac) {
  // The text takes 17 characters and a closing zero, which fit in the 20.
  std::array<char, 20> t{};
  std::snprintf(t.data(), t.size(), "%02x:%02x:%02x:%02x:%02x:%02x", mac[0], mac[1], mac[2], mac[3], mac[4],
                mac[5]);
  return t.data();
}

// A text field from the wire: up to its first zero, code page 936 where it is not ASCII, and no control
// character left to break the window's lines or the copied text.
template <std::size_t N>
std::string WireText(const std::array<std::uint8_t, N>& field) {
  const std::string_view raw = FieldText(field);
  // The cast matters where char is signed: a byte of 0x80 or more would be negative there and pass
  // for ASCII.
  const bool ascii =
      std::all_of(raw.begin(), raw.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  // Control characters are replaced after the conversion, so the check covers the text that is
  // really shown.
  return platform::ControlCharactersReplaced(ascii ? std::string(raw) : platform::Cp936ToUtf8(raw));
}

// The names of the flags that are set, "-" when none is.
std::string SetFlags(const std::vector<NamedFlag>& flags) {
  std::string text;
  for (const NamedFlag& f : flags) {
    // The space goes before each name but the first, so the list has none at either end.
    if (f.on) text += (text.empty() ? "" : " ") + std::string(f.name);
  }
  return text.empty() ? "-" : text;
}

// The first byte is the most significant, and the six fill the low 48 bits: 00 00 00 00 01 02
// gives 0x0102.
std::uint64_t UidOf(const std::array<std::uint8_t, 6>& b) {
  std::uint64_t uid = 0;
  for (std::uint8_t byte : b) uid = uid << 8 | byte;
  return uid;
}

}  // namespace

std::vector<std::string> NodeDetailsLines(const ArtPollReply& r, const TextTable& texts) {
  std::vector<std::string> lines;
  // This decode of all three bytes together supplies the indicators, the Port-Address authority
  // and the failsafe state; the flag lists below are decoded separately.
  const NodeStatus status = DecodeNodeStatus(r.status1, r.status2, r.status3);
  lines.push_back(texts.Tr("IP: %1  UDP port: %2", platform::DottedQuad(bytes::GetBe32(r.ip, 0)), r.port));
  lines.push_back(texts.Tr("MAC: %1", MacText(r.mac)));
  lines.push_back(texts.Tr("Bind IP: %1  bind index: %2", platform::DottedQuad(bytes::GetBe32(r.bind_ip, 0)),
                           r.bind_index));
  lines.push_back(texts.Tr("Short name: %1", WireText(r.short_name)));
  lines.push_back(texts.Tr("Long name: %1", WireText(r.long_name)));
  lines.push_back(texts.Tr("Node report: %1", WireText(r.node_report)));
  lines.push_back(texts.Tr("Firmware: %1  UBEA: %2", Hex(r.version, 4), r.ubea_version));
  lines.push_back(texts.Tr("OEM: %1  ESTA: %2", Hex(r.oem, 4), Hex(r.esta_manufacturer, 4)));
  const std::string style = r.style < kStyles.size() ? std::string(kStyles[r.style]) : std::string();
  lines.push_back(texts.Tr("Style: %1 %2", Hex(r.style, 2), style));
  // The flags are decoded again with the other two status bytes as 0, so that bits set in those do
  // not add their flags to this line. The Status2 and Status3 lines do the same for their own
  // byte.
  lines.push_back(texts.Tr("Status1: %1  indicators: %2  Port-Address set by: %3  %4", Hex(r.status1, 2),
                           status.indicators, status.port_address_authority,
                           SetFlags(DecodeNodeStatus(r.status1, 0, 0).flags)));
  lines.push_back(
      texts.Tr("Status2: %1  %2", Hex(r.status2, 2), SetFlags(DecodeNodeStatus(0, r.status2, 0).flags)));
  lines.push_back(texts.Tr("Status3: %1  failsafe: %2  %3", Hex(r.status3, 2), status.failsafe,
                           SetFlags(DecodeNodeStatus(0, 0, r.status3).flags)));
  lines.push_back(texts.Tr("Net: %1  Sub-Net: %2  ports: %3", r.net_switch, r.sub_switch, r.num_ports));
  // All the ports of the packet are listed, whatever number of ports the node reports on the line
  // above.
  for (std::size_t k = 0; k < poll_reply::kPorts; ++k) {
    const std::uint8_t type = r.port_types[k];
    // Sub-Net becomes the high half of the low byte and the port's switch the low half: Sub-Net 2
    // with switch 3 gives 0x23, to which JoinPortAddress adds the Net. Input and output switches
    // go through the same steps.
    const auto port_address = [&](std::uint8_t sw) {
      return JoinPortAddress(
          r.net_switch, static_cast<std::uint8_t>((r.sub_switch & kSwitchBits) << 4 | (sw & kSwitchBits)));
    };
    lines.push_back(texts.Tr("Port %1: %2 %3  in: %4  out: %5", k + 1, PortDirection(type),
                             PortProtocol(type), port_address(r.sw_in[k]), port_address(r.sw_out[k])));
    lines.push_back(texts.Tr("Port %1 input status: %2", k + 1, SetFlags(GoodInputFlags(r.good_input[k]))));
    // The output flags of a port are spread over two bytes of the reply, so both are passed.
    lines.push_back(texts.Tr("Port %1 output status: %2", k + 1,
                             SetFlags(GoodOutputFlags(r.good_output_a[k], r.good_output_b[k]))));
  }
  lines.push_back(texts.Tr("sACN priority: %1  macro: %2  remote: %3", r.acn_priority, Hex(r.sw_macro, 2),
                           Hex(r.sw_remote, 2)));
  lines.push_back(texts.Tr("Default responder: %1", rdm::UidText(UidOf(r.default_responder))));
  lines.push_back(texts.Tr("User: %1  refresh rate: %2", Hex(r.user, 4), r.refresh_rate));
  lines.push_back(texts.Tr("Reply length: %1 bytes", r.length));
  return lines;
}

// Each line ends in a newline, the last one too; an empty list gives an empty string.
std::string NodeDetailsText(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

}  // namespace lumivane::artnet
