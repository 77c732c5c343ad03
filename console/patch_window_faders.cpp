// The patch window's fader strip over the same output levels. Unlike the main window's it sends at once:
// every fader change is one ArtDmx, and the universe it picks is copied into the main window's edit,
// which is the universe every ArtDmx carries.
#include <algorithm>
#include <string>

#include "app/Unit1.h"
#include "app/digit_edit.h"
#include "console/fader_strip.h"
#include "rdm/Unit2.h"

namespace lumivane {

using faders::kFaderCount;

void TForm2::WireFaderHandlers() {
  for (std::size_t i = 0; i < kFaderCount; ++i) {
    ScrollBar[i]->OnChange = [this, k = static_cast<int>(i) + 1] { ScrollBarChange(k); };
  }
  ScrollBarDMX->OnChange = [this] { ScrollBarDMXChange(); };
  // No key filter and no select-all on click here: this edit takes any text, and reports what is not a
  // number.
  Edit_dmxuni->OnChange = [this] { Edit_dmxuniChange(); };
  UpDowndmxuni->OnClick = [this](vcl::TUDBtnType button) { UpDowndmxuniClick(button); };
  SpeedButtonclear->OnClick = [this] { SpeedButtonclearClick(); };
  SpeedButton1->OnClick = [this] { SpeedButton1Click(); };
}

faders::Strip TForm2::Strip() { return {ScrollBar, Label_D, Label_C, ScrollBarDMX}; }

void TForm2::ScrollBarChange(int k) {
  const auto i = static_cast<std::size_t>(k - 1);
  if (i >= kFaderCount) return;
  const std::uint8_t level = faders::LevelOfPosition(ScrollBar[i]->Position());
  main_.DmxOutBuffer[faders::SlotOf(Patch.ChannelWindowStart, i)] = level;
  Label_D[i]->SetCaption(std::to_string(level));
  // A failed send must not stop a loop over the faders half way (the strip would show stale levels),
  // nor raise twelve message boxes for one Clean Up.
  main_.SendArtDmxReportingOnce();
}

void TForm2::ScrollBarDMXChange() {
  Patch.ChannelWindowStart = faders::WindowStart(Strip());
  faders::ShowChannels(Strip(), Patch.ChannelWindowStart);
  faders::ShowPositions(Strip(), Patch.ChannelWindowStart, main_.DmxOutBuffer);
}

void TForm2::RefreshFaderLabels() {
  Patch.ChannelWindowStart = faders::WindowStart(Strip());
  faders::ShowLabels(Strip(), Patch.ChannelWindowStart, main_.DmxOutBuffer);
}

void TForm2::Edit_dmxuniChange() {
  const int v = KeepEditInRange(*Edit_dmxuni, kUniverseRange);
  UpDowndmxuni->SetPosition(v);
  main_.UpDowndmxuni->SetPosition(v);
  main_.Edit_dmxuni->SetText(Edit_dmxuni->Text());
}

void TForm2::UpDowndmxuniClick(vcl::TUDBtnType button) {
  StepEdit(*Edit_dmxuni, *UpDowndmxuni, button, kUniverseRange);
  main_.Edit_dmxuni->SetText(Edit_dmxuni->Text());
}

void TForm2::SpeedButtonclearClick() {
  main_.DmxOutBuffer.fill(0);
  faders::ShowAll(Strip(), 0);
}

void TForm2::SpeedButton1Click() {
  main_.DmxOutBuffer.fill(artnet::dmx::kFullLevel);
  faders::ShowAll(Strip(), artnet::dmx::kFullLevel);
}

}  // namespace lumivane
