// DMX output's own state: where the main window's channel window stands and what the ArtDmx stream
// falls back on.
#pragma once

namespace lumivane {

struct DmxOutputState {
  int ChannelWindowStart = 0;
  // The universe the tick keeps sending to while Edit_dmxuni holds text that is not a number.
  int LastDmxUniverse = 0;
  // A failing run of ArtDmx sends (tick or patch-window fader) shows its error once, not at every send.
  bool DmxSendFailing = false;
};

}  // namespace lumivane
