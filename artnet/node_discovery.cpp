// Finding the nodes: ArtPoll out, ArtPollReply in, the node table with its tree and MAC selector, and the
// "Art-Net" page filled from a reply or from a stored node.
#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "app/Unit1.h"
#include "artnet/art_poll.h"
#include "artnet/bytes.h"
#include "artnet/node_address.h"
#include "artnet/node_details_window.h"
#include "artnet/port_address.h"
#include "platform/codepage.h"
#include "platform/dotted_quad.h"
#include "platform/shown_text.h"

namespace lumivane {

namespace poll = artnet::poll;
namespace poll_reply = artnet::poll_reply;

namespace {

constexpr double kBetweenPollsMs = 50.0;
constexpr int kVkReturn = 13;
// Replies for the node's first two bind indices describe the node itself and refresh the page.
constexpr std::uint8_t kLastPageBindIndex = 1;

// Up to the first zero byte, all 64 bytes when there is none. Nodes write it in the code page of the
// user interface, which the program holds as UTF-8.
std::string LongNameOf(const artnet::ArtPollReply& r) {
  const std::string_view raw = artnet::FieldText(r.long_name);
  // ASCII reads the same in both; most names are, and they skip the converter's set-up.
  const bool ascii =
      std::all_of(raw.begin(), raw.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  // A newline or escape in a name would break or forge a line of the log and the tree.
  return platform::ControlCharactersReplaced(ascii ? std::string(raw) : platform::Cp936ToUtf8(raw));
}

// The four universes as the page shows them: port A bounded to 15 bits, ports B..D with A's Net and
// Sub-Net and their own low 4 bits.
std::array<std::uint16_t, poll_reply::kPorts> ReplyUniverses(const artnet::ArtPollReply& r) {
  std::array<std::uint16_t, poll_reply::kPorts> universes{};
  const int port_a = BoundPortAddress(ReplyPortAddress(r.net_switch, r.sub_switch, r.sw_out[0]));
  for (std::size_t k = 0; k < poll_reply::kPorts; ++k) {
    const int u = ReplyPortAddress(r.net_switch, r.sub_switch, r.sw_out[k]);
    universes[k] = static_cast<std::uint16_t>(k == 0 ? port_a : MergeNetSubNetOf(port_a, u));
  }
  return universes;
}

}  // namespace

void TForm1::WireNodeHandlers() {
  SpeedButton1->OnClick = [this] { SpeedButton1Click(); };
  SpeedButton3->OnClick = [this] { SpeedButton3Click(); };
  TreeView1->OnChange = [this] { TreeView1Change(); };
  TreeView1->OnDblClick = [this] { TreeView1DblClick(); };
  TreeView1->OnKeyDown = [this](int key) { TreeView1KeyDown(key); };
  ComboBox_MAC->OnChange = [this] { ComboBox_MACChange(); };
  WireNodeConfigHandlers();
}

void TForm1::SendArtPoll() {
  artnet::PackArtPoll(TxPacket);
  const std::string& destination = ComboBoxSend->Text();
  SendTxPacket(destination, poll::kBytes);
  Message->Add("Send To IP:" + destination + " Art-Net Poll Length:" + std::to_string(poll::kBytes));
}

void TForm1::HandleArtPollReply(std::span<const std::uint8_t> datagram, const std::string& from_ip) {
  const artnet::ArtPollReply reply = artnet::ParseArtPollReply(datagram);

  // A reply cut off before the end of the MAC address names no node: its identity would be zero fill.
  if (reply.length < poll_reply::kMac + poll_reply::kMacBytes) {
    LogOnce("short reply from " + from_ip,
            Tr("Short ArtPollReply (%1 bytes) from IP%2 ignored", reply.length, from_ip));
    return;
  }
  const std::span<const std::uint8_t, poll_reply::kMacBytes> mac_bytes(reply.mac);
  const std::uint32_t advertised = bytes::GetBe32(reply.ip, 0);
  const std::uint32_t used = ReplyNodeAddress(advertised, from_ip);
  const std::array<std::uint8_t, 4> ip_bytes = {
      static_cast<std::uint8_t>(used >> 24), static_cast<std::uint8_t>(used >> 16),
      static_cast<std::uint8_t>(used >> 8), static_cast<std::uint8_t>(used)};
  const std::string ip = IpText(ip_bytes);
  const std::string mac = MacText(mac_bytes);
  const std::string name = LongNameOf(reply);
  // The receive line says what the node said; the tree, the page and the requests use the address used.
  Message->Add("Receive from IP:" + platform::DottedQuad(advertised) + " OpPollReply " + name + "MAC:" + mac);
  if (used != advertised) {
    LogOnce("advertised address of " + mac,
            Tr("Node MAC:%1 advertises %2, which is no address of a node on the chosen network: requests go "
               "to %3, where its reply came from",
               mac, platform::DottedQuad(advertised), ip));
  }
  const bool page_reply = reply.bind_index <= kLastPageBindIndex;
  const std::array<std::uint16_t, poll_reply::kPorts> universes = ReplyUniverses(reply);

  const auto known = std::find_if(
      Nodes.NodeTable.begin(), Nodes.NodeTable.begin() + Nodes.NodeCount, [&](const NodeRecord& r) {
        return std::equal(r.MacAddress.begin(), r.MacAddress.end(), mac_bytes.begin());
      });
  if (known != Nodes.NodeTable.begin() + Nodes.NodeCount) {
    const auto i = static_cast<int>(known - Nodes.NodeTable.begin());
    std::copy(ip_bytes.begin(), ip_bytes.end(), known->IpAddress.begin());
    if (page_reply) known->Universe = universes;
    known->LastReply = reply;
    if (NodeDetails != nullptr) NodeDetails->ReplyReceived(ip, reply);
    TreeView1->SetItemText(static_cast<std::size_t>(i), NodeItemText(i, ip, name, mac));
    // Only the node the page is about may change it: another node's answer to a poll must not put its
    // address or universes where the next write sends them to the selected node.
    if (page_reply && i == SelectedNodeIndex()) ShowReply(ip, reply);
    return;
  }

  if (Nodes.NodeCount >= static_cast<std::int32_t>(kNodeTableSize)) {
    // Said for the first node turned away; the others until the next search are turned away silently.
    LogOnce("node table full", Tr("Node table full (%1 nodes), not stored: IP:%2 MAC:%3 (further nodes are "
                                  "not stored until the list "
                                  "is cleared)",
                                  kNodeTableSize, ip, mac));
    return;
  }
  const int i = Nodes.NodeCount;
  NodeRecord& record = Nodes.NodeTable[static_cast<std::size_t>(i)];
  std::copy(mac_bytes.begin(), mac_bytes.end(), record.MacAddress.begin());
  record.IpAddress = ip_bytes;
  record.Universe = universes;
  record.LastReply = reply;
  TreeView1->AddItem(NodeItemText(i, ip, name, mac));
  ComboBox_MAC->AddItem(MacSelectorText(i, mac));
  ComboBox_MAC->SetItemIndex(i);
  Nodes.NodeCount = i + 1;
  // The new node is the selected one now, so its reply is what the page shows.
  if (page_reply) ShowReply(ip, reply);
}

void TForm1::ShowReply(const std::string& ip, const artnet::ArtPollReply& reply) {
  Edit_IPAddr->SetText(ip);
  for (int n = 1; n <= static_cast<int>(poll_reply::kPorts); ++n) {
    const int u =
        ReplyPortAddress(reply.net_switch, reply.sub_switch, reply.sw_out[static_cast<std::size_t>(n - 1)]);
    UniverseEdit(n)->SetText(std::to_string(u));
    UniverseUpDown(n)->SetPosition(u);
  }
}

std::uint32_t TForm1::ReplyNodeAddress(std::uint32_t advertised, const std::string& from_ip) const {
  const std::uint32_t source = platform::ParseDottedQuad(from_ip).value_or(advertised);
  std::optional<ChosenInterface> chosen;
  const int index = ComboBox_IP->ItemIndex();
  if (index >= 0 && static_cast<std::size_t>(index) < Interfaces.Listed.size())
    chosen = Interfaces.Listed[static_cast<std::size_t>(index)];
  std::vector<std::uint32_t> own;
  for (const ChosenInterface& listed : Interfaces.Listed) own.push_back(listed.address);
  return NodeAddressOf(advertised, source, chosen, own);
}

void TForm1::ShowNode(int i) {
  if (i < 0 || i >= Nodes.NodeCount) return;
  const NodeRecord& record = Nodes.NodeTable[static_cast<std::size_t>(i)];
  Edit_IPAddr->SetText(IpText(record.IpAddress));
  for (int n = 1; n <= static_cast<int>(poll_reply::kPorts); ++n) {
    UniverseEdit(n)->SetText(std::to_string(record.Universe[static_cast<std::size_t>(n - 1)]));
  }
  ComboBox_MAC->SetItemIndex(i);
}

void TForm1::SpeedButton1Click() {
  LoggedOnce.Restart();
  Message->Add("Find nodes...");
  SendArtPoll();
  // Replies that arrive meanwhile wait in the queue until this handler returns.
  WaitMs(kBetweenPollsMs);
  SendArtPoll();
}

void TForm1::SpeedButton3Click() {
  TreeView1->ClearItems();
  ComboBox_MAC->ClearItems();
  for (int i = 0; i < Nodes.NodeCount; ++i) Nodes.NodeTable[static_cast<std::size_t>(i)].MacAddress.fill(0);
  ClearUidTable();
  Nodes.NodeCount = 0;
}

void TForm1::TreeView1Change() {
  const int selected = TreeView1->Selected();
  if (selected < 0 || selected >= Nodes.NodeCount) return;
  ShowNode(selected);
  Message->Add(TreeView1->ItemText(static_cast<std::size_t>(selected)));
}

void TForm1::TreeView1DblClick() {
  const int selected = TreeView1->Selected();
  if (selected < 0 || selected >= Nodes.NodeCount || NodeDetails == nullptr) return;
  const NodeRecord& record = Nodes.NodeTable[static_cast<std::size_t>(selected)];
  NodeDetails->ShowNode(IpText(record.IpAddress), record.LastReply);
}

void TForm1::TreeView1KeyDown(int key) {
  if (key == kVkReturn) TreeView1DblClick();
}

void TForm1::ComboBox_MACChange() {
  const int selected = ComboBox_MAC->ItemIndex();
  if (selected >= 0) ShowNode(selected);
}

}  // namespace lumivane
