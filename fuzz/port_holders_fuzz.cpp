// Any bytes as the kernel's list of UDP sockets (/proc/net/udp) and as a descriptor's link text: the
// reader keeps only lines that read as a socket, and a link names a socket only in the one form.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/port_holders.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::size_t lines = 1;
  for (const char c : text) lines += c == '\n' ? 1 : 0;
  if (platform::ParseProcNetUdp(text).size() > lines) std::abort();
  if (const auto inode = platform::SocketInodeOfLink(text)) {
    if (!text.starts_with("socket:[") || !text.ends_with("]")) std::abort();
  }
  return 0;
}
