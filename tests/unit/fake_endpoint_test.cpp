// The fake endpoint itself: a test that leaves packets unchecked fails.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "platform/clock.h"
#include "tests/support/fake_endpoint.h"

namespace {

using lumivane::testing::FakeEndpoint;

// The endpoint lives in an inner block because its destructor raises the failure, which must
// happen while the macro is still catching failures. The macro passes only if there is exactly one
// non-fatal failure containing this text.
TEST(FakeEndpoint, PacketsLeftUncheckedFailTheTest) {
  platform::VirtualClock clock;
  const std::array<std::uint8_t, 3> bytes{1, 2, 3};
  EXPECT_NONFATAL_FAILURE(
      {
        FakeEndpoint endpoint(clock);
        endpoint.SendTo("10.0.0.1", 6454, bytes);
      },
      "1 datagrams were sent and never checked");
}

// Three ways to account for a packet. The endpoints are destroyed when the test ends, and one with
// a packet left over would fail it there.
TEST(FakeEndpoint, TakenCheckedOrDiscardedPacketsPass) {
  platform::VirtualClock clock;
  const std::array<std::uint8_t, 3> bytes{1, 2, 3};
  FakeEndpoint taken(clock);
  taken.SendTo("10.0.0.1", 6454, bytes);
  EXPECT_EQ(taken.Take().size(), 1u);
  FakeEndpoint checked(clock);
  checked.SendTo("10.0.0.1", 6454, bytes);
  EXPECT_TRUE(checked.SentExactly({{"10.0.0.1", {1, 2, 3}}}));
  FakeEndpoint discarded(clock);
  discarded.SendTo("10.0.0.1", 6454, bytes);
  discarded.Discard();
}

}  // namespace
