// Turns a send's destination text into an IPv4 address, with the endpoint's two failure messages.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// Dotted decimal is taken as it stands and never reaches the resolver; any other non-empty text is
// resolved with getaddrinfo (IPv4 only, first answer). Returns the address in host byte order.
// Throws SendError(kHostLookupCanceledMessage) for empty text or a failed lookup and
// SendError(kNullRemoteAddressMessage) when the result is 0.0.0.0.
std::uint32_t ResolveIpv4(const std::string& host);

}  // namespace platform
