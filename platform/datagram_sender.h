// The one operation the system sends through: the real UDP endpoint and the tests' fake both offer it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <system_error>

namespace platform {

inline constexpr std::size_t kMaxDatagramBytes = 1500;

struct Datagram {
  std::array<std::uint8_t, kMaxDatagramBytes> bytes{};
  std::size_t size = 0;            // bytes kept (a longer datagram is cut to kMaxDatagramBytes)
  std::uint32_t from_address = 0;  // sender IPv4, host byte order
  std::uint16_t from_port = 0;
};

// The message is what the user sees in the error box.
class SendError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

inline constexpr const char* kNullRemoteAddressMessage = "Null Remote Address";
inline constexpr const char* kHostLookupCanceledMessage = "Host Lookup Canceled";

class DatagramSender {
 public:
  virtual ~DatagramSender() = default;
  // One datagram to host:port. host is dotted decimal in practice; other text goes to the resolver (IPv4).
  // Throws SendError(kNullRemoteAddressMessage) when host stands for 0.0.0.0 and
  // SendError(kHostLookupCanceledMessage) when it is empty or cannot be resolved. Whether the operating
  // system then accepted the datagram is not reported.
  virtual void SendTo(const std::string& host, std::uint16_t port, std::span<const std::uint8_t> bytes) = 0;
  // SendTo for a caller that asks whether the system took the datagram: the error it refused it with
  // (no route to the host, the interface's address gone), empty when taken. A sender that cannot tell
  // says taken.
  virtual std::error_code SendToReporting(const std::string& host, std::uint16_t port,
                                          std::span<const std::uint8_t> bytes) {
    SendTo(host, port, bytes);
    return {};
  }
};

}  // namespace platform
