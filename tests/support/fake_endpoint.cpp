/*
 * Stands in for a UDP endpoint in tests: datagrams are kept in a list with the clock's time
 * instead of going out on a network. A test sends through it, then empties the list by taking the
 * datagrams or by comparing them with what it expects. Whatever is still in the list at
 * destruction fails the test, so no datagram goes unnoticed. Failures and refusals can be set
 * beforehand, and such sends leave nothing in the list.
 */
#include "tests/support/fake_endpoint.h"

#include <cstdio>
#include <sstream>

#include "platform/udp_endpoint.h"

namespace lumivane::testing {

namespace {

// An offset past the end gives "(none)", so the shorter side of a comparison can still be printed.
std::string ByteText(std::span<const std::uint8_t> b, std::size_t i) {
  if (i >= b.size()) return "(none)   ";
  char text[16];
  std::snprintf(text, sizeof text, "0x%02X %3u", b[i], b[i]);
  return text;
}

}  // namespace

::testing::AssertionResult BytesMatch(std::span<const std::uint8_t> expected,
                                      std::span<const std::uint8_t> actual) {
  std::ostringstream diff;
  int mismatches = 0;
  // Runs to the longer length, so a missing or extra byte counts as a mismatch: 3 bytes against 5
  // with the same start gives 2.
  const std::size_t n = std::max(expected.size(), actual.size());
  for (std::size_t i = 0; i < n; ++i) {
    if (i < expected.size() && i < actual.size() && expected[i] == actual[i]) continue;
    // Counts every mismatch but lists only the first 32.
    if (mismatches++ < 32) {
      diff << "  offset " << i << ": expected " << ByteText(expected, i) << "  actual " << ByteText(actual, i)
           << "  <--\n";
    }
  }
  if (mismatches == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << mismatches << " bytes differ (expected " << expected.size()
                                       << " bytes, actual " << actual.size() << "):\n"
                                       << diff.str();
}

FakeEndpoint::~FakeEndpoint() {
  if (sent_.empty()) return;
  std::ostringstream list;
  for (const Sent& s : sent_) list << "\n  " << s.bytes.size() << " bytes to " << s.host << ":" << s.port;
  ADD_FAILURE() << sent_.size() << " datagrams were sent and never checked:" << list.str();
}

void FakeEndpoint::SendTo(const std::string& host, std::uint16_t port, std::span<const std::uint8_t> bytes) {
  // Drops a refusal's error code; exceptions still reach the caller.
  static_cast<void>(SendToReporting(host, port, bytes));
}

std::error_code FakeEndpoint::SendToReporting(const std::string& host, std::uint16_t port,
                                              std::span<const std::uint8_t> bytes) {
  // A set failure comes before the address checks, so it is thrown even for a bad host.
  if (fail_with_) throw platform::SendError(*fail_with_);
  const auto address = platform::ParseDottedQuad(host);
  if (!address) throw platform::SendError(platform::kHostLookupCanceledMessage);
  if (*address == 0) throw platform::SendError(platform::kNullRemoteAddressMessage);
  if (refuse_with_) return refuse_with_;
  // Copies the bytes, because the span only borrows the caller's buffer.
  sent_.push_back({host, port, std::vector<std::uint8_t>(bytes.begin(), bytes.end()), clock_.Now()});
  return {};
}

std::vector<FakeEndpoint::Sent> FakeEndpoint::Take() {
  std::vector<Sent> out;
  out.swap(sent_);
  return out;
}

::testing::AssertionResult FakeEndpoint::SentExactly(std::initializer_list<Expected> expected) {
  // Takes the datagrams before comparing, so a mismatch is not reported again by the destructor.
  const std::vector<Sent> sent = Take();
  if (sent.size() != expected.size()) {
    auto failure = ::testing::AssertionFailure()
                   << "expected " << expected.size() << " datagrams, " << sent.size() << " were sent:";
    for (const auto& s : sent) failure << "\n  " << s.bytes.size() << " bytes to " << s.host << ":" << s.port;
    return failure;
  }
  std::size_t i = 0;
  for (const auto& e : expected) {
    const Sent& s = sent[i];
    if (s.host != e.host || s.port != 6454) {
      return ::testing::AssertionFailure() << "datagram " << i << " went to " << s.host << ":" << s.port
                                           << ", expected " << e.host << ":6454";
    }
    if (auto match = BytesMatch(e.bytes, s.bytes); !match) {
      return ::testing::AssertionFailure() << "datagram " << i << " to " << s.host << ": " << match.message();
    }
    ++i;
  }
  return ::testing::AssertionSuccess();
}

}  // namespace lumivane::testing
