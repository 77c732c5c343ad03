// The scene list of the "DMX" page: add, delete, select, fade and hold edits, the run toggle, the
// playback step of the tick, and the show file saved by the picture button and loaded at start.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/Unit1.h"
#include "console/show_file.h"
#include "platform/atomic_file.h"
#include "vcl/sysutils.h"

namespace lumivane {

namespace {

constexpr const char* kRunCaption = "Run";
constexpr const char* kStopCaption = "Stop";
constexpr const char* kListFullLine = "Scene list full (256 scenes)";
constexpr const char* kRebuiltRowCaption = "场景%1";
// The size of a record as the save line has always counted it: without the two bytes before the times.
constexpr std::size_t kSavedBytesPerRow = 516;

// A fade or hold text as a time: the value of "0" followed by the text. Text that is not a number raises
// the standard invalid-integer error; a time the show file could not keep is refused with its own, in the
// language of `texts`.
std::uint32_t SceneTimeValue(const TextTable& texts, const std::string& text) {
  const std::int32_t value = vcl::StrToInt("0" + text);
  if (value < 0 || static_cast<std::uint32_t>(value) > kMaxSceneTimeMs) {
    throw vcl::Exception(
        texts.Tr("'%1' ms is too long: fade and hold are at most %2 ms", text, kMaxSceneTimeMs));
  }
  return static_cast<std::uint32_t>(value);
}

// At most `limit` bytes of the file; false when it cannot be opened or read.
bool ReadFileStart(const std::filesystem::path& path, std::size_t limit, std::vector<std::uint8_t>& bytes) {
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!file) return false;
  bytes.resize(limit);
  const std::size_t got = std::fread(bytes.data(), 1, bytes.size(), file.get());
  bytes.resize(got);
  return std::ferror(file.get()) == 0;
}

vcl::TListItem SceneRow(const std::string& caption, const Scene& scene) {
  return {caption, {std::to_string(scene.Fade), std::to_string(scene.Hold)}};
}

}  // namespace

void TForm1::WireSceneHandlers() {
  SpeedButton_Add->OnClick = [this] { SpeedButton_AddClick(); };
  SpeedButton_Delete->OnClick = [this] { SpeedButton_DeleteClick(); };
  SpeedButton18->OnClick = [this] { SpeedButton18Click(); };
  SpeedButton22->OnClick = [this] { SpeedButton22Click(); };
  ListView1->OnClick = [this] { ListView1Click(); };
  // Every key press and every key release in the list selects again, as a click does.
  ListView1->OnKeyDown = [this](int) { ListView1KeyDown(); };
  ListView1->OnKeyUp = [this](int) { ListView1KeyUp(); };
  ComboBox_Fade->OnChange = [this] { ComboBox_FadeChange(); };
  ComboBox_Hold->OnChange = [this] { ComboBox_HoldChange(); };
}

void TForm1::SpeedButton_AddClick() {
  if (ListView1->Count() >= kSceneTableSize) {
    Message->Add(Tr(kListFullLine));
    return;
  }
  // Both texts are converted before anything is stored, so a bad one adds no row.
  const std::uint32_t fade = SceneTimeValue(Texts, ComboBox_Fade->Text());
  const std::uint32_t hold = SceneTimeValue(Texts, ComboBox_Hold->Text());
  const std::size_t n = ListView1->Count() + 1;
  Scene& scene = Scenes.SceneTable[n - 1];
  scene.Levels = DmxOutBuffer;
  scene.Fade = fade;
  scene.Hold = hold;
  ListView1->AddItem(SceneRow("No." + std::to_string(n), scene));
  ForgetSceneSelection();
}

void TForm1::SpeedButton_DeleteClick() {
  // The last row goes, whichever is selected; its entry stays in the table until an add overwrites it.
  if (ListView1->Count() > 0) ListView1->DeleteItem(ListView1->Count() - 1);
  ForgetSceneSelection();
}

void TForm1::ForgetSceneSelection() {
  Scenes.SelectedScene.reset();
  ListView1->SetItemIndex(-1);
}

void TForm1::ListView1Click() {
  const int index = ListView1->ItemIndex();
  Scenes.SelectedScene =
      index < 0 ? std::nullopt : std::optional<std::size_t>(static_cast<std::size_t>(index));
  if (!Scenes.SelectedScene || *Scenes.SelectedScene >= ListView1->Count()) return;
  const Scene& scene = Scenes.SceneTable[*Scenes.SelectedScene];
  Message->Add("No." + std::to_string(*Scenes.SelectedScene + 1));
  DmxOutBuffer = scene.Levels;
  ComboBox_Fade->SetText(std::to_string(scene.Fade));
  ComboBox_Hold->SetText(std::to_string(scene.Hold));
  RefreshFaders();
}

void TForm1::ListView1KeyDown() { ListView1Click(); }

void TForm1::ListView1KeyUp() { ListView1Click(); }

void TForm1::ComboBox_FadeChange() {
  if (!Scenes.SelectedScene || *Scenes.SelectedScene >= ListView1->Count()) return;
  Scenes.SceneTable[*Scenes.SelectedScene].Fade = SceneTimeValue(Texts, ComboBox_Fade->Text());
  RebuildSceneList();
}

void TForm1::ComboBox_HoldChange() {
  if (!Scenes.SelectedScene || *Scenes.SelectedScene >= ListView1->Count()) return;
  Scenes.SceneTable[*Scenes.SelectedScene].Hold = SceneTimeValue(Texts, ComboBox_Hold->Text());
  RebuildSceneList();
}

void TForm1::RebuildSceneList() {
  const std::size_t n = ListView1->Count();
  ListView1->ClearItems();
  for (std::size_t i = 0; i < n; ++i)
    ListView1->AddItem(SceneRow(Tr(kRebuiltRowCaption, i + 1), Scenes.SceneTable[i]));
  // The row being edited stays chosen through the rebuild its own edit causes, and is shown so.
  if (Scenes.SelectedScene && *Scenes.SelectedScene < n)
    ListView1->SetItemIndex(static_cast<int>(*Scenes.SelectedScene));
}

void TForm1::RelabelSceneRows(const TextTable& before) {
  for (std::size_t i = 0; i < ListView1->Count(); ++i) {
    if (ListView1->Item(i).Caption != before.Tr(kRebuiltRowCaption, i + 1)) continue;
    vcl::TListItem row = ListView1->Item(i);
    row.Caption = Tr(kRebuiltRowCaption, i + 1);
    ListView1->SetItem(i, std::move(row));
  }
}

void TForm1::SpeedButton18Click() {
  if (ListView1->Count() == 0) return;
  // Stopping freezes the step where it stands; the next start resumes it.
  if (SpeedButton18->Caption() == Tr(kRunCaption)) {
    SpeedButton18->SetCaption(Tr(kStopCaption));
    Scenes.PlaybackRunning = 1;
  } else {
    SpeedButton18->SetCaption(Tr(kRunCaption));
    Scenes.PlaybackRunning = 0;
  }
}

void TForm1::PlaybackStep() {
  const PlaybackStepOutcome outcome = StepPlayback(Scenes, ListView1->Count(), DmxOutBuffer);
  if (outcome.advanced) {
    ListView1->SetItemIndex(static_cast<int>(Scenes.CurrentScene));
    ListView1->SetFocus();
    Message->Add(Tr("运行场景%1", Scenes.CurrentScene + 1));
  }
  if (outcome.refresh_faders) RefreshFaders();
}

void TForm1::SpeedButton22Click() {
  const std::size_t rows = ListView1->Count();
  if (rows == 0) {
    Message->Add(Tr("没配置参数"));
    return;
  }
  const std::vector<std::uint8_t> bytes =
      show_file::EncodeShow(std::span<const Scene>(Scenes.SceneTable).first(rows));
  // Written beside the target and renamed into place: a failure leaves the old show whole and is shown.
  platform::WriteFileAtomically(show_file::kFileName, bytes);
  Message->Add("Save:" + std::to_string(kSavedBytesPerRow * rows));
}

void TForm1::LoadShowFile() {
  const std::filesystem::path path = show_file::kFileName;
  std::error_code ignored;
  if (!std::filesystem::exists(path, ignored)) return;
  // One record past what the table holds tells a longer show apart; a huge stray file is not read whole.
  std::vector<std::uint8_t> bytes;
  if (!ReadFileStart(path, (kSceneTableSize + 1) * show_file::kRecordBytes, bytes)) {
    Message->Add("Fail to Open File!!!");
    return;
  }
  const std::size_t room = kSceneTableSize - std::min(ListView1->Count(), kSceneTableSize);
  const show_file::DecodedShow show = show_file::DecodeShow(bytes, room);
  for (std::size_t i = 0; i < show.scenes.size(); ++i) {
    const std::size_t entry = ListView1->Count();
    Scenes.SceneTable[entry] = show.scenes[i];
    ListView1->AddItem(SceneRow("No." + std::to_string(entry + 1), Scenes.SceneTable[entry]));
  }
  ForgetSceneSelection();
  if (show.records_in_file > show.scenes.size()) Message->Add(Tr(kListFullLine));
  Message->Add("Configuration Rows:" + std::to_string(show.scenes.size()));
}

}  // namespace lumivane
