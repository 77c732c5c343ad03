/*
 * Turns destination text into an address by trying the strict dotted form first and the resolver
 * second, so numeric text costs no lookup. Both routes meet in one check for the zero address.
 */
#include "platform/host_lookup.h"

#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstring>
#include <memory>

#include "platform/datagram_sender.h"
#include "platform/dotted_quad.h"

namespace platform {

namespace {

struct AddrinfoDeleter {
  void operator()(addrinfo* list) const { ::freeaddrinfo(list); }
};

std::uint32_t LookUp(const std::string& host) {
  addrinfo hints{};
  hints.ai_family = AF_INET;
  // Naming one socket type keeps the resolver from listing the same address once per type.
  hints.ai_socktype = SOCK_DGRAM;
  addrinfo* raw = nullptr;
  if (::getaddrinfo(host.c_str(), nullptr, &hints, &raw) != 0 || raw == nullptr) {
    throw SendError(kHostLookupCanceledMessage);
  }
  const std::unique_ptr<addrinfo, AddrinfoDeleter> list(raw);
  for (const addrinfo* entry = list.get(); entry != nullptr; entry = entry->ai_next) {
    if (entry->ai_family == AF_INET && entry->ai_addr != nullptr &&
        entry->ai_addrlen >= sizeof(sockaddr_in)) {
      sockaddr_in address{};
      std::memcpy(&address, entry->ai_addr, sizeof address);
      return ntohl(address.sin_addr.s_addr);
    }
  }
  throw SendError(kHostLookupCanceledMessage);
}

}  // namespace

std::uint32_t ResolveIpv4(const std::string& host) {
  if (host.empty()) throw SendError(kHostLookupCanceledMessage);
  const std::optional<std::uint32_t> dotted = ParseDottedQuad(host);
  const std::uint32_t address = dotted ? *dotted : LookUp(host);
  if (address == 0) throw SendError(kNullRemoteAddressMessage);
  return address;
}

}  // namespace platform
