// The one buffer of output levels and the ArtDmx that carries it, the main window's faders, channel
// window and universe edit, the "DMX" page's clear button, and the blocking wait between requests.
#include <algorithm>
#include <exception>
#include <string>

#include "app/Unit1.h"
#include "app/digit_edit.h"
#include "app/edit_text_value.h"
#include "artnet/art_dmx.h"
#include "artnet/bytes.h"
#include "artnet/port_address.h"
#include "console/fader_strip.h"

namespace lumivane {

namespace dmx = artnet::dmx;
using faders::kFaderCount;

void TForm1::WireDmxHandlers() {
  for (std::size_t i = 0; i < kFaderCount; ++i) {
    ScrollBar[i]->OnChange = [this, k = static_cast<int>(i) + 1] { ScrollBarChange(k); };
  }
  ScrollBarDMX->OnChange = [this] { ScrollBarDMXChange(); };
  Edit_dmxuni->OnChange = [this] { Edit_dmxuniChange(); };
  Edit_dmxuni->OnKeyPress = [this](char32_t& key) { Edit_dmxuniKeyPress(key); };
  Edit_dmxuni->OnClick = [this] { Edit_dmxuniClick(); };
  UpDowndmxuni->OnClick = [this](vcl::TUDBtnType button) { UpDowndmxuniClick(button); };
  SpeedButton11->OnClick = [this] { SpeedButton11Click(); };
}

double TForm1::WaitMs(double ms) {
  // What the handler did before this wait goes on screen at once; then at the same pace while it waits.
  ShowProgressIfDue();
  struct Waiting {
    explicit Waiting(std::int32_t& depth) : depth_(depth) { ++depth_; }
    ~Waiting() { --depth_; }
    Waiting(const Waiting&) = delete;
    Waiting& operator=(const Waiting&) = delete;
    std::int32_t& depth_;
  } waiting(Frame.WaitDepth);
  return platform::WaitMs(services_.clock, ms, [this] {
    RunTickDueDuringWait();
    ShowProgressIfDue();
  });
}

void TForm1::ShowProgressIfDue() {
  const std::chrono::nanoseconds now = services_.clock.Now();
  if (Frame.LastProgressAt && now - *Frame.LastProgressAt < kProgressPeriod) return;
  Frame.LastProgressAt = now;
  Application().Services().ShowProgress();
}

TForm1::BusySequence::BusySequence(TForm1& form) : form_(form) {
  if (form_.Frame.BusyDepth++ == 0) form_.Application().Services().SetBusy(true);
}

TForm1::BusySequence::~BusySequence() {
  if (--form_.Frame.BusyDepth == 0) form_.Application().Services().SetBusy(false);
}

std::error_code TForm1::SendArtDmx() { return SendSequencedPacket(artnet::OpCode::Dmx, DmxOutBuffer); }

std::error_code TForm1::SendSequencedPacket(artnet::OpCode opcode, std::span<const std::uint8_t> payload) {
  // Text that is not a number can only be pasted; the stream then stays on the universe it had.
  std::int32_t typed = 0;
  if (TryEditTextValue(Edit_dmxuni->Text(), typed)) Dmx.LastDmxUniverse = BoundPortAddress(typed);
  const std::size_t n =
      artnet::PackSequencedPacket(opcode, ArtSequence, Dmx.LastDmxUniverse, payload, TxPacket);
  // A send that failed has thrown by now, and one the system refused returns here: neither uses up its
  // number.
  const std::error_code refused = SendTxPacketReporting(ComboBoxSend->Text(), n);
  if (refused) return refused;
  ArtSequence = static_cast<std::uint8_t>(ArtSequence + 1);
  return {};
}

void TForm1::SendArtDmxReportingOnce() {
  try {
    const std::error_code refused = SendArtDmx();
    Dmx.DmxSendFailing = false;
    // One line per cause while the system refuses the stream (an interface without its address), not
    // 25 a second; once a frame goes out again, a later refusal is said anew.
    if (refused && refused != Dmx.DmxRefusal) Message->Add(Tr("ArtDmx not sent: %1", refused.message()));
    Dmx.DmxRefusal = refused;
  } catch (const std::exception& error) {
    // 25 sends a second to a destination that cannot be reached would bury the user in message boxes.
    if (!Dmx.DmxSendFailing) {
      Dmx.DmxSendFailing = true;
      Application().ShowException(error);
    }
  }
}

faders::Strip TForm1::Strip() { return {ScrollBar, Label_D, Label_C, ScrollBarDMX}; }

void TForm1::ScrollBarChange(int k) {
  const auto i = static_cast<std::size_t>(k - 1);
  if (i >= kFaderCount) return;
  const std::uint8_t level = faders::LevelOfPosition(ScrollBar[i]->Position());
  DmxOutBuffer[faders::SlotOf(Dmx.ChannelWindowStart, i)] = level;
  Label_D[i]->SetCaption(std::to_string(level));
}

void TForm1::ScrollBarDMXChange() {
  Dmx.ChannelWindowStart = faders::WindowStart(Strip());
  faders::ShowChannels(Strip(), Dmx.ChannelWindowStart);
  RefreshFaders();
}

void TForm1::RefreshFaders() {
  // A fader whose position changes runs its change handler, which writes the same level back and shows it.
  faders::ShowPositions(Strip(), Dmx.ChannelWindowStart, DmxOutBuffer);
}

void TForm1::RefreshFaderLabels() {
  Dmx.ChannelWindowStart = faders::WindowStart(Strip());
  faders::ShowLabels(Strip(), Dmx.ChannelWindowStart, DmxOutBuffer);
}

void TForm1::Edit_dmxuniChange() {
  Dmx.LastDmxUniverse = KeepEditInRange(*Edit_dmxuni, kUniverseRange);
  UpDowndmxuni->SetPosition(Dmx.LastDmxUniverse);
}

void TForm1::Edit_dmxuniKeyPress(char32_t& key) { FilterDigitKey(key); }

void TForm1::Edit_dmxuniClick() { Edit_dmxuni->SelectAll(); }

void TForm1::UpDowndmxuniClick(vcl::TUDBtnType button) {
  StepEdit(*Edit_dmxuni, *UpDowndmxuni, button, kUniverseRange);
}

void TForm1::SpeedButton11Click() {
  DmxOutBuffer.fill(0);
  faders::ShowAll(Strip(), 0);
  // Only the list goes: the stored scenes and the playback switch stay, and playback idles on an empty list.
  ListView1->ClearItems();
  ForgetSceneSelection();
}

}  // namespace lumivane
