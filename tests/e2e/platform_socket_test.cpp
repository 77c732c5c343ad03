// The real UDP endpoint. It opens sockets, so these tests run only
// inside a private network namespace (LUMIVANE_IN_NETNS=1, loopback up) and are skipped anywhere else.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/host_interfaces.h"
#include "platform/udp_endpoint.h"
#include "platform/unique_fd.h"

namespace platform {
namespace {

using namespace std::chrono_literals;

// Art-Net's standard UDP port. Several tests bind it for real, which is why they need a network
// namespace where no other program holds it.
constexpr std::uint16_t kArtNetPort = 6454;
constexpr std::uint32_t kLoopback = 0x7F000001u;  // 127.0.0.1
constexpr auto kPatience = 5s;  // only bounds a wait that should end at once; never a timing check

// Only the exact value "1" counts; an unset variable or any other text makes the tests skip.
bool InPrivateNetworkNamespace() {
  const char* flag = std::getenv("LUMIVANE_IN_NETNS");
  return flag != nullptr && std::string_view(flag) == "1";
}

// A skip in SetUp keeps the test body from running, so no socket is opened outside the namespace.
// The suites below are aliases of this fixture.
class InNetworkNamespace : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!InPrivateNetworkNamespace())
      GTEST_SKIP() << "needs a private network namespace (LUMIVANE_IN_NETNS=1)";
  }
};

// Counts the endpoint's wake-ups, which come from its receive thread.
class Arrivals {
 public:
  // The callback keeps a pointer to this object and runs on the receive thread, so the object must
  // outlive the endpoint. The tests declare it before the endpoint, which makes it the later one
  // to be destroyed.
  std::function<void()> Callback() {
    return [this] {
      const std::lock_guard lock(mutex_);
      ++count_;
      changed_.notify_all();
    };
  }
  // The count is a running total and is never reset, so arrivals before the call are included and
  // a wake-up cannot be missed. False means that kPatience ran out.
  bool WaitFor(int count) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, kPatience, [&] { return count_ >= count; });
  }
  int Count() {
    const std::lock_guard lock(mutex_);
    return count_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  int count_ = 0;
};

// For conditions that no callback announces, such as the dropped count. The condition is tested
// before the time limit, so one that already holds returns without sleeping.
template <typename Condition>
bool PollUntil(Condition condition) {
  const auto give_up = std::chrono::steady_clock::now() + kPatience;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > give_up) return false;
    std::this_thread::sleep_for(1ms);
  }
  return true;
}

// The bytes count up from `first` and wrap after 0xFF: in Payload(530, 0x20) the byte at index 224
// is 0x00 again. Different sizes and first bytes tell the datagrams apart.
std::vector<std::uint8_t> Payload(std::size_t size, std::uint8_t first) {
  std::vector<std::uint8_t> bytes(size);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(first + i);
  return bytes;
}

using UdpEndpointInNamespace = InNetworkNamespace;

TEST_F(UdpEndpointInNamespace, QueuesEachDatagramWithItsSenderInArrivalOrder) {
  Arrivals arrivals;
  UdpEndpoint receiver(kArtNetPort, 16, arrivals.Callback());
  ASSERT_TRUE(receiver.IsBound());
  EXPECT_EQ(receiver.LocalPort(), kArtNetPort);
  // Port 0 lets the system pick a free port, which LocalPort then reports.
  UdpEndpoint sender(0, 4, nullptr);
  ASSERT_TRUE(sender.IsBound());
  ASSERT_NE(sender.LocalPort(), 0);

  sender.SendTo("127.0.0.1", kArtNetPort, Payload(18, 0x10));
  sender.SendTo("127.0.0.1", kArtNetPort, Payload(530, 0x20));
  ASSERT_TRUE(arrivals.WaitFor(2));

  Datagram got;
  ASSERT_TRUE(receiver.TakeDatagram(got));
  EXPECT_EQ(got.size, 18u);
  EXPECT_EQ(got.bytes[0], 0x10);
  // The last of 18 bytes counted up from 0x10: 0x10 + 17 = 0x21.
  EXPECT_EQ(got.bytes[17], 0x21);
  EXPECT_EQ(got.from_address, kLoopback);
  EXPECT_EQ(DottedQuad(got.from_address), "127.0.0.1");
  // The sender's port must arrive in host order to equal LocalPort.
  EXPECT_EQ(got.from_port, sender.LocalPort());
  ASSERT_TRUE(receiver.TakeDatagram(got));
  EXPECT_EQ(got.size, 530u);
  EXPECT_EQ(got.bytes[0], 0x20);
  EXPECT_FALSE(receiver.HasDatagram());
  EXPECT_FALSE(receiver.TakeDatagram(got));
  EXPECT_EQ(receiver.DroppedCount(), 0u);
}

TEST_F(UdpEndpointInNamespace, KeepsTheFirst1500BytesOfA2000ByteDatagram) {
  Arrivals arrivals;
  UdpEndpoint receiver(0, 4, arrivals.Callback());
  UdpEndpoint sender(0, 4, nullptr);
  std::vector<std::uint8_t> big(2000, 0x55);
  // Different marks on either side of the cut: index 1499 is the last byte kept, 1500 the first
  // one lost.
  big[1499] = 0xA5;
  big[1500] = 0x5A;
  sender.SendTo("127.0.0.1", receiver.LocalPort(), big);
  ASSERT_TRUE(arrivals.WaitFor(1));
  Datagram got;
  ASSERT_TRUE(receiver.TakeDatagram(got));
  EXPECT_EQ(got.size, 1500u);
  EXPECT_EQ(got.bytes[1499], 0xA5);
}

TEST_F(UdpEndpointInNamespace, ADatagramTheSystemRefusesIsReportedToTheCallerThatAsksOnly) {
  Arrivals arrivals;
  UdpEndpoint receiver(0, 4, arrivals.Callback());
  UdpEndpoint sender(0, 4, nullptr);
  const std::vector<std::uint8_t> bytes(24, 0x11);
  // With loopback alone there is no route to any other network: the system refuses at once.
  const std::error_code refused = sender.SendToReporting("198.51.100.7", kArtNetPort, bytes);
  // Comparing with std::errc tests the portable condition rather than a system error number.
  EXPECT_TRUE(refused == std::errc::network_unreachable) << refused.message();
  EXPECT_NO_THROW(sender.SendTo("198.51.100.7", kArtNetPort, bytes));
  // An error_code converts to false when there is no error, so this expects the send to succeed.
  EXPECT_FALSE(sender.SendToReporting("127.0.0.1", receiver.LocalPort(), bytes));
  EXPECT_TRUE(arrivals.WaitFor(1));
}

TEST_F(UdpEndpointInNamespace, FullQueueDropsTheNewestAndCountsThem) {
  Arrivals arrivals;
  UdpEndpoint receiver(0, 2, arrivals.Callback());
  UdpEndpoint sender(0, 4, nullptr);
  // Nothing is taken while these arrive, so the queue of 2 keeps datagrams 0 and 1, and 2, 3 and 4
  // are dropped: 5 - 2 = 3.
  for (std::uint8_t i = 0; i < 5; ++i) sender.SendTo("127.0.0.1", receiver.LocalPort(), Payload(1, i));
  // The third drop shows that all five have been received, so the arrival count below is not read
  // too early.
  ASSERT_TRUE(PollUntil([&] { return receiver.DroppedCount() == 3; })) << receiver.DroppedCount();
  EXPECT_EQ(arrivals.Count(), 2) << "only datagrams queued wake the user-interface thread";
  Datagram got;
  ASSERT_TRUE(receiver.TakeDatagram(got));
  EXPECT_EQ(got.bytes[0], 0);
  ASSERT_TRUE(receiver.TakeDatagram(got));
  EXPECT_EQ(got.bytes[0], 1);
  EXPECT_FALSE(receiver.TakeDatagram(got));
}

TEST_F(UdpEndpointInNamespace, TwoProgramsShareTheArtNetPortAndBothHearABroadcast) {
  Arrivals first_arrivals;
  Arrivals second_arrivals;
  UdpEndpoint first(kArtNetPort, 4, first_arrivals.Callback());
  UdpEndpoint second(kArtNetPort, 4, second_arrivals.Callback());
  ASSERT_TRUE(first.IsBound());
  ASSERT_TRUE(second.IsBound());
  UdpEndpoint sender(0, 4, nullptr);
  sender.SendTo("127.255.255.255", kArtNetPort, Payload(12, 0x41));
  ASSERT_TRUE(first_arrivals.WaitFor(1));
  ASSERT_TRUE(second_arrivals.WaitFor(1));
  Datagram got;
  ASSERT_TRUE(second.TakeDatagram(got));
  EXPECT_EQ(got.size, 12u);
  EXPECT_EQ(got.from_port, sender.LocalPort());
}

TEST_F(UdpEndpointInNamespace, PortHeldElsewhereIsNoErrorAndSendingStillWorks) {
  // A socket without address reuse holds the port exclusively.
  const UniqueFd holder(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0));
  ASSERT_TRUE(holder.IsValid());
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_ANY);
  // The system picks the port, and getsockname below reads back which one, so the test depends on
  // no fixed number being free.
  address.sin_port = 0;
  ASSERT_EQ(::bind(holder.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  socklen_t length = sizeof address;
  ASSERT_EQ(::getsockname(holder.Get(), reinterpret_cast<sockaddr*>(&address), &length), 0);
  const std::uint16_t held_port = ntohs(address.sin_port);

  UdpEndpoint blocked(held_port, 4, nullptr);
  EXPECT_FALSE(blocked.IsBound());
  // An endpoint that is not bound reports port 0.
  EXPECT_EQ(blocked.LocalPort(), 0);

  Arrivals arrivals;
  UdpEndpoint receiver(0, 4, arrivals.Callback());
  blocked.SendTo("127.0.0.1", receiver.LocalPort(), Payload(3, 7));
  ASSERT_TRUE(arrivals.WaitFor(1));
  Datagram got;
  ASSERT_TRUE(receiver.TakeDatagram(got));
  EXPECT_EQ(got.size, 3u);
  // The datagram leaves from some other port, since the held one could not be bound.
  EXPECT_NE(got.from_port, held_port);
}

// A socket bound to address:port with the given reuse options, as another program would hold it.
UniqueFd HoldPort(std::uint32_t address, std::uint16_t port, bool reuse_address, bool reuse_port) {
  UniqueFd holder(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0));
  const int on = 1;
  // Both options have to be set before bind, which is where the kernel looks at them to decide
  // whether the port can be shared.
  if (reuse_address) ::setsockopt(holder.Get(), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  if (reuse_port) ::setsockopt(holder.Get(), SOL_SOCKET, SO_REUSEPORT, &on, sizeof on);
  sockaddr_in local{};
  local.sin_family = AF_INET;
  // The address comes in host order, like kLoopback; INADDR_ANY is 0 and reads the same either
  // way.
  local.sin_addr.s_addr = htonl(address);
  local.sin_port = htons(port);
  // A failed bind gives back an empty descriptor, so callers assert IsValid before they rely on
  // the port being held.
  if (::bind(holder.Get(), reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0) return UniqueFd();
  return holder;
}

TEST_F(UdpEndpointInNamespace, SaysWhenAnotherSocketHeldThePortForOneOfItsAddresses) {
  struct Case {
    const char* what;
    std::uint32_t address;
    bool reuse_address;
    bool reuse_port;
    bool held;
    bool bound;
  };
  const std::vector<Case> cases{
      {"every address, address reuse", INADDR_ANY, true, false, true, true},
      {"every address, port reuse alone: no group is joined", INADDR_ANY, false, true, true, false},
      {"every address, both reuses", INADDR_ANY, true, true, true, true},
      {"this computer's loopback address", kLoopback, true, false, true, true},
      {"another loopback address, as a node simulator", kLoopback + 1, true, false, false, true},
  };
  {
    // The baseline with no other holder. Its own scope closes the endpoint, so it does not occupy
    // the port when the cases start.
    const UdpEndpoint alone(kArtNetPort, 4, nullptr);
    EXPECT_FALSE(alone.PortWasHeld());
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The holder binds before the endpoint is opened, and both are closed at the end of each pass,
    // which leaves the port free for the next case.
    const UniqueFd holder = HoldPort(c.address, kArtNetPort, c.reuse_address, c.reuse_port);
    ASSERT_TRUE(holder.IsValid());
    const UdpEndpoint endpoint(kArtNetPort, 4, nullptr);
    EXPECT_EQ(endpoint.PortWasHeld(), c.held);
    EXPECT_EQ(endpoint.IsBound(), c.bound);
  }
}

TEST_F(UdpEndpointInNamespace, BesideAPortReuseGroupEveryUnicastReplyReachesTheEndpointOrNone) {
  // Measured before: joined to another program's SO_REUSEPORT group, the kernel split unicast between
  // the two. Now the endpoint either holds the port beside it (address reuse on both) and gets all,
  // or is refused and gets none; never a share.
  const UniqueFd other = HoldPort(INADDR_ANY, kArtNetPort, true, true);
  ASSERT_TRUE(other.IsValid());
  Arrivals arrivals;
  // Nothing is taken from this queue during the test, so it must have room for all 20 datagrams; a
  // dropped one would not count as an arrival.
  UdpEndpoint endpoint(kArtNetPort, 64, arrivals.Callback());
  ASSERT_TRUE(endpoint.IsBound());
  // From twenty source ports, as twenty nodes: a port-reuse group spreads by the sender's address.
  for (int i = 0; i < 20; ++i) {
    UdpEndpoint node(0, 4, nullptr);
    node.SendTo("127.0.0.1", kArtNetPort, Payload(4, static_cast<std::uint8_t>(i)));
  }
  // If the kernel shared the datagrams out between the two sockets, fewer than 20 would arrive and
  // this wait would run out.
  ASSERT_TRUE(arrivals.WaitFor(20));
  EXPECT_EQ(arrivals.Count(), 20);
}

// Turns the outcome of a send into text, so that failure and success can be compared in the same
// way. Only SendError is caught; an exception of another type fails the test.
std::string SendFailure(UdpEndpoint& endpoint, const std::string& host) {
  try {
    endpoint.SendTo(host, kArtNetPort, Payload(18, 0));
  } catch (const SendError& error) {
    return error.what();
  }
  return "(no error)";
}

TEST_F(UdpEndpointInNamespace, UnusableDestinationsFailWithTheUsersMessage) {
  UdpEndpoint endpoint(0, 4, nullptr);
  EXPECT_EQ(SendFailure(endpoint, "0.0.0.0"), "Null Remote Address");
  // The .invalid domain is reserved and never resolves, so this lookup fails whatever name server
  // is in use.
  EXPECT_EQ(SendFailure(endpoint, "no.such.host.invalid"), "Host Lookup Canceled");
  EXPECT_EQ(SendFailure(endpoint, ""), "Host Lookup Canceled");
  // The counterpart to the failures above: a host name that can be resolved is accepted, not just
  // a dotted address.
  EXPECT_EQ(SendFailure(endpoint, "localhost"), "(no error)");
}

using SystemInterfaceListerInNamespace = InNetworkNamespace;

TEST_F(SystemInterfaceListerInNamespace, AnInterfaceThatIsDownIsListedAsNotRunning) {
  // A new veth link starts down, and giving it an address does not bring it up. This needs the
  // `ip` tool and the right to change interfaces; without them the command returns non-zero and
  // the test stops here.
  ASSERT_EQ(std::system("ip link add lv-down type veth peer name lv-down-peer && "
                        "ip addr add 198.51.100.7/24 dev lv-down"),
            0);
  SystemInterfaceLister lister;
  const auto list = lister.List();
  // The link is removed before the list is examined, because a failed ASSERT returns at once and
  // would leave it behind for later tests. Deleting one end of a veth pair removes its peer too.
  ASSERT_EQ(std::system("ip link del lv-down"), 0);
  ASSERT_TRUE(list.has_value());
  const auto down = std::find_if(list->begin(), list->end(), [](const InterfaceAddress& entry) {
    return entry.address == "198.51.100.7";
  });
  // Stops the test before the iterator is dereferenced when the address was not listed at all.
  ASSERT_NE(down, list->end());
  EXPECT_FALSE(down->running);
  // The whole entry is compared: address, netmask and the running flag, so loopback has to be up
  // in the namespace.
  const InterfaceAddress loopback{"127.0.0.1", "255.0.0.0", true};
  EXPECT_NE(std::find(list->begin(), list->end(), loopback), list->end());
}

}  // namespace
}  // namespace platform
