// The system's interface list as the program reads it (it only reads: nothing is sent).
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/host_interfaces.h"

namespace platform {
namespace {

TEST(SystemInterfaceLister, ListsLoopbackAfterEveryOtherAddress) {
  SystemInterfaceLister lister;
  const auto list = lister.List();
  ASSERT_TRUE(list.has_value());
  const InterfaceAddress loopback{"127.0.0.1", "255.0.0.0"};
  const auto found = std::find(list->begin(), list->end(), loopback);
  ASSERT_NE(found, list->end());
  // Everything after the first loopback address is loopback too.
  for (auto it = found; it != list->end(); ++it) EXPECT_TRUE(it->address.starts_with("127.")) << it->address;
}

}  // namespace
}  // namespace platform
