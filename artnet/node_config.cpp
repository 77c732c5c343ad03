// Configuring the selected node: its network settings through ArtIpProg and ArtIpProgReply, the
// Port-Addresses of its four outputs through ArtAddress, and the universe edits of the "Art-Net" page.
#include <array>
#include <optional>
#include <string>

#include "app/Unit1.h"
#include "app/digit_edit.h"
#include "app/edit_text_value.h"
#include "artnet/art_node_config.h"
#include "artnet/bytes.h"
#include "artnet/node_address.h"
#include "artnet/port_address.h"
#include "platform/dotted_quad.h"
#include "vcl/sysutils.h"

namespace lumivane {

namespace address = artnet::address;
namespace ip_prog = artnet::ip_prog;

namespace {

// Writing a node with an address that does not parse would program it with a meaningless one: the
// refusal, in the language shown, names the field.
std::uint32_t ParseAddressField(const std::string& text, const std::string& refusal) {
  const std::optional<std::uint32_t> address = platform::ParseDottedQuad(text);
  if (!address) throw vcl::Exception(refusal);
  return *address;
}

}  // namespace

void TForm1::WireNodeConfigHandlers() {
  for (int n = 1; n <= 4; ++n) {
    vcl::TEdit* edit = UniverseEdit(n);
    edit->OnChange = [this, n] { Edit_UniverseChange(n); };
    edit->OnClick = [this, n] { Edit_UniverseClick(n); };
    edit->OnKeyPress = [this](char32_t& key) { Edit_Universe1KeyPress(key); };
    UniverseUpDown(n)->OnClick = [this, n](vcl::TUDBtnType button) { UpDownUniverseClick(n, button); };
  }
  SpeedButton4->OnClick = [this] { SpeedButton4Click(); };
  SpeedButton25->OnClick = [this] { SpeedButton25Click(); };
  SpeedButton6->OnClick = [this] { SpeedButton6Click(); };
  SpeedButton7->OnClick = [this] { SpeedButton7Click(); };
}

vcl::TEdit* TForm1::UniverseEdit(int n) const {
  const std::array edits{Edit_Universe1, Edit_Universe2, Edit_Universe3, Edit_Universe4};
  return edits.at(static_cast<std::size_t>(n - 1));
}

vcl::TUpDown* TForm1::UniverseUpDown(int n) const {
  const std::array arrows{UpDownUniverse1, UpDownUniverse2, UpDownUniverse3, UpDownUniverse4};
  return arrows.at(static_cast<std::size_t>(n - 1));
}

int TForm1::SelectedNodeIndex() const {
  const int s = ComboBox_MAC->ItemIndex();
  return s < 0 || s >= Nodes.NodeCount ? 0 : s;
}

namespace {

std::string SelectedNodeAddress(const TForm1& f) {
  return IpText(f.Nodes.NodeTable[static_cast<std::size_t>(f.SelectedNodeIndex())].IpAddress);
}

std::uint32_t NodeAddressValue(const NodeRecord& record) { return bytes::GetBe32(record.IpAddress, 0); }

}  // namespace

void TForm1::SendArtAddress(RequestMode mode) {
  if (Nodes.NodeCount == 0) return;
  std::array<int, address::kPorts> u{};
  if (mode == RequestMode::Write) {
    // Convert every edit before building: text that is not a number ends the request with nothing sent.
    for (int n = 1; n <= static_cast<int>(address::kPorts); ++n) {
      u[static_cast<std::size_t>(n - 1)] = EditTextValue(UniverseEdit(n)->Text());
    }
  }
  // The window has always sent 0 for the inputs and the sACN priority, not their "no change" values.
  artnet::ArtAddressFields fields;
  fields.sw_in = {0, 0, 0, 0};
  fields.acn_priority = 0;
  if (mode == RequestMode::Write) {
    // Port A carries the Net and Sub-Net of the whole node; the other ports add only their low 4 bits.
    const PortAddressSwitches port_a = SwitchesOfPortAddress(u[0]);
    fields.net_switch = static_cast<std::uint8_t>(port_a.net | address::kProgram);
    fields.sub_switch = static_cast<std::uint8_t>(port_a.sub_net | address::kProgram);
    for (std::size_t k = 0; k < address::kPorts; ++k) {
      fields.sw_out[k] = static_cast<std::uint8_t>(SwitchesOfPortAddress(u[k]).universe | address::kProgram);
    }
    fields.sw_in = fields.sw_out;
  }
  artnet::PackArtAddress(fields, TxPacket);
  SendTxPacket(SelectedNodeAddress(*this), address::kBytes);
  // The log names the page's IP field, which the user may have edited away from the node's address.
  Message->Add("Send To IP:" + Edit_IPAddr->Text() +
               " Art-Net OpAddress Length:" + std::to_string(address::kBytes));
}

void TForm1::SendArtIpProg(RequestMode mode) {
  if (Nodes.NodeCount == 0) return;
  const std::string destination = SelectedNodeAddress(*this);
  artnet::ArtIpProgFields fields;  // a read: command 0 asks only for the reply
  if (mode == RequestMode::Read) {
    SpeedButton7->Show();
  } else {
    const std::uint32_t ip = ParseAddressField(
        Edit_IPAddr->Text(), Tr("IP address '%1' is not a valid IPv4 address", Edit_IPAddr->Text()));
    const std::uint32_t mask =
        ParseAddressField(Edit_Mask->Text(), Tr("Mask '%1' is not a valid IPv4 address", Edit_Mask->Text()));
    const std::uint32_t gateway = ParseAddressField(
        Edit_gateway->Text(), Tr("Gateway '%1' is not a valid IPv4 address", Edit_gateway->Text()));
    // A node given one of these would answer to every host or to none.
    if (!IsUnicastHostAddress(ip)) {
      throw vcl::Exception(
          Tr("IP address '%1' is no single host's address (not 0.0.0.0, 255.255.255.255 or multicast)",
             Edit_IPAddr->Text()));
    }
    if (!IsContiguousMask(mask)) {
      throw vcl::Exception(
          Tr("Mask '%1' is not a subnet mask: its one-bits must come first", Edit_Mask->Text()));
    }
    // Contiguous, but it would put every address in the node's own network: it would answer no router.
    if (mask == 0) {
      throw vcl::Exception(
          Tr("Mask '%1' is no subnet mask: it would put every address in the node's own network",
             Edit_Mask->Text()));
    }
    SpeedButton7->Hide();
    const bool dhcp = ComboBox_dhcp->ItemIndex() == 1;  // "Dynamic DHCP address"
    fields.command =
        static_cast<std::uint8_t>(ip_prog::kCommandWrite | (dhcp ? ip_prog::kCommandEnableDhcp : 0));
    fields.ip = ip;
    fields.mask = mask;
    fields.gateway = gateway;
  }
  artnet::PackArtIpProg(fields, TxPacket);
  SendTxPacket(destination, ip_prog::kBytes);
  NodeConfig = {services_.clock.Now(), fields.ip, true};
  Message->Add("Send To IP:" + destination + " Art-Net OpIpProg Length:" + std::to_string(ip_prog::kBytes));
}

void TForm1::HandleArtIpProgReply(std::span<const std::uint8_t> datagram, const std::string& from_ip) {
  Message->Add("Receive from IP" + from_ip + " OpIpProgReply:");
  const std::optional<std::uint32_t> from = platform::ParseDottedQuad(from_ip);
  const bool answers_request =
      NodeConfig.IpProgSentAt && services_.clock.Now() - *NodeConfig.IpProgSentAt <= kIpProgReplyWindow;
  // The fields describe the selected node and only answer a request of ours: another node's reply, or
  // one nobody asked for (a mask of 0.0.0.0 the next write would send), must not land where the next
  // write takes them from. Just after a write the node answers from the address it was given.
  const bool from_selected =
      answers_request && Nodes.NodeCount > 0 &&
      from == NodeAddressValue(Nodes.NodeTable[static_cast<std::size_t>(SelectedNodeIndex())]);
  const bool from_programmed =
      answers_request && NodeConfig.IpProgProgrammedIp != 0 && from == NodeConfig.IpProgProgrammedIp;
  if (from_selected || from_programmed) {
    const artnet::ArtIpProgReply reply = artnet::ParseArtIpProgReply(datagram);
    Edit_IPAddr->SetText(platform::DottedQuad(reply.ip));
    Edit_Mask->SetText(platform::DottedQuad(reply.mask));
    Edit_gateway->SetText(platform::DottedQuad(reply.gateway));
    ComboBox_dhcp->SetItemIndex(reply.dhcp() ? 1 : 0);
  }
  // One poll per request, so that the node list and, through the node's reply, the universes on the
  // page are refreshed; replies nobody asked for poll nothing (a flood of them would become a flood of
  // broadcasts).
  if (answers_request && NodeConfig.RepollOwed) {
    NodeConfig.RepollOwed = false;
    SendArtPoll();
  }
}

void TForm1::Edit_Universe1KeyPress(char32_t& key) { FilterDigitKey(key); }

void TForm1::MergeNetSubNet(int& v) { v = MergeNetSubNetOf(EditTextValue(Edit_Universe1->Text()), v); }

void TForm1::Edit_UniverseChange(int n) {
  vcl::TEdit* edit = UniverseEdit(n);
  int v = EditTextValue(edit->Text());
  MergeNetSubNet(v);
  // When this changes the text, the handler runs once more and finds the value settled.
  edit->SetText(std::to_string(v));
  UniverseUpDown(n)->SetPosition(v);
}

void TForm1::Edit_UniverseClick(int n) { UniverseEdit(n)->SelectAll(); }

void TForm1::UpDownUniverseClick(int n, vcl::TUDBtnType button) {
  StepEdit(*UniverseEdit(n), *UniverseUpDown(n), button, kUniverseRange);
}

void TForm1::SpeedButton4Click() { SendArtAddress(RequestMode::Read); }
void TForm1::SpeedButton25Click() { SendArtAddress(RequestMode::Write); }
void TForm1::SpeedButton6Click() { SendArtIpProg(RequestMode::Read); }
void TForm1::SpeedButton7Click() { SendArtIpProg(RequestMode::Write); }

}  // namespace lumivane
