// The serial link of the "USART" page: the port list, the settings exchange (one command frame and its
// reply) and the upgrade of one device through its boot loader. The buttons only set SerialJob; every
// port operation runs in SerialStep, on the tick, while the page is shown.
#include <exception>
#include <optional>
#include <string>

#include "app/Unit1.h"
#include "app/digit_edit.h"
#include "app/edit_text_value.h"
#include "artnet/port_address.h"
#include "firmware/hex_text.h"
#include "firmware/image_blocks.h"
#include "platform/dotted_quad.h"

namespace lumivane {

namespace frame = firmware::serial_frame;
using firmware::SerialCommandKind;
using platform::NinthBit;

namespace {

constexpr std::string_view kDeviceDirectory = "/dev/";

// The name a port is listed by: the system's ports by their device name, others by their path.
std::string PortName(const std::string& path) {
  if (path.starts_with(kDeviceDirectory) && path.find('/', kDeviceDirectory.size()) == std::string::npos) {
    return path.substr(kDeviceDirectory.size());
  }
  return path;
}

std::string PortPath(const std::string& name) {
  return name.find('/') == std::string::npos ? std::string(kDeviceDirectory) + name : name;
}

std::optional<std::array<std::uint8_t, 4>> QuadOf(const std::string& text) {
  const std::optional<std::uint32_t> address = platform::ParseDottedQuad(text);
  if (!address) return std::nullopt;
  return std::array<std::uint8_t, 4>{
      static_cast<std::uint8_t>(*address >> 24), static_cast<std::uint8_t>(*address >> 16),
      static_cast<std::uint8_t>(*address >> 8), static_cast<std::uint8_t>(*address)};
}

}  // namespace

void TForm1::WireSerialLinkHandlers() {
  SpeedButtonReadIP->OnClick = [this] { SpeedButtonReadIPClick(); };
  SpeedButtonWriteIP->OnClick = [this] { SpeedButtonWriteIPClick(); };
  SpeedButton14->OnClick = [this] { SpeedButton14Click(); };
  SpeedButton13->OnClick = [this] { SpeedButton13Click(); };
  Edit_Myuniverse->OnChange = [this] { Edit_MyuniverseChange(); };
  Edit_Myuniverse->OnKeyPress = [this](char32_t& key) { Edit_Universe1KeyPress(key); };
  UpDownMyuniverse->OnClick = [this](vcl::TUDBtnType button) { UpDownMyuniverseClick(button); };
}

void TForm1::ListSerialPorts() {
  ComboBoxPort->ClearItems();
  // The ports named on the command line come first: the user chose them, and the first entry is the one
  // selected, which an upgrade opens.
  for (const std::string& path : services_.options.serial_ports) ComboBoxPort->AddItem(path);
  for (const std::string& path : services_.serial_ports.List()) ComboBoxPort->AddItem(PortName(path));
  if (!ComboBoxPort->Items().empty()) ComboBoxPort->SetItemIndex(0);
}

void TForm1::SpeedButtonReadIPClick() {
  if (Serial.SerialJob != serial_job::kIdle) return;
  Serial.SerialCommand = static_cast<std::uint8_t>(SerialCommandKind::Read);
  Serial.SerialJob = serial_job::kCommandExchange;
}

void TForm1::SpeedButtonWriteIPClick() {
  if (Serial.SerialJob != serial_job::kIdle) return;
  Serial.SerialCommand = static_cast<std::uint8_t>(SerialCommandKind::Write);
  Serial.SerialJob = serial_job::kCommandExchange;
}

void TForm1::SpeedButton14Click() {
  if (Serial.SerialJob != serial_job::kIdle) return;
  Serial.SerialCommand = static_cast<std::uint8_t>(SerialCommandKind::FactoryReset);
  Serial.SerialJob = serial_job::kCommandExchange;
}

void TForm1::SpeedButton13Click() {
  if (Serial.SerialJob == serial_job::kStartMarker) {
    Serial.SerialJob = serial_job::kHeader;
  } else {
    Message->Add(Tr("未发送程序更新命令"));
  }
}

void TForm1::Edit_MyuniverseChange() { KeepEditInRange(*Edit_Myuniverse, kUniverseRange); }

void TForm1::UpDownMyuniverseClick(vcl::TUDBtnType button) {
  StepEdit(*Edit_Myuniverse, *UpDownMyuniverse, button, kUniverseRange);
}

void TForm1::SerialStep() {
  try {
    switch (Serial.SerialJob) {
      case serial_job::kOpenForUpgrade:
        SerialOpenForUpgrade();
        break;
      case serial_job::kCommandExchange:
        SerialExchangeCommand();
        break;
      case serial_job::kStartMarker:
        SerialSendStartMarker();
        break;
      case serial_job::kHeader:
        SerialSendHeader();
        break;
      case serial_job::kBlocks:
        SerialSendBlock();
        break;
      case serial_job::kFinish:
        SerialFinish();
        break;
      default:
        break;
    }
  } catch (const platform::SerialPortError& error) {
    // A port that fails (a write or drain error, an adapter pulled out, a speed it cannot run at) ends
    // the job: the device's state is unknown, and the user starts again. Once the header went out, the
    // device waits in its boot loader for an image that will not come: the line says so.
    Message->Add(SerialUpgradeStopLine() + error.what());
    services_.serial_port.Close();
    Serial.SerialJob = serial_job::kIdle;
    Serial.SerialOffset = 0;
  }
}

std::string TForm1::SerialUpgradeStopLine() const {
  const auto length = static_cast<std::size_t>(Serial.SerialImage.length);
  const std::size_t blocks =
      (length + firmware::kImageCrcBytes + firmware::kSerialBlockBytes - 1) / firmware::kSerialBlockBytes;
  if (Serial.SerialJob == serial_job::kHeader)
    return Tr("Upgrade stopped at its header: the device stays in its boot loader.") + " ";
  if (Serial.SerialJob == serial_job::kBlocks) {
    return Tr("Upgrade stopped at block %1 of %2: the device stays in its boot loader.",
              Serial.SerialOffset / firmware::kSerialBlockBytes + 1, blocks) +
           " ";
  }
  return {};
}

void TForm1::SetSerialLineMode(NinthBit ninth) {
  // A port that cannot hold the ninth bit has thrown; a pseudo-terminal loses it, once said per job.
  if (services_.serial_port.SetLineMode(ninth) || Serial.NinthBitLostSaid) return;
  Serial.NinthBitLostSaid = true;
  Message->Add(
      Tr("%1 is a pseudo-terminal: the ninth bit (mark and space parity) is lost on it; going on without",
         Serial.SerialPortName));
}

bool TForm1::OpenSerialPort() {
  Serial.SerialPortName = ComboBoxPort->Text();
  Message->Add(Tr("串口%1", Serial.SerialPortName));
  if (!Serial.SerialPortName.empty()) {
    try {
      services_.serial_port.Open(PortPath(Serial.SerialPortName));
      Serial.NinthBitLostSaid = false;
      return true;
    } catch (const platform::SerialPortError& error) {
      Message->Add(Tr("打开失败"));
      Message->Add(error.what());
      return false;
    }
  }
  Message->Add(Tr("打开失败"));
  return false;
}

void TForm1::SerialOpenForUpgrade() {
  if (!OpenSerialPort()) {
    Serial.SerialJob = serial_job::kIdle;
    return;
  }
  SetSerialLineMode(NinthBit::Mark);
  services_.serial_port.SetSpeed(firmware::kSerialLineBaud);
  Message->Add(Tr("初始化成功"));
  Serial.SerialJob = serial_job::kStartMarker;
  Serial.RepowerCount = 0;
}

void TForm1::SerialExchangeCommand() {
  const auto kind = static_cast<SerialCommandKind>(Serial.SerialCommand);
  // A write or a reset stores the addresses in the device: text that is not an address is refused here,
  // before anything is sent, instead of going out as FF FF FF FF. A read sends them too, and the device
  // ignores them.
  if (kind != SerialCommandKind::Read) {
    for (vcl::TEdit* edit : {Edit_MYIP, Edit_MYMASK, Edit_MYGW}) {
      if (!QuadOf(edit->Text())) {
        Message->Add(Tr("Not a dotted IPv4 address: \"%1\"; nothing sent", edit->Text()));
        Serial.SerialJob = serial_job::kIdle;
        return;
      }
    }
  }
  std::int32_t universe = 0;
  if (!TryEditTextValue(Edit_Myuniverse->Text(), universe)) {
    Message->Add(Tr("Not a universe: \"%1\"; nothing sent", Edit_Myuniverse->Text()));
    Serial.SerialJob = serial_job::kIdle;
    return;
  }
  if (!OpenSerialPort()) {
    Serial.SerialJob = serial_job::kIdle;
    return;
  }
  platform::SerialPort& line = services_.serial_port;
  // One 0x80 at 57,600 baud holds the line low for 8 bit times and high for 3: the break and the
  // mark-after-break ahead of the frame. It must have left the line before the speed changes.
  SetSerialLineMode(NinthBit::Mark);
  line.SetSpeed(firmware::kSerialBreakBaud);
  line.WriteByte(firmware::kSerialBreakByte);
  line.Drain();
  SetSerialLineMode(NinthBit::Mark);
  line.SetSpeed(firmware::kSerialLineBaud);
  line.SetReadTimeouts(std::chrono::milliseconds(firmware::kSerialReplyTimeoutMs),
                       std::chrono::milliseconds(0));
  Message->Add(Tr("初始化成功"));
  Serial.SerialJob = serial_job::kIdle;
  const std::size_t n = BuildSerialFrame();
  line.Write(std::span<const std::uint8_t>(Serial.SerialFrame).first(n));
  std::array<std::uint8_t, firmware::kSerialReplyCapacity> reply{};
  const std::size_t got = line.Read(reply);
  ShowSerialReply(std::span<const std::uint8_t>(reply).first(got));
  line.Close();
}

std::size_t TForm1::BuildSerialFrame() {
  constexpr std::array<std::uint8_t, 4> kNotAnAddress{0xFF, 0xFF, 0xFF, 0xFF};
  firmware::SerialSettings settings;
  settings.ip = QuadOf(Edit_MYIP->Text()).value_or(kNotAnAddress);
  settings.mask = QuadOf(Edit_MYMASK->Text()).value_or(kNotAnAddress);
  settings.gateway = QuadOf(Edit_MYGW->Text()).value_or(kNotAnAddress);
  std::int32_t universe = 0;
  TryEditTextValue(Edit_Myuniverse->Text(), universe);
  settings.universe = static_cast<std::uint16_t>(BoundPortAddress(universe));
  settings.address_mode = static_cast<std::uint8_t>(ComboBoxIP->ItemIndex());
  Serial.SerialFrame =
      firmware::SerialFrameBytes(static_cast<SerialCommandKind>(Serial.SerialCommand), settings);
  const auto& f = Serial.SerialFrame;
  Message->Add("->Send length:" + std::to_string(f.size()) + " CMD:0x" +
               firmware::HexByteText(f[frame::kCommandClass]) + " PID:0x" +
               firmware::HexByteText(f[frame::kParameterId]) +
               firmware::HexByteText(f[frame::kParameterId + 1]));
  Message->Add("->" + firmware::HexDump(f));
  return f.size();
}

void TForm1::ShowSerialReply(std::span<const std::uint8_t> read) {
  // Too few bytes to hold the fields of a reply: the device did not answer (or not in time). A reply
  // that is no response stays without a word, as it always was.
  if (read.size() < firmware::serial_reply::kMinBytes) {
    Message->Add(Tr("No answer from the device"));
    return;
  }
  const std::optional<firmware::SerialReply> reply = firmware::ParseSerialReply(read);
  if (!reply) return;
  const auto f = read.subspan(firmware::serial_reply::kFrameStart);
  Message->Add("<-Receive length:" + std::to_string(read.size()) + " CMD:0x" +
               firmware::HexByteText(reply->command_class) + " PID:0x" +
               firmware::HexByteText(f[frame::kParameterId]) +
               firmware::HexByteText(f[frame::kParameterId + 1]));
  Message->Add("<-" + firmware::HexDump(f));
  Edit_MYIP->SetText(firmware::DottedText(reply->settings.ip));
  Edit_MYMASK->SetText(firmware::DottedText(reply->settings.mask));
  Edit_MYGW->SetText(firmware::DottedText(reply->settings.gateway));
  Edit_Myuniverse->SetText(std::to_string(reply->settings.universe));
  // A mode other than static (0) or DHCP (1) selects nothing.
  ComboBoxIP->SetItemIndex(reply->settings.address_mode <= 1 ? reply->settings.address_mode : -1);
  const auto& v = reply->version;
  Message->Add(Tr("<-设备版本V%1.%2.%3.%4", v[0], v[1], v[2], v[3]));
}

void TForm1::SerialSendStartMarker() {
  platform::SerialPort& line = services_.serial_port;
  SetSerialLineMode(NinthBit::Mark);
  line.SetSpeed(firmware::kSerialLineBaud);
  line.Write(std::span<const std::uint8_t>(
      reinterpret_cast<const std::uint8_t*>(firmware::kSerialStartMarkerText.data()),
      firmware::kSerialMarkerBytes));
  if (Serial.SerialMarkerTicks > serial_job::kMarkerTicksPerLine) {
    Serial.SerialMarkerTicks = 0;
    Message->Add(Tr("连接。。。灯具重新上电。。。%1", Serial.RepowerCount));
    ++Serial.RepowerCount;
  } else {
    ++Serial.SerialMarkerTicks;
  }
}

void TForm1::SerialSendHeader() {
  platform::SerialPort& line = services_.serial_port;
  SetSerialLineMode(NinthBit::Space);
  line.SetSpeed(firmware::kSerialLineBaud);
  const auto length = static_cast<std::uint32_t>(Serial.SerialImage.length);
  const auto header = firmware::UpgradeHeader(firmware::upgrade_header::kKindSerial, length);
  Message->Add(Tr("开始下载程序 长度:%1", length));
  ProgressBarIAP->SetPosition(0);
  line.Write(header);
  Serial.SerialOffset = 0;
  Serial.SerialJob = serial_job::kBlocks;
}

void TForm1::SerialSendBlock() {
  const firmware::FirmwareImage& image = Serial.SerialImage;
  const auto block = firmware::ImageBlockAt(image, Serial.SerialOffset, firmware::kSerialBlockBytes);
  if (!block) {
    Serial.SerialOffset = 0;
    Serial.SerialJob = serial_job::kFinish;
    return;
  }
  services_.serial_port.Write(*block);
  Serial.SerialOffset += firmware::kSerialBlockBytes;
  ProgressBarIAP->SetPosition(
      firmware::SentPercent(Serial.SerialOffset, static_cast<std::uint32_t>(image.length)));
}

void TForm1::SerialFinish() {
  Serial.SerialJob = serial_job::kIdle;
  Serial.SerialOffset = 0;
  Message->Add(Tr("IAP在线升级下载完成"));
  services_.serial_port.Close();
}

}  // namespace lumivane
