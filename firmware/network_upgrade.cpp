// The upgrade over the network: the marker burst that restarts the nodes into their boot loader, then
// the header and NetworkImage in 512-byte blocks, one step every 3 x (speed index + 1) ticks. Nodes do
// not answer; every packet is broadcast.
#include <algorithm>
#include <exception>
#include <string>

#include "app/Unit1.h"
#include "firmware/image_blocks.h"
#include "platform/codepage.h"

namespace lumivane {

// The upgrade packets are laid out as ArtDmx is, and share its universe and its sequence.
void TForm1::SendIapPacket(artnet::OpCode opcode, std::span<const std::uint8_t> payload) {
  // The nodes never answer: a datagram the system refused is the only sign that one did not go out.
  if (const std::error_code refused = SendSequencedPacket(opcode, payload))
    throw platform::SendError(refused.message());
}

void TForm1::SpeedButton17Click() {
  if (NetIap.NetIapBusy != 0) return;
  NetIap.NetIapState = net_iap::kMarkerBurst;
  Message->Add(Tr("复位灯具"));
  NetIap.IapMarkerCount = 0;
}

void TForm1::SpeedButton19Click() {
  if (NetIap.NetIapBusy != 0) return;
  if (OpenDialog2->FileName.empty()) {
    Message->Add(Tr("请您先打开文件"));
  } else if (NetIap.NetworkImage.length == 0) {
    Message->Add("Fail to Open File!!!");
    if (!NetIap.ImageRefusal.empty()) Message->Add(Tr("Refused when loaded: %1", NetIap.ImageRefusal));
  } else {
    Message->Add("connecting...");
    NetIap.NetIapBusy = 1;
    NetIap.NetIapState = net_iap::kSendHeader;
  }
}

void TForm1::NetIapStep() {
  try {
    switch (NetIap.NetIapState) {
      case net_iap::kMarkerBurst:
        SendIapMarker();
        break;
      case net_iap::kSendHeader:
        SendIapHeader();
        break;
      case net_iap::kSendBlocks:
        SendIapBlock();
        break;
      case net_iap::kFinish:
        NetIap.NetIapBusy = 0;
        Message->Add(Tr("IAP在线升级下载完成"));
        // Every block left this computer, which is all the protocol can tell.
        Message->Add(Tr("All %1 blocks sent; the nodes do not confirm: check each node's version.",
                        NetIapBlockCount()));
        NetIap.NetIapState = net_iap::kIdle;
        break;
      default:
        break;
    }
  } catch (const std::exception& error) {
    StopNetIap(error);
  }
}

void TForm1::StopNetIap(const std::exception& error) {
  switch (NetIap.NetIapState) {
    case net_iap::kMarkerBurst:
      // Every further marker would fail the same way: the burst ends with one line, not 22 boxes.
      Message->Add(Tr("IAP marker not sent: %1", error.what()));
      NetIap.NetIapState = net_iap::kIdle;
      break;
    case net_iap::kSendHeader:
      EndNetIapTransfer(Tr("IAP header not sent: %1", std::string_view(error.what())));
      break;
    default:
      EndNetIapTransfer(Tr("IAP block %1 of %2 not sent: %3", NetIap.NetIapOffset / net_iap::kBlockBytes + 1,
                           NetIapBlockCount(), std::string_view(error.what())));
      break;
  }
}

void TForm1::SendIapMarker() {
  // A text shorter than the field is followed by one zero; the bytes after it keep what they held.
  const std::string text = platform::Utf8ToCp936(EditIAP->Text());
  if (!text.empty()) {
    std::string with_zero = text;
    with_zero.push_back('\0');
    const std::size_t n = std::min(with_zero.size(), NetIap.IapStartMarker.size());
    std::copy_n(with_zero.begin(), n, NetIap.IapStartMarker.begin());
  }
  SendIapPacket(artnet::OpCode::IapStart, NetIap.IapStartMarker);
  if (NetIap.IapMarkerCount > net_iap::kLastMarkerCount) NetIap.NetIapState = net_iap::kIdle;
  ++NetIap.IapMarkerCount;
}

void TForm1::SendIapHeader() {
  firmware::FirmwareImage& image = NetIap.NetworkImage;
  firmware::AppendImageCrc(image);
  const auto header = firmware::UpgradeHeader(firmware::upgrade_header::kKindNetwork,
                                              static_cast<std::uint32_t>(image.length));
  ProgressBarNetIAP->SetPosition(0);
  SendIapPacket(artnet::OpCode::IapData, header);
  NetIap.NetIapOffset = 0;
  NetIap.NetIapState = net_iap::kSendBlocks;
}

void TForm1::SendIapBlock() {
  const firmware::FirmwareImage& image = NetIap.NetworkImage;
  const auto block = firmware::ImageBlockAt(image, NetIap.NetIapOffset, net_iap::kBlockBytes);
  if (!block) {
    NetIap.NetIapOffset = 0;
    NetIap.NetIapState = net_iap::kFinish;
    return;
  }
  SendIapPacket(artnet::OpCode::IapData, *block);
  NetIap.NetIapOffset += net_iap::kBlockBytes;
  ProgressBarNetIAP->SetPosition(
      firmware::SentPercent(NetIap.NetIapOffset, static_cast<std::uint32_t>(image.length)));
}

std::uint32_t TForm1::NetIapBlockCount() const {
  return firmware::ImageBlockCount(NetIap.NetworkImage, net_iap::kBlockBytes);
}

void TForm1::EndNetIapTransfer(const std::string& line) {
  // The nodes wait for blocks that will not come: the line says which one failed, and the completion
  // line, which means every packet went out, is not written.
  Message->Add(line);
  NetIap.NetIapBusy = 0;
  NetIap.NetIapOffset = 0;
  NetIap.NetIapState = net_iap::kIdle;
}

}  // namespace lumivane
