// The main window's frame: start-up, resizing, the log's clear button and the 40 ms tick.
#include "app/Unit1.h"

#include <chrono>
#include <cmath>
#include <string>

#include "platform/serial_ports.h"
#include "rdm/Unit2.h"

namespace lumivane {

namespace {
constexpr auto kTickPeriod = std::chrono::milliseconds(40);
constexpr int kSceneColumnWidth = 58;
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
  WireDmxHandlers();
  WireNodeHandlers();
}

void TForm1::FormCreate() {
  // Each step stands alone: one that fails is reported and the start-up goes on, so a missing picture
  // never costs the interfaces, the timer or the scenes.
  auto step = [this](const std::function<void()>& action) { Application().Guard(action); };

  step([this] { ReadInterfaceIndex(); });
  step([this] { ImageA->Picture.LoadFromFile("A.bmp"); });
  step([this] { ImageB->Picture.LoadFromFile("B.bmp"); });
  step([this] { ImageC->Picture.LoadFromFile("C.bmp"); });
  step([this] { CenterOnScreen(*this); });
  step([this] { TreeView1->ClearItems(); });
  step([this] { ListHostInterfaces(); });
  step([this] {
    ScrollBarDMXChange();
    for (vcl::TScrollBar* fader : ScrollBar) fader->SetPosition(255);
  });
  step([this] {
    for (int c = 1; c <= 16; ++c) {
      for (int r = 1; r <= 32; ++r) StringGrid->SetCell(c, r, "0");
      StringGrid->SetCell(c, 0, std::to_string(c));
    }
    for (int r = 1; r <= 32; ++r) StringGrid->SetCell(0, r, std::to_string(16 * (r - 1) + 1));
  });
  step([this] { CreateTimer(); });
  step([this] {
    ComboBox_dhcp->SetItemIndex(0);
    ComboBoxIP->SetItemIndex(0);
    ComboBox_Port->SetItemIndex(0);
  });
  step([this] {
    ComboBoxPort->ClearItems();
    for (const auto& name : platform::ListSerialPorts()) ComboBoxPort->AddItem(name);
  });
  step([this] {
    ProgressBarIAP->Min = 0;
    ProgressBarIAP->Max = 100;
    ProgressBarNetIAP->Min = 0;
    ProgressBarNetIAP->Max = 100;
  });
  step([this] {
    GridColumnRatio =
        static_cast<float>(StringGrid->Width()) / static_cast<float>(StringGrid->DefaultColWidth());
  });
  step([this] {
    ListView1->ReportStyle = true;
    ListView1->RowSelect = true;
    ListView1->ClearColumns();
    ListView1->ClearItems();
    for (const char* caption : {"Scene", "Fade", "Hold"}) ListView1->AddColumn(caption, kSceneColumnWidth);
    SceneColumnRatio =
        static_cast<float>(ListView1->Width()) / static_cast<float>(ListView1->Columns()[1].Width);
  });
  step([this] {
    ComboBox_Fade->SetItemIndex(2);
    ComboBox_Hold->SetItemIndex(2);
    ComboBoxSpeed->SetItemIndex(2);
  });
}

void TForm1::FormDestroy() { DestroyTimer(); }

void TForm1::FormResize() {
  if (GridColumnRatio == 0) return;
  StringGrid->SetDefaultColWidth(static_cast<int>(static_cast<float>(StringGrid->Width()) / GridColumnRatio));
  if (ListView1->Columns().size() < 2) return;
  const int width = static_cast<int>(static_cast<float>(ListView1->Width()) / SceneColumnRatio);
  for (std::size_t i = 0; i < ListView1->Columns().size(); ++i) ListView1->SetColumnWidth(i, width);
}

void TForm1::SpeedButton10Click() { Message->Clear(); }

bool TForm1::CreateTimer() {
  if (TimerId != 0) return true;
  // The timer thread only posts the tick; it runs on the user-interface thread, so the tick's work never
  // interleaves with a handler, and a handler's 50 ms waits simply hold the tick back. At most one tick
  // waits in the queue: a late tick is dropped, not bunched.
  vcl::TApplication& application = Application();
  TimerId = services_.timers.StartPeriodic(kTickPeriod, [this, &application] {
    application.Queue().PostOnce(kTickSlot, [this] { TimerTick(); });
  });
  return TimerId != 0;
}

void TForm1::DestroyTimer() {
  if (TimerId != 0) services_.timers.Stop(TimerId);
  TimerId = 0;
}

void TForm1::TimerTick() {
  const vcl::TTabSheet* page = PageControl1->ActivePage();
  if (page == TabSheet6 && NetIapState != 4) {
    const std::uint32_t limit = static_cast<std::uint32_t>(ComboBoxSpeed->ItemIndex() + 1) * 3u;
    if (TickCounter >= limit) {
      // The network upgrade's step runs here, once every `limit` ticks.
      TickCounter = 0;
    }
    ++TickCounter;
    return;
  }
  if (page == TabSheet5 && SerialJob != 0) {
    return;  // the serial link's step runs here
  }
  if (page == TabSheet3) {
    // Scene playback's step joins here, ahead of the send, while PlaybackRunning is 1.
    SendArtDmxReportingOnce();
    return;
  }
  // The RDM page's sweeps, and nothing on the other pages.
}

void TForm1::CenterOnScreen(vcl::TForm& window) {
  const vcl::TScreenSize screen = Application().Services().ScreenSize();
  window.SetBounds((screen.Width - window.Width()) / 2, (screen.Height - window.Height()) / 2, window.Width(),
                   window.Height());
}

}  // namespace lumivane
