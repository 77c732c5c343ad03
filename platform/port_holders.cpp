/*
 * Finds which processes hold a UDP port by joining two views under proc_root. The socket table
 * gives the inode and local address of each socket on the port, and the descriptor links of each
 * process tell who has that inode open. What cannot be read or parsed is passed over, so the
 * answer may be partial.
 */
#include "platform/port_holders.h"

#include <arpa/inet.h>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <system_error>

namespace platform {

namespace {

// Succeeds only when the whole text is one number that fits T; trailing characters or an overflow
// count as failure.
template <typename T>
bool ParseNumber(std::string_view text, int base, T& out) {
  if (text.empty()) return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out, base);
  return error == std::errc() && end == text.data() + text.size();
}

// Runs of blanks count as one separator, since the table pads its columns. The views point into
// line and live no longer than its text.
std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t at = 0;
  while (at < line.size()) {
    const std::size_t start = line.find_first_not_of(" \t", at);
    if (start == std::string_view::npos) break;
    const std::size_t end = std::min(line.find_first_of(" \t", start), line.size());
    fields.push_back(line.substr(start, end - start));
    at = end;
  }
  return fields;
}

// Reads to the end of the stream, because files under /proc report no useful size. A file that
// cannot be opened gives an empty string.
std::string ReadWhole(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Fields of a line: "sl:", local "ADDR:PORT", remote, state, queues, timer, retransmits, uid,
// timeout, inode, ...
constexpr std::size_t kLocalField = 1;
constexpr std::size_t kInodeField = 9;

}  // namespace

std::vector<UdpSocketEntry> ParseProcNetUdp(std::string_view text) {
  std::vector<UdpSocketEntry> sockets;
  while (!text.empty()) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    const std::vector<std::string_view> fields = Fields(text.substr(0, end));
    // The clamp lets a last line without a newline end the loop.
    text.remove_prefix(std::min(end + 1, text.size()));
    if (fields.size() <= kInodeField) continue;
    const std::string_view local = fields[kLocalField];
    const std::size_t colon = local.find(':');
    // An IPv4 address is written as eight hex digits. The heading line has no colon in this field
    // and drops out here.
    if (colon != 8) continue;
    std::uint32_t written = 0;
    std::uint16_t port = 0;
    std::uint64_t inode = 0;
    if (!ParseNumber(local.substr(0, colon), 16, written) ||
        !ParseNumber(local.substr(colon + 1), 16, port) || !ParseNumber(fields[kInodeField], 10, inode)) {
      continue;
    }
    // The kernel writes the address as the number its bytes in network order make on this computer.
    sockets.push_back({ntohl(written), port, inode});
  }
  return sockets;
}

std::optional<std::uint64_t> SocketInodeOfLink(std::string_view link) {
  constexpr std::string_view kPrefix = "socket:[";
  if (!link.starts_with(kPrefix) || !link.ends_with(']')) return std::nullopt;
  std::uint64_t inode = 0;
  // The prefix ends in '[', so it cannot overlap the closing bracket and the length cannot wrap.
  // "socket:[4711]" gives 4711, and empty brackets fail in ParseNumber.
  if (!ParseNumber(link.substr(kPrefix.size(), link.size() - kPrefix.size() - 1), 10, inode))
    return std::nullopt;
  return inode;
}

std::vector<PortHolder> FindPortHolders(std::uint16_t port, int own_pid,
                                        const std::filesystem::path& proc_root) {
  std::map<std::uint64_t, std::uint32_t> on_port;  // inode -> local address
  for (const UdpSocketEntry& s : ParseProcNetUdp(ReadWhole(proc_root / "net" / "udp"))) {
    if (s.local_port == port) on_port.emplace(s.inode, s.local_address);
  }
  // Spares the walk over every process when nobody has the port.
  if (on_port.empty()) return {};

  std::map<std::uint64_t, std::set<int>> holders;  // inode -> the processes that hold it
  std::error_code ec;
  for (const auto& process : std::filesystem::directory_iterator(proc_root, ec)) {
    int pid = 0;
    if (!ParseNumber(process.path().filename().string(), 10, pid)) continue;
    std::error_code fd_ec;
    // Another user's descriptors cannot be read without privilege: that process stays unnamed.
    for (const auto& fd : std::filesystem::directory_iterator(process.path() / "fd", fd_ec)) {
      std::error_code link_ec;
      const std::filesystem::path target = std::filesystem::read_symlink(fd.path(), link_ec);
      // A descriptor may be closed between the listing and this read.
      if (link_ec) continue;
      const auto inode = SocketInodeOfLink(target.string());
      // A set, because one process can hold the same socket through several descriptors.
      if (inode && on_port.contains(*inode)) holders[*inode].insert(pid);
    }
  }

  std::vector<PortHolder> found;
  for (const auto& [inode, address] : on_port) {
    // Creates an empty set for a socket whose holder was not found; it is still reported below,
    // without a pid.
    const std::set<int>& pids = holders[inode];
    if (pids.contains(own_pid)) continue;  // this program's own socket
    if (pids.empty()) found.push_back({address, std::nullopt, {}});
    for (const int pid : pids) {
      // If the process has ended meanwhile, the name is empty and the pid is still reported.
      std::string name = ReadWhole(proc_root / std::to_string(pid) / "comm");
      while (!name.empty() && (name.back() == '\n' || name.back() == '\r')) name.pop_back();
      found.push_back({address, pid, std::move(name)});
    }
  }
  return found;
}

}  // namespace platform
