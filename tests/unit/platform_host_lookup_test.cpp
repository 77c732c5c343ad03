// Destination text of a send -> address, and the two failure messages. Only texts that never reach the
// resolver are used here, so nothing is asked of the network.
#include <gtest/gtest.h>

#include <string>

#include "platform/datagram_sender.h"
#include "platform/host_lookup.h"

namespace platform {
namespace {

std::string FailureOf(const std::string& host) {
  try {
    ResolveIpv4(host);
  } catch (const SendError& error) {
    return error.what();
  }
  return "(no error)";
}

TEST(ResolveIpv4, TakesDottedDecimalAsItStands) {
  EXPECT_EQ(ResolveIpv4("192.0.2.7"), 0xC0000207u);
  EXPECT_EQ(ResolveIpv4("2.255.255.255"), 0x02FFFFFFu);
  EXPECT_EQ(ResolveIpv4("255.255.255.255"), 0xFFFFFFFFu);
}

TEST(ResolveIpv4, NamesTheFailureTheUserSees) {
  EXPECT_EQ(FailureOf("0.0.0.0"), "Null Remote Address");
  EXPECT_EQ(FailureOf(""), "Host Lookup Canceled");
}

}  // namespace
}  // namespace platform
