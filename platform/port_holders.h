// Who else holds a UDP port on this computer, as far as the system tells: the sockets that
// /proc/net/udp lists on the port, and the processes whose descriptors lead to them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct UdpSocketEntry {
  std::uint32_t local_address = 0;  // host order; 0 when bound to every address
  std::uint16_t local_port = 0;
  std::uint64_t inode = 0;
};

// The sockets in the text of /proc/net/udp (addresses as this computer's kernel writes them); lines
// that do not read as a socket, the heading among them, are skipped.
std::vector<UdpSocketEntry> ParseProcNetUdp(std::string_view text);

// The socket a descriptor's link names ("socket:[12345]"); nothing for a link to anything else.
std::optional<std::uint64_t> SocketInodeOfLink(std::string_view link);

struct PortHolder {
  std::uint32_t local_address = 0;  // host order; 0 when bound to every address
  std::optional<int> pid;           // none when no process this one may look into holds the socket
  std::string name;                 // the process's command name; empty without a pid
};

// Every socket on port except those of process own_pid, once per process that holds it (a socket no
// visible process holds, once without one). proc_root is /proc but for tests.
std::vector<PortHolder> FindPortHolders(std::uint16_t port, int own_pid,
                                        const std::filesystem::path& proc_root = "/proc");

}  // namespace platform
