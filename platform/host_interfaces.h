// The computer's IPv4 addresses with their masks, which decide where broadcast packets go.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

struct InterfaceAddress {
  std::string address;  // dotted decimal
  std::string mask;     // dotted decimal
  // The interface is up and has its link (IFF_UP and IFF_RUNNING): packets sent there can leave.
  bool running = true;
  bool operator==(const InterfaceAddress&) const = default;
};

class InterfaceLister {
 public:
  virtual ~InterfaceLister() = default;
  // Every IPv4 address of every interface in the system's order, loopback addresses after all others;
  // std::nullopt when the list cannot be had.
  virtual std::optional<std::vector<InterfaceAddress>> List() = 0;
};

// getifaddrs. Interfaces that are down or without carrier are listed too, with running false: what to
// show is the caller's choice.
class SystemInterfaceLister final : public InterfaceLister {
 public:
  std::optional<std::vector<InterfaceAddress>> List() override;
};

// Test double: answers with the list (or the failure) it was given, as given.
class FixedInterfaceLister final : public InterfaceLister {
 public:
  explicit FixedInterfaceLister(std::optional<std::vector<InterfaceAddress>> answer)
      : answer_(std::move(answer)) {}
  std::optional<std::vector<InterfaceAddress>> List() override { return answer_; }

 private:
  std::optional<std::vector<InterfaceAddress>> answer_;
};

}  // namespace platform
