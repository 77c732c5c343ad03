// The interfaces offered under "连接IP:" and the broadcast destination beside each.
#include <gtest/gtest.h>

#include "app/host_interfaces.h"
#include "tests/support/test_program.h"

namespace {

using lumivane::testing::TestProgram;
using lumivane::testing::TestProgramOptions;

TEST(BroadcastAddress, IsTheAddressWithEveryHostBitSet) {
  struct Case {
    const char* address;
    const char* mask;
    const char* broadcast;
  };
  const Case cases[] = {
      {"192.168.1.10", "255.255.255.0", "192.168.1.255"}, {"2.0.0.10", "255.0.0.0", "2.255.255.255"},
      {"10.1.2.3", "255.255.255.255", "10.1.2.3"},        {"10.1.2.3", "0.0.0.0", "255.255.255.255"},
      {"172.16.5.4", "255.255.240.0", "172.16.15.255"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(lumivane::BroadcastAddress(c.address, c.mask), c.broadcast) << c.address << "/" << c.mask;
  }
  // Text that is no address gives no value, not some default destination.
  EXPECT_EQ(lumivane::BroadcastAddress("not.an.address", "255.0.0.0"), std::nullopt);
}

// An empty optional means that the host gave no list at all, which is not the same as an empty
// list.
TestProgram WithInterfaces(std::optional<std::vector<platform::InterfaceAddress>> list) {
  TestProgramOptions options;
  options.interfaces = std::move(list);
  return TestProgram(options);
}

TEST(HostInterfaces, EachAddressIsLoggedListedAndGetsItsBroadcastDestination) {
  TestProgramOptions options;
  options.interfaces = std::vector<platform::InterfaceAddress>{{"192.168.1.10", "255.255.255.0"},
                                                               {"0.0.0.0", "0.0.0.0"},
                                                               {"10.0.0.5", "255.0.0.0"},
                                                               {"10.0.0.6", "255.255.0.0"},
                                                               {"127.0.0.1", "255.0.0.0"}};
  TestProgram program(options);
  const std::vector<std::string> expected_log{
      "Message",
      "network card:1",
      "IP Addr:192.168.1.10",
      "MASK Addr:255.255.255.0",
      "network card:2",
      "IP Addr:10.0.0.5",
      "MASK Addr:255.0.0.0",
      "network card:3",
      "IP Addr:10.0.0.6",
      "MASK Addr:255.255.0.0",
      "network card:4",
      "IP Addr:127.0.0.1",
      "MASK Addr:255.0.0.0",
  };
  EXPECT_EQ(program.Log(), expected_log);
  const std::vector<std::string> offered{
      "Host Address:192.168.1.10 NetMask:255.255.255.0", "Host Address:10.0.0.5 NetMask:255.0.0.0",
      "Host Address:10.0.0.6 NetMask:255.255.0.0", "Host Address:127.0.0.1 NetMask:255.0.0.0"};
  EXPECT_EQ(program.Form1().ComboBox_IP->Items(), offered);
  const std::vector<std::string> destinations{"192.168.1.255", "10.255.255.255", "10.0.255.255",
                                              "127.255.255.255"};
  EXPECT_EQ(program.Form1().ComboBoxSend->Items(), destinations);
  // The first interface's destination is chosen from the start, although the combo that holds it
  // is not visible.
  EXPECT_EQ(program.Form1().ComboBoxSend->Text(), "192.168.1.255");
  EXPECT_FALSE(program.Form1().ComboBoxSend->Visible());
}

TEST(HostInterfaces, AnInterfaceThatIsDownOrHasNoCarrierAddsNothing) {
  TestProgram program =
      WithInterfaces(std::vector<platform::InterfaceAddress>{{"192.168.1.10", "255.255.255.0", false},
                                                             {"10.0.0.5", "255.0.0.0", true},
                                                             {"10.0.0.6", "255.255.0.0", false}});
  const std::vector<std::string> expected_log{"Message", "network card:1", "IP Addr:10.0.0.5",
                                              "MASK Addr:255.0.0.0"};
  EXPECT_EQ(program.Log(), expected_log);
  EXPECT_EQ(program.Form1().ComboBox_IP->Items(),
            std::vector<std::string>{"Host Address:10.0.0.5 NetMask:255.0.0.0"});
  EXPECT_EQ(program.Form1().ComboBoxSend->Text(), "10.255.255.255");
}

TEST(HostInterfaces, NoListLeavesBothCombosEmptyWithoutALogLine) {
  TestProgram program = WithInterfaces(std::nullopt);
  // "Message" is in the log without any interface, so it alone shows that nothing was added.
  EXPECT_EQ(program.Log(), std::vector<std::string>{"Message"});
  EXPECT_TRUE(program.Form1().ComboBox_IP->Items().empty());
  EXPECT_EQ(program.Form1().ComboBoxSend->Text(), "");
  EXPECT_EQ(program.Form1().ComboBox_IP->ItemIndex(), -1);
}

}  // namespace
