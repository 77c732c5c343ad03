// The "VIEW" page: received ArtDmx for the watched universe into DmxOutBuffer and the grid, the
// page's universe edit, and the recording of every frame handled on the page.
#include <exception>
#include <string>
#include <system_error>

#include "app/Unit1.h"
#include "app/digit_edit.h"
#include "app/edit_text_value.h"
#include "artnet/art_dmx.h"
#include "artnet/bytes.h"
#include "artnet/port_address.h"
#include "console/frame_record.h"
#include "console/monitor.h"
#include "platform/record_file.h"
#include "vcl/sysutils.h"

namespace lumivane {

namespace {

constexpr const char* kRecordCaption = "录制";
constexpr const char* kStopRecordCaption = "停止";
constexpr const char* kRecordingLine = "DMX文件录制中。。。";
constexpr std::uint8_t kLastSequence = 255;
constexpr int kGridColumns = 16;
constexpr int kGridRows = 32;

// The recording file's failure in the language shown, with the system's reason.
std::string RecordFileFailure(const TextTable& texts, const platform::RecordFileError& error) {
  const std::string path = error.Path().string();
  const std::string why = error.code().message();
  switch (error.Step()) {
    case platform::RecordFileStep::Create:
      return texts.Tr("Cannot create %1: %2", path, why);
    case platform::RecordFileStep::Write:
      break;
    case platform::RecordFileStep::WriteNotCut:
      return texts.Tr("Cannot write to %1 nor cut its last part record off: %2", path, why);
    case platform::RecordFileStep::Close:
      return texts.Tr("Cannot close %1: %2", path, why);
  }
  return texts.Tr("Cannot write to %1: %2", path, why);
}

}  // namespace

void TForm1::WireMonitorHandlers() {
  Edit_viewuni->OnChange = [this] { Edit_viewuniChange(); };
  Edit_viewuni->OnKeyPress = [this](char32_t& key) { Edit_viewuniKeyPress(key); };
  Edit_viewuni->OnClick = [this] { Edit_viewuniClick(); };
  UpDownviewuni->OnClick = [this](vcl::TUDBtnType button) { UpDownviewuniClick(button); };
  SpeedButton23->OnClick = [this] { SpeedButton23Click(); };
}

void TForm1::HandleArtDmx(std::span<const std::uint8_t> datagram, const std::string& from_ip) {
  if (PageControl1->ActivePage() != TabSheet4) return;
  const artnet::ArtDmxFrame frame = artnet::ParseArtDmx(datagram);
  if (!frame.header_held) return;  // not even the header of a frame
  const std::uint16_t port_address = frame.port_address;
  const std::uint8_t sequence = frame.sequence;
  if (Monitor.RecordingFile) {
    RecordArtDmx(datagram, port_address, sequence);
    return;
  }
  // Read afresh for every packet; text that is no number (only pasting gets it there) leaves the last
  // universe the edit held.
  std::int32_t typed = 0;
  if (TryEditTextValue(Edit_viewuni->Text(), typed)) Monitor.LastWatchedUniverse = BoundPortAddress(typed);
  if (port_address != Monitor.LastWatchedUniverse) return;
  Message->Add("Receive from IP" + from_ip + " OpDmx:" + std::to_string(sequence));
  CopyReceivedLevels(datagram, DmxOutBuffer);
  UpdateScreen();
}

void TForm1::RecordArtDmx(std::span<const std::uint8_t> datagram, std::uint16_t port_address,
                          std::uint8_t sequence) {
  CopyReceivedLevels(datagram, DmxOutBuffer);
  if (Monitor.RecordingFailed) return;
  frame_record::FrameRecord record;
  frame_record::BuildFrameRecord(sequence, port_address, DmxOutBuffer, record);
  try {
    Monitor.RecordingFile->Append(record);
  } catch (const platform::RecordFileError& error) {
    // The file keeps the frames written whole. The button stays "停止": the user's next press is meant as
    // stop, and must not start a new recording that empties the file.
    Monitor.RecordingFailed = true;
    const std::string failure = RecordFileFailure(Texts, error);
    Message->Add(Tr("Recording ended: %1", failure));
    Application().ShowException(vcl::Exception(failure));
    return;
  }
  ++Monitor.FramesRecorded;
  if (sequence == kLastSequence) Message->Add(Tr(kRecordingLine));
}

void TForm1::UpdateScreen() {
  for (int r = 1; r <= kGridRows; ++r) {
    for (int c = 1; c <= kGridColumns; ++c) {
      StringGrid->SetCell(
          c, r, std::to_string(DmxOutBuffer[static_cast<std::size_t>((r - 1) * kGridColumns + c - 1)]));
    }
  }
}

void TForm1::SpeedButton23Click() {
  // The caption in the language shown keeps the state: "录制"/"停止", "Record"/"Stop".
  if (SpeedButton23->Caption() == Tr(kRecordCaption)) {
    // A file that cannot be created is shown by the error display; the button stays "录制".
    try {
      Monitor.RecordingFile = std::make_unique<platform::RecordFile>(frame_record::kFileName);
    } catch (const platform::RecordFileError& error) {
      throw vcl::Exception(RecordFileFailure(Texts, error));
    }
    Monitor.FramesRecorded = 0;
    Monitor.RecordingFailed = false;
    SpeedButton23->SetCaption(Tr(kStopRecordCaption));
    Message->Add(Tr(kRecordingLine));
    return;
  }
  SpeedButton23->SetCaption(Tr(kRecordCaption));
  if (!Monitor.RecordingFile) return;
  const std::unique_ptr<platform::RecordFile> file = std::move(Monitor.RecordingFile);
  try {
    file->Close();
  } catch (const platform::RecordFileError& error) {
    throw vcl::Exception(RecordFileFailure(Texts, error));
  }
  Message->Add(Tr("录制文件已保存 %1", std::string(frame_record::kFileName) + "1"));
  if (Monitor.RecordingFailed) Message->Add(Tr("incomplete: %1 whole records", Monitor.FramesRecorded));
}

void TForm1::Edit_viewuniChange() {
  // Unlike the DMX page's edit, this one leaves its arrows where they are.
  Monitor.LastWatchedUniverse = KeepEditInRange(*Edit_viewuni, kUniverseRange);
}

void TForm1::Edit_viewuniKeyPress(char32_t& key) { FilterDigitKey(key); }

void TForm1::Edit_viewuniClick() { Edit_viewuni->SelectAll(); }

void TForm1::UpDownviewuniClick(vcl::TUDBtnType button) {
  StepEdit(*Edit_viewuni, *UpDownviewuni, button, kUniverseRange);
}

}  // namespace lumivane
