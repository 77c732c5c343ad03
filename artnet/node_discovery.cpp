// PLACEHOLDER (being written): node discovery.
#include "app/Unit1.h"

namespace lumivane {
void TForm1::WireNodeHandlers() {}
void TForm1::HandleArtPollReply() {}
void TForm1::HandleArtIpProgReply(const std::string&) {}
}  // namespace lumivane
