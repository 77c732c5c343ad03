// Any bytes as an ArtPollReply decoded for lumivane-cli: the table row, the CSV row and the JSON object
// are built whatever the datagram holds, their columns stay as many as the header's, the JSON document
// is valid UTF-8 text, and no port beyond the fourth is described. The node details window's lines too:
// as many whatever the reply holds, each valid UTF-8 and one line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "app/text_table.h"
#include "artnet/art_poll.h"
#include "artnet/node_details.h"
#include "cli/node_output.h"
#include "cli/output.h"

namespace {

bool ValidUtf8(const std::string& text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    const std::size_t n = c < 0x80             ? 1
                          : (c & 0xE0) == 0xC0 ? 2
                          : (c & 0xF0) == 0xE0 ? 3
                          : (c & 0xF8) == 0xF0 ? 4
                                               : 0;
    if (n == 0 || i + n > text.size()) return false;
    for (std::size_t k = 1; k < n; ++k) {
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    }
    i += n;
  }
  return true;
}

// Thirteen lines about the node, three per port, four more.
constexpr std::size_t kDetailsLines = 29;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace cli = lumivane::cli;
  const auto reply = lumivane::artnet::ParseArtPollReply(std::span(data, size));
  if (cli::PortCount(reply) > cli::kPortsPerReply) std::abort();
  for (int k = 0; k < cli::PortCount(reply); ++k) {
    if (cli::PortUniverse(reply, k) < 0 || cli::PortUniverse(reply, k) > 32767) std::abort();
  }
  if (cli::NodeTableRow(reply).size() != cli::NodeTableHeader().size()) std::abort();
  if (cli::NodeCsvRow(reply).size() != cli::NodeCsvHeader().size()) std::abort();
  const std::string json = cli::NodeJson(reply).Dump();
  if (!ValidUtf8(json)) std::abort();
  for (const std::string& cell : cli::NodeTableRow(reply)) {
    if (cell.find('\n') != std::string::npos) std::abort();
  }
  const std::vector<std::string> details = lumivane::artnet::NodeDetailsLines(reply, lumivane::TextTable());
  if (details.size() != kDetailsLines) std::abort();
  for (const std::string& line : details) {
    if (line.find('\n') != std::string::npos || !ValidUtf8(line)) std::abort();
  }
  return 0;
}
