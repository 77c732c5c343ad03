// DMX output's own state: where the main window's channel window stands and what the ArtDmx stream
// falls back on.
#pragma once

#include <system_error>

namespace lumivane {

struct DmxOutputState {
  int ChannelWindowStart = 0;
  // The universe the tick keeps sending to while Edit_dmxuni holds text that is not a number.
  int LastDmxUniverse = 0;
  // A failing run of ArtDmx sends (tick or patch-window fader) shows its error once, not at every send.
  bool DmxSendFailing = false;
  // Why the system refused the last ArtDmx; empty once one went out.
  std::error_code DmxRefusal;
};

}  // namespace lumivane
