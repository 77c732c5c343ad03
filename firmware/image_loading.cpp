// The firmware pages' file buttons: choosing and loading SerialImage ("USART" page), saving it as a .wd
// file, and loading NetworkImage from a .bin, .IAP or Intel HEX file ("IAP" page).
#include <fstream>
#include <iterator>
#include <string>

#include "app/Unit1.h"
#include "firmware/hex_file.h"
#include "firmware/hex_text.h"
#include "firmware/image_file.h"
#include "vcl/sysutils.h"

namespace lumivane {

namespace {

constexpr const char* kSerialOpenFilter = "korvelan*.wd|*.wd;*.bin";
constexpr const char* kNetworkOpenFilter = "korvelan*.IAP|*.IAP;*.bin;*.HEX";
constexpr const char* kOpenFailed = "Fail to Open File!!!";
constexpr const char* kJobRunning = "A transfer is running: the file is not loaded";
// An Intel HEX text takes a little under three characters per image byte: a text past this size cannot
// hold an image that fits, and is not read into memory.
constexpr std::uintmax_t kMaxHexTextBytes = 4 * firmware::kMaxImageLength;

// "1 : Size: N bytes" and the empty line that follows it in the log.
void AddSizeLines(vcl::TMemo& memo, std::uintmax_t size) {
  memo.Add("1 : Size: " + std::to_string(size) + " bytes");
  memo.Add("");
}

void AddDroppedLine(const TextTable& texts, vcl::TMemo& memo, std::size_t dropped) {
  if (dropped == 0) return;
  memo.Add(dropped == 1
               ? texts.Tr("%1 trailing byte is not sent: the image length is a multiple of 4", dropped)
               : texts.Tr("%1 trailing bytes are not sent: the image length is a multiple of 4", dropped));
}

}  // namespace

void TForm1::WireFirmwareHandlers() {
  SpeedButton15->OnClick = [this] { SpeedButton15Click(); };
  SpeedButton12->OnClick = [this] { SpeedButton12Click(); };
  SavePatch->OnClick = [this] { SavePatchClick(); };  // save_wd_image.cpp
  SpeedButton16->OnClick = [this] { SpeedButton16Click(); };
  SpeedButton17->OnClick = [this] { SpeedButton17Click(); };  // network_upgrade.cpp
  SpeedButton19->OnClick = [this] { SpeedButton19Click(); };
}

bool TForm1::RefuseLoadWhileRunning(bool running) {
  if (running) Message->Add(Tr(kJobRunning));
  return running;
}

void TForm1::SpeedButton15Click() {
  OpenDialog1->Filter = kSerialOpenFilter;
  if (!OpenDialog1->Execute()) return;
  Message->Clear();
  Message->Add(Tr("您选择了 %1 文件.", OpenDialog1->Files.size()));
  if (!OpenDialog1->Files.empty()) Message->Add(OpenDialog1->Files.front());
}

void TForm1::SpeedButton12Click() {
  if (OpenDialog1->Files.empty()) return;
  // The image goes out block by block while the job runs: it must not change under it. While only start
  // markers go out, none of it has left yet: another file takes its place on the port already open.
  const bool replacing = Serial.SerialJob == serial_job::kStartMarker;
  if (!replacing && RefuseLoadWhileRunning(Serial.SerialJob != serial_job::kIdle)) return;
  firmware::FirmwareImage& image = Serial.SerialImage;
  const std::string path = OpenDialog1->Files.front();
  const std::string extension = firmware::FileExtension(path);
  // Any letter case: a .WD file taken as plain would be scrambled twice, and the device, whose CRC then
  // matches the scrambled bytes, would take them as its firmware.
  const bool scrambled = vcl::SameText(extension, ".wd");
  if (scrambled) Message->Add(Tr("KORVELAN格式文件%1", extension));
  const firmware::ImageFileRead read = firmware::ReadImageFile(path, image, Texts);
  if (read.ok) {
    AddSizeLines(*Message, read.file_size);
    AddDroppedLine(Texts, *Message, firmware::RoundImageLength(image));
  } else {
    Message->Add(kOpenFailed);
    Message->Add(read.failure);
  }
  if (image.length == 0) {
    Message->Add(Tr("未打开下载文件"));
    if (replacing) {
      // Nothing is left to send: the markers stop and the port is let go.
      services_.serial_port.Close();
      Serial.SerialJob = serial_job::kIdle;
    }
    return;
  }
  const std::span<std::uint8_t> bytes = firmware::ImageBuffer(image);
  const auto length = static_cast<std::size_t>(image.length);
  if (scrambled) firmware::ScrambleImage(bytes, length);
  firmware::AppendImageCrc(image);
  firmware::ScrambleImage(bytes, length);
  if (replacing) {
    Message->Add(Tr("Image replaced before sending: %1", std::filesystem::path(path).filename().string()));
    return;
  }
  Serial.SerialJob = serial_job::kOpenForUpgrade;
}

void TForm1::SpeedButton16Click() {
  if (RefuseLoadWhileRunning(NetIap.NetIapBusy != 0)) return;
  OpenDialog2->Filter = kNetworkOpenFilter;
  if (!OpenDialog2->Execute()) return;
  const std::string path = OpenDialog2->FileName;
  NetIap.ImageRefusal.clear();
  Memo1->Clear();
  Memo1->Add(Tr("您选择了文件"));
  Memo1->Add(path);
  const std::string extension = firmware::FileExtension(path);
  // Any letter case, as for .wd: a HEX text taken as plain bytes would be sent as firmware.
  const bool hex = vcl::SameText(extension, ".hex");
  const bool iap = vcl::SameText(extension, ".iap");
  Message->Add(Tr(hex ? "hex格式文件%1" : iap ? "iap格式文件%1" : "bin格式文件%1", extension));
  firmware::FirmwareImage& image = NetIap.NetworkImage;
  if (hex) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error || !std::ifstream(path)) {
      image.length = 0;
      Memo1->Add(kOpenFailed);
      return;
    }
    AddSizeLines(*Memo1, size);
    CheckHexFile(path);
    return;
  }
  // A .IAP file holds the plain image bytes, as a .bin file does.
  const firmware::ImageFileRead read = firmware::ReadImageFile(path, image, Texts);
  if (!read.ok) {
    Memo1->Add(kOpenFailed);
    Memo1->Add(read.failure);
    return;
  }
  AddSizeLines(*Memo1, read.file_size);
  AddDroppedLine(Texts, *Message, firmware::RoundImageLength(image));
}

bool TForm1::CheckHexFile(const std::filesystem::path& path) {
  firmware::FirmwareImage& image = NetIap.NetworkImage;
  image.length = 0;
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  std::ifstream file(path, std::ios::binary);
  if (error || !file) {
    Message->Add(kOpenFailed);
    return false;
  }
  if (size > kMaxHexTextBytes) {
    NetIap.ImageRefusal = Tr("HEX: %1 bytes of text, more than an image can come from", size);
    Message->Add(NetIap.ImageRefusal);
    return false;
  }
  const std::string text(std::istreambuf_iterator<char>(file), {});
  const firmware::HexCheck check =
      firmware::ConvertHexText(text, firmware::ImageBuffer(image), firmware::kMaxImageLength, Texts);
  for (const std::string& line : check.log) Message->Add(line);
  if (!check.ok) {
    // The last line is the reason; the start button says it again, long after this log has scrolled.
    if (!check.log.empty()) NetIap.ImageRefusal = check.log.back();
    return false;
  }
  image.length = static_cast<std::int32_t>(check.image_length);
  Message->Add(Tr("HEX image: %1 bytes from address 0x%2", check.image_length,
                  firmware::HexByteText(static_cast<std::uint8_t>(check.first_address >> 24)) +
                      firmware::HexByteText(static_cast<std::uint8_t>(check.first_address >> 16)) +
                      firmware::HexByteText(static_cast<std::uint8_t>(check.first_address >> 8)) +
                      firmware::HexByteText(static_cast<std::uint8_t>(check.first_address))));
  return true;
}

}  // namespace lumivane
