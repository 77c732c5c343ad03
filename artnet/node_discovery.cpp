// Finding the nodes: ArtPoll out, ArtPollReply in, the node table with its tree and MAC selector, and the
// "Art-Net" page filled from a reply or from a stored node.
#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "app/Unit1.h"
#include "artnet/bytes.h"
#include "artnet/port_address.h"
#include "platform/codepage.h"

namespace lumivane {

namespace poll = artnet::poll;
namespace reply = artnet::poll_reply;

namespace {

constexpr double kBetweenPollsMs = 50.0;

// Up to the first zero byte, all 64 bytes when there is none. Nodes write it in the code page of the
// user interface, which the program holds as UTF-8.
std::string LongNameOf(std::span<const std::uint8_t> rx) {
  const auto field = rx.subspan(reply::kLongName, reply::kLongNameBytes);
  const auto end = std::find(field.begin(), field.end(), std::uint8_t{0});
  const std::string_view raw(reinterpret_cast<const char*>(field.data()),
                             static_cast<std::size_t>(end - field.begin()));
  // ASCII reads the same in both; most names are, and they skip the converter's set-up.
  const bool ascii =
      std::all_of(raw.begin(), raw.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  return ascii ? std::string(raw) : platform::Cp936ToUtf8(raw);
}

}  // namespace

void TForm1::WireNodeHandlers() {
  SpeedButton1->OnClick = [this] { SpeedButton1Click(); };
  SpeedButton3->OnClick = [this] { SpeedButton3Click(); };
  TreeView1->OnChange = [this] { TreeView1Change(); };
  ComboBox_MAC->OnChange = [this] { ComboBox_MACChange(); };
  WireNodeConfigHandlers();
}

void TForm1::SendArtPoll() {
  BeginTxPacket(artnet::OpCode::Poll, poll::kBytes);
  TxPacket[poll::kFlags] = poll::kFlagsSent;
  TxPacket[poll::kDiagPriority] = 0;
  bytes::PutBe16(TxPacket, poll::kTargetTop, poll::kTargetTopAll);
  bytes::PutBe16(TxPacket, poll::kTargetBottom, poll::kTargetBottomAll);
  const std::string& destination = ComboBoxSend->Text();
  SendTxPacket(destination, poll::kBytes);
  Message->Add("Send To IP:" + destination + " Art-Net Poll Length:" + std::to_string(poll::kBytes));
}

void TForm1::HandleArtPollReply() {
  const std::span<const std::uint8_t> rx(RxPacket);
  if (bytes::GetLe16(rx, artnet::kOpCodeOffset) != static_cast<std::uint16_t>(artnet::OpCode::PollReply))
    return;

  const auto ip_bytes = rx.subspan<reply::kIpAddress, 4>();
  const auto mac_bytes = rx.subspan<reply::kMac, reply::kMacBytes>();
  const std::string ip = IpText(ip_bytes);
  const std::string mac = MacText(mac_bytes);
  const std::string name = LongNameOf(rx);
  Message->Add("Receive from IP:" + ip + " OpPollReply " + name + "MAC:" + mac);

  if (rx[reply::kBindIndex] <= reply::kLastPageBindIndex) {
    Edit_IPAddr->SetText(ip);
    for (int n = 1; n <= static_cast<int>(reply::kPorts); ++n) {
      const int u = ReplyPortAddress(rx[reply::kNetSwitch], rx[reply::kSubSwitch],
                                     rx[reply::kSwOut + static_cast<std::size_t>(n - 1)]);
      UniverseEdit(n)->SetText(std::to_string(u));
      UniverseUpDown(n)->SetPosition(u);
    }
  }

  const auto known = std::find_if(
      Nodes.NodeTable.begin(), Nodes.NodeTable.begin() + Nodes.NodeCount, [&](const NodeRecord& r) {
        return std::equal(r.MacAddress.begin(), r.MacAddress.end(), mac_bytes.begin());
      });
  if (known != Nodes.NodeTable.begin() + Nodes.NodeCount) {
    const auto i = static_cast<int>(known - Nodes.NodeTable.begin());
    std::copy(ip_bytes.begin(), ip_bytes.end(), known->IpAddress.begin());
    TreeView1->SetItemText(static_cast<std::size_t>(i), NodeItemText(i, ip, name, mac));
    return;
  }

  if (Nodes.NodeCount >= static_cast<std::int32_t>(kNodeTableSize)) {
    Message->Add("Node table full (" + std::to_string(kNodeTableSize) + " nodes), not stored: IP:" + ip +
                 " MAC:" + mac);
    return;
  }
  // Read the page before touching anything: an edit holding pasted text fails here, and the table, the
  // tree and the selector must stay in step.
  std::array<std::uint16_t, reply::kPorts> universes{};
  for (int n = 1; n <= static_cast<int>(reply::kPorts); ++n) {
    universes[static_cast<std::size_t>(n - 1)] =
        static_cast<std::uint16_t>(UniverseTextValue(UniverseEdit(n)->Text()));
  }
  const int i = Nodes.NodeCount;
  NodeRecord& record = Nodes.NodeTable[static_cast<std::size_t>(i)];
  std::copy(mac_bytes.begin(), mac_bytes.end(), record.MacAddress.begin());
  std::copy(ip_bytes.begin(), ip_bytes.end(), record.IpAddress.begin());
  record.Universe = universes;
  TreeView1->AddItem(NodeItemText(i, ip, name, mac));
  ComboBox_MAC->AddItem(MacSelectorText(i, mac));
  ComboBox_MAC->SetItemIndex(i);
  Nodes.NodeCount = i + 1;
}

void TForm1::ShowNode(int i) {
  if (i < 0 || i >= Nodes.NodeCount) return;
  const NodeRecord& record = Nodes.NodeTable[static_cast<std::size_t>(i)];
  Edit_IPAddr->SetText(IpText(record.IpAddress));
  for (int n = 1; n <= static_cast<int>(reply::kPorts); ++n) {
    UniverseEdit(n)->SetText(std::to_string(record.Universe[static_cast<std::size_t>(n - 1)]));
  }
  ComboBox_MAC->SetItemIndex(i);
}

void TForm1::SpeedButton1Click() {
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

void TForm1::ComboBox_MACChange() {
  const int selected = ComboBox_MAC->ItemIndex();
  if (selected >= 0) ShowNode(selected);
}

}  // namespace lumivane
