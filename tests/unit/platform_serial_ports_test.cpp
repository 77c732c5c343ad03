// Which device names count as serial ports, and the order they are offered in.
#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/serial_ports.h"
#include "platform/unique_fd.h"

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

// A tty class folder and a device folder as the kernel lays them out, built in a temporary folder.
class SerialPortTree : public ::testing::Test {
 protected:
  SerialPortTree() {
    std::random_device random;
    root = std::filesystem::temp_directory_path() / ("lumivane-tty-" + std::to_string(random()));
    std::filesystem::create_directories(root / "class");
    std::filesystem::create_directories(root / "dev");
    std::filesystem::create_directories(root / "devices/uart");
  }
  ~SerialPortTree() override {
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
  }
  // A tty entry; with_device links it to a device, uart_type (for ttyS) is its "type" attribute; with a
  // node under dev.
  void Tty(const std::string& name, bool with_device, const char* uart_type, bool with_node) {
    const auto entry = root / "class" / name;
    std::filesystem::create_directory(entry);
    if (with_device) std::filesystem::create_directory_symlink(root / "devices/uart", entry / "device");
    if (uart_type != nullptr) std::ofstream(entry / "type") << uart_type << "\n";
    if (with_node) std::ofstream(root / "dev" / name) << "";
  }

  std::filesystem::path root;
};

TEST_F(SerialPortTree, ListsTheSerialTtysTheKernelHasADeviceFor) {
  Tty("ttyS0", true, "4", true);      // a 16550A UART
  Tty("ttyS1", true, "0", true);      // a ttyS with no UART behind it
  Tty("ttyS2", true, nullptr, true);  // no type said: not taken for a UART
  Tty("ttyS10", true, "4", true);
  Tty("ttyUSB0", true, nullptr, true);
  Tty("ttyUSB1", true, nullptr, false);  // gone from /dev
  Tty("ttyACM0", false, nullptr, true);  // no device behind it
  Tty("ttyACM1", true, nullptr, true);
  Tty("tty0", true, nullptr, true);  // a console, not a serial port
  const std::string dev = (root / "dev").string();
  const std::vector<std::string> expected{dev + "/ttyACM1", dev + "/ttyS0", dev + "/ttyS10",
                                          dev + "/ttyUSB0"};
  EXPECT_EQ(ListSerialPorts(root / "class", root / "dev"), expected);
}

TEST_F(SerialPortTree, ListingOpensNoPort) {
  // Opening a serial port raises DTR and RTS, which resets many USB boards: the device folder must not
  // see a single open while the ports are listed.
  Tty("ttyS0", true, "4", true);
  Tty("ttyUSB0", true, nullptr, true);
  const UniqueFd watch(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
  ASSERT_TRUE(watch.IsValid());
  ASSERT_GE(::inotify_add_watch(watch.Get(), (root / "dev").c_str(), IN_OPEN), 0);
  EXPECT_EQ(ListSerialPorts(root / "class", root / "dev").size(), 2u);
  std::array<char, 4096> events{};
  EXPECT_LT(::read(watch.Get(), events.data(), events.size()), 0) << "a port was opened";
}

TEST(SerialPorts, AMissingTtyClassListsNone) {
  EXPECT_TRUE(ListSerialPorts("/nonexistent/class/tty", "/nonexistent/dev").empty());
}

}  // namespace
}  // namespace platform
