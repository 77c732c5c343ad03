/*
 * Walks the system's linked list of interface addresses once, keeps the IPv4 entries and turns
 * each into text. Loopback entries are gathered apart and appended at the end, which keeps the
 * system's order within both groups.
 */
#include "platform/host_interfaces.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <array>
#include <cstring>
#include <memory>

namespace platform {

namespace {

struct IfaddrsDeleter {
  void operator()(ifaddrs* list) const { ::freeifaddrs(list); }
};

std::string Ipv4Text(const sockaddr* address) {
  if (address == nullptr || address->sa_family != AF_INET) return "0.0.0.0";
  sockaddr_in ipv4{};
  // Copied into a sockaddr_in of its own, so that the address is not read through a pointer of
  // another type.
  std::memcpy(&ipv4, address, sizeof ipv4);
  std::array<char, INET_ADDRSTRLEN> text{};
  if (::inet_ntop(AF_INET, &ipv4.sin_addr, text.data(), text.size()) == nullptr) return "0.0.0.0";
  return std::string(text.data());
}

}  // namespace

std::optional<std::vector<InterfaceAddress>> SystemInterfaceLister::List() {
  ifaddrs* raw = nullptr;
  if (::getifaddrs(&raw) != 0) return std::nullopt;
  const std::unique_ptr<ifaddrs, IfaddrsDeleter> list(raw);
  std::vector<InterfaceAddress> others;
  std::vector<InterfaceAddress> loopback;
  for (const ifaddrs* entry = list.get(); entry != nullptr; entry = entry->ifa_next) {
    if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET) continue;
    constexpr unsigned kRunning = IFF_UP | IFF_RUNNING;
    InterfaceAddress item{Ipv4Text(entry->ifa_addr), Ipv4Text(entry->ifa_netmask),
                          (entry->ifa_flags & kRunning) == kRunning};
    ((entry->ifa_flags & IFF_LOOPBACK) != 0 ? loopback : others).push_back(std::move(item));
  }
  others.insert(others.end(), loopback.begin(), loopback.end());
  return others;
}

}  // namespace platform
