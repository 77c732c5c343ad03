// PLACEHOLDER (being written): DMX output, faders and channel window.
#include "app/Unit1.h"
#include "rdm/Unit2.h"

namespace lumivane {
void TForm1::WireDmxHandlers() {}
void TForm1::ScrollBarDMXChange() {}
void TForm1::SendArtDmx() {}
void TForm2::WireFaderHandlers() {}
void TForm2::ScrollBarDMXChange() {}
}  // namespace lumivane
