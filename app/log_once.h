// Lines of the program's own whose cause would repeat with every packet (a full table, a reply that
// cannot be used, a fault while handling a datagram): each cause is logged once per discovery, that
// is from one press of "查找节点Node" or "发现设备Find" to the next.
#pragma once

#include <cstddef>
#include <set>
#include <string>
#include <string_view>

namespace lumivane {

class LogOnceState {
 public:
  // Causes remembered per discovery. A flood from ever new senders would otherwise grow the set without
  // bound; once it is full, further new causes wait for the next discovery.
  static constexpr std::size_t kMaxCauses = 4096;

  // True the first time cause is seen in this discovery (the caller logs it then).
  bool First(std::string_view cause);
  // A new discovery: every cause may be logged once more.
  void Restart() { seen_.clear(); }

 private:
  std::set<std::string, std::less<>> seen_;
};

}  // namespace lumivane
