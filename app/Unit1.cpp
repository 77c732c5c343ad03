// The main window's frame: start-up, resizing, the log's clear button and the 40 ms tick.
#include "app/Unit1.h"

#include <chrono>
#include <cmath>
#include <string>

#include "app/pictures.h"
#include "console/fader_strip.h"
#include "console/show_file.h"
#include "platform/stale_save_files.h"
#include "rdm/Unit2.h"
#include "rdm/rdm_browser_window.h"

namespace lumivane {

namespace {
constexpr auto kTickPeriod = std::chrono::milliseconds(40);
constexpr int kSceneColumnWidth = 58;
// The monitor grid: one cell per slot, 16 across and 32 down, under a header row and column.
constexpr int kGridColumns = 16;
constexpr int kGridRows = 32;
}  // namespace

TForm1::TForm1(const SystemServices& services)
    : vcl::TForm(services.application, "Form1"), services_(services) {
  CreateControls();
  WireHandlers();
  FormCreate();
}

TForm1::~TForm1() { FormDestroy(); }

void TForm1::WireHandlers() {
  OnResize = [this] { FormResize(); };
  SpeedButton10->OnClick = [this] { SpeedButton10Click(); };
  ComboBox_IP->OnChange = [this] { ComboBox_IPChange(); };
  GroupBox1->OnClick = [this] { GroupBox1Click(); };
  Label_korvelan->OnClick = [this] { Label_korvelanClick(); };
  PageControl1->OnChange = [this] { PageControl1Change(); };
  WireDmxHandlers();
  WireSceneHandlers();
  WireMonitorHandlers();
  WireNodeHandlers();
  WireRdmHandlers();
  WireFirmwareHandlers();
  WireSerialLinkHandlers();
}

void TForm1::FormCreate() {
  // Each step stands alone: one that fails is reported and the start-up goes on, so a missing picture
  // never costs the interfaces, the timer or the scenes.
  auto step = [this](const std::function<void()>& action) { Application().Guard(action); };

  step([this] { RemoveStaleSaveFiles(); });
  step([this] { ReadInterfaceIndex(); });
  step([this] { ApplyMainLanguage(); });
  step([this] { ImageA->Picture.LoadFromFile(PicturePath("A.bmp", services_.data_dir)); });
  step([this] { ImageB->Picture.LoadFromFile(PicturePath("B.bmp", services_.data_dir)); });
  step([this] { ImageC->Picture.LoadFromFile(PicturePath("C.bmp", services_.data_dir)); });
  step([this] { CenterOnScreen(*this); });
  step([this] { TreeView1->ClearItems(); });
  step([this] { ListHostInterfaces(); });
  step([this] {
    ScrollBarDMXChange();
    // The bottom of every fader: the strip starts at level 0.
    for (vcl::TScrollBar* fader : ScrollBar) fader->SetPosition(faders::kBottomPosition);
  });
  step([this] {
    for (int c = 1; c <= kGridColumns; ++c) {
      for (int r = 1; r <= kGridRows; ++r) StringGrid->SetCell(c, r, "0");
      StringGrid->SetCell(c, 0, std::to_string(c));
    }
    for (int r = 1; r <= kGridRows; ++r)
      StringGrid->SetCell(0, r, std::to_string(kGridColumns * (r - 1) + 1));
  });
  step([this] { CreateTimer(); });
  step([this] {
    ComboBox_dhcp->SetItemIndex(0);
    ComboBoxIP->SetItemIndex(0);
    ComboBox_Port->SetItemIndex(0);
  });
  step([this] { ListSerialPorts(); });
  step([this] {
    ProgressBarIAP->Min = 0;
    ProgressBarIAP->Max = 100;
    ProgressBarNetIAP->Min = 0;
    ProgressBarNetIAP->Max = 100;
  });
  step([this] {
    Frame.GridColumnRatio =
        static_cast<float>(StringGrid->Width()) / static_cast<float>(StringGrid->DefaultColWidth());
  });
  step([this] {
    ListView1->ReportStyle = true;
    ListView1->RowSelect = true;
    ListView1->ClearColumns();
    ListView1->ClearItems();
    for (const char* caption : {"Scene", "Fade", "Hold"}) ListView1->AddColumn(caption, kSceneColumnWidth);
    Frame.SceneColumnRatio =
        static_cast<float>(ListView1->Width()) / static_cast<float>(ListView1->Columns()[1].Width);
  });
  step([this] {
    ComboBox_Fade->SetItemIndex(2);
    ComboBox_Hold->SetItemIndex(2);
    ComboBoxSpeed->SetItemIndex(2);
  });
  if (services_.options.service_mode) {
    // Service work only: nothing a user does without the option ever shows these.
    step([this] {
      TabSheet5->SetTabVisible(true);
      TabSheet6->SetTabVisible(true);
      SpeedButton23->Show();
    });
  }
  // Last, once the list's columns exist and the combo boxes are set.
  step([this] { LoadShowFile(); });
}

void TForm1::RemoveStaleSaveFiles() {
  // Older than this, a save file is no save under way in a second copy of the program.
  constexpr auto kStaleAfter = std::chrono::hours(1);
  const auto written_before = std::filesystem::file_time_type::clock::now() - kStaleAfter;
  const auto folder_of = [](const std::filesystem::path& file) {
    return file.parent_path().empty() ? std::filesystem::path(".") : file.parent_path();
  };
  const std::string show[] = {show_file::kFileName};
  platform::RemoveStaleSaveFiles(folder_of(show_file::kFileName), show, written_before);
  const std::filesystem::path settings = SettingsPath();
  const std::string settings_name[] = {settings.filename().string()};
  platform::RemoveStaleSaveFiles(folder_of(settings), settings_name, written_before);
}

void TForm1::FormDestroy() { DestroyTimer(); }

void TForm1::FormResize() {
  if (Frame.GridColumnRatio == 0) return;
  StringGrid->SetDefaultColWidth(
      static_cast<int>(static_cast<float>(StringGrid->Width()) / Frame.GridColumnRatio));
  if (ListView1->Columns().size() < 2) return;
  const int width = static_cast<int>(static_cast<float>(ListView1->Width()) / Frame.SceneColumnRatio);
  for (std::size_t i = 0; i < ListView1->Columns().size(); ++i) ListView1->SetColumnWidth(i, width);
}

void TForm1::SpeedButton10Click() { Message->Clear(); }

void TForm1::LogOnce(std::string_view cause, const std::string& line) {
  if (LoggedOnce.First(cause)) Message->Add(line);
}

void TForm1::ReportReceiveError(const std::exception& error) {
  const std::string what = error.what();
  LogOnce("receive error: " + what,
          Tr("Received packet not handled: %1 (said once until the next search)", what));
}

bool TForm1::CreateTimer() {
  if (Frame.TimerId != 0) return true;
  // The timer thread only posts the tick; it runs on the user-interface thread, so the tick's work never
  // interleaves with a handler. A handler that waits serves a tick that falls due meanwhile itself (see
  // RunTickDueDuringWait). At most one tick waits in the queue: a late tick is dropped, not bunched.
  // The tick is posted kTickLead early, so that the hop to this thread (its wake-up, the message it is
  // running) is over by the deadline, at which the DMX page's frame goes out (RunDmxOutputTick).
  vcl::TApplication& application = Application();
  Frame.TimerId = services_.timers.StartPeriodicAhead(
      kTickPeriod, kTickLead, [this, &application](std::chrono::nanoseconds due) {
        application.Queue().PostOnce(kTickSlot, [this, due] { TimerTick(due); });
      });
  return Frame.TimerId != 0;
}

void TForm1::DestroyTimer() {
  if (Frame.TimerId != 0) services_.timers.Stop(Frame.TimerId);
  Frame.TimerId = 0;
}

void TForm1::PageControl1Change() {
  // Levels received on the "VIEW" page stand in the buffer, and the tick sends them from now on: the
  // faders show them first, so what they show is what goes out. Their handlers only write the same levels.
  if (PageControl1->ActivePage() == TabSheet3) RefreshFaders();
}

void TForm1::TimerTick(std::chrono::nanoseconds due) {
  const vcl::TTabSheet* page = PageControl1->ActivePage();
  if (Frame.WaitDepth > 0) {
    // Output keeps its 40 ms spacing through a handler's request sequence. The tick's other branches
    // send requests of their own (RDM sweeps, upgrade steps, serial frames), which must not land between
    // the waiting handler's requests: for this tick they do nothing, as for a tick that came too late.
    if (page == TabSheet3) RunDmxOutputTick(due);
    return;
  }
  ReportUnansweredRead();
  // The browser has work only while the user reads a device; it sends nothing otherwise.
  if (RdmBrowser != nullptr) RdmBrowser->Tick();
  if (page == TabSheet6 && NetIap.NetIapState != net_iap::kIdle) {
    const std::uint32_t limit =
        static_cast<std::uint32_t>(ComboBoxSpeed->ItemIndex() + 1) * kTicksPerSpeedStep;
    if (Frame.TickCounter >= limit) {
      NetIapStep();
      Frame.TickCounter = 0;
    }
    ++Frame.TickCounter;
    return;
  }
  if (page == TabSheet5 && Serial.SerialJob != serial_job::kIdle) {
    SerialStep();
    return;
  }
  if (page == TabSheet3) {
    RunDmxOutputTick(due);
    return;
  }
  if (page == TabSheet2) RunRdmTick();
}

void TForm1::RunDmxOutputTick(std::chrono::nanoseconds due) {
  if (Scenes.PlaybackRunning == 1) PlaybackStep();
  // The frame is ready before its time: wait for the deadline itself. Never longer than the lead (a
  // tick that came late goes out at once; a deadline on some other clock is not waited for).
  const std::chrono::nanoseconds now = services_.clock.Now();
  if (due > now && due - now <= kTickLead) services_.clock.SleepUntil(due);
  SendArtDmxReportingOnce();
}

void TForm1::RunTickDueDuringWait() {
  // The tick runs as a waiting handler's tick (see TimerTick): its DMX output only.
  const std::function<void()> tick = Application().Queue().TakeSlot(kTickSlot);
  if (tick) tick();
}

void TForm1::CenterOnScreen(vcl::TForm& window) {
  // In the middle of what the screen has free: at the design size where that fits, else shrunk to the
  // free area (the anchored regions follow), but never below the size where the regions would overlap.
  const vcl::TWorkArea area = Application().Services().WorkArea();
  const int width = std::max(window.Constraints.MinWidth, std::min(window.Width(), area.Width));
  const int height = std::max(window.Constraints.MinHeight, std::min(window.Height(), area.Height));
  const bool resized = width != window.Width() || height != window.Height();
  window.SetBounds(area.Left + std::max(0, (area.Width - width) / 2),
                   area.Top + std::max(0, (area.Height - height) / 2), width, height);
  if (resized && window.OnResize) window.OnResize();
}

}  // namespace lumivane
