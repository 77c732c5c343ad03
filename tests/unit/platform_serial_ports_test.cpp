// Which device names count as serial ports, and the order they are offered in.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "platform/serial_ports.h"

namespace platform {
namespace {

TEST(IsSerialPortName, AcceptsTheThreeKindsWithANumber) {
  for (const std::string_view name : {"ttyS0", "ttyS31", "ttyUSB0", "ttyUSB12", "ttyACM3"}) {
    EXPECT_TRUE(IsSerialPortName(name)) << name;
  }
  for (const std::string_view name : {"ttyS", "ttyUSB", "tty0", "tty", "ttyAMA0", "ttyS0a", "ttyS-1", "pts",
                                      "xttyS0", "ttyUSB0 ", "", "ttyacm0"}) {
    EXPECT_FALSE(IsSerialPortName(name)) << name;
  }
}

TEST(NaturalLess, NumbersCompareByValue) {
  std::vector<std::string> names = {"ttyUSB0", "ttyS10", "ttyS2", "ttyACM1", "ttyS0", "ttyACM0", "ttyS1"};
  std::sort(names.begin(), names.end(), NaturalLess);
  const std::vector<std::string> expected = {"ttyACM0", "ttyACM1", "ttyS0",  "ttyS1",
                                             "ttyS2",   "ttyS10",  "ttyUSB0"};
  EXPECT_EQ(names, expected);
}

TEST(NaturalLess, IsAStrictOrder) {
  EXPECT_FALSE(NaturalLess("ttyS2", "ttyS2"));
  EXPECT_FALSE(NaturalLess("ttyS02", "ttyS2"));
  EXPECT_FALSE(NaturalLess("ttyS2", "ttyS02"));
  EXPECT_TRUE(NaturalLess("ttyS", "ttyS0"));
  EXPECT_FALSE(NaturalLess("ttyS0", "ttyS"));
  EXPECT_TRUE(NaturalLess("ttyS9", "ttyS10"));
  EXPECT_FALSE(NaturalLess("ttyS10", "ttyS9"));
  EXPECT_TRUE(NaturalLess("ttyS99999999999999999999", "ttyS100000000000000000000"));
}

}  // namespace
}  // namespace platform
