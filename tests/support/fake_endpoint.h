// The expectation-style fake UDP endpoint: a test says which bytes must go to which host, the fake
// records every send with the virtual time it left at, and a mismatch prints offset, expected, actual.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <system_error>
#include <vector>

#include <gtest/gtest.h>

#include "platform/clock.h"
#include "platform/datagram_sender.h"

namespace lumivane::testing {

// Compares two packets byte by byte; on failure lists every differing offset (at most 32) and the sizes.
::testing::AssertionResult BytesMatch(std::span<const std::uint8_t> expected,
                                      std::span<const std::uint8_t> actual);

class FakeEndpoint : public platform::DatagramSender {
 public:
  struct Sent {
    std::string host;
    std::uint16_t port = 0;
    std::vector<std::uint8_t> bytes;
    std::chrono::nanoseconds at{};
  };

  explicit FakeEndpoint(const platform::Clock& clock) : clock_(clock) {}
  // Fails the test when datagrams were sent that the test never took, checked or discarded: a packet
  // nobody looked at is a packet whose bytes nobody knows are right.
  ~FakeEndpoint() override;
  FakeEndpoint(const FakeEndpoint&) = delete;
  FakeEndpoint& operator=(const FakeEndpoint&) = delete;

  // Records the datagram; a host of "0.0.0.0" or one that is not dotted decimal fails as the real
  // endpoint does; FailSends makes every send throw the given message.
  void SendTo(const std::string& host, std::uint16_t port, std::span<const std::uint8_t> bytes) override;
  // As SendTo; while RefuseSends holds an error, the system refuses every datagram with it: none is
  // recorded, and the error is returned.
  std::error_code SendToReporting(const std::string& host, std::uint16_t port,
                                  std::span<const std::uint8_t> bytes) override;

  void FailSends(std::optional<std::string> message) { fail_with_ = std::move(message); }
  void RefuseSends(std::error_code error) { refuse_with_ = error; }

  // Every datagram sent since the last Take, oldest first.
  std::vector<Sent> Take();
  // Forgets what was sent so far, for a test that says so: those packets are another test's business.
  void Discard() { sent_.clear(); }
  const std::vector<Sent>& Sent_() const { return sent_; }
  std::size_t Count() const { return sent_.size(); }

  // Checks that exactly these datagrams were sent since the last Take, in order, then forgets them.
  struct Expected {
    std::string host;
    std::vector<std::uint8_t> bytes;
  };
  ::testing::AssertionResult SentExactly(std::initializer_list<Expected> expected);

 private:
  const platform::Clock& clock_;
  std::vector<Sent> sent_;
  std::optional<std::string> fail_with_;
  std::error_code refuse_with_;
};

}  // namespace lumivane::testing
