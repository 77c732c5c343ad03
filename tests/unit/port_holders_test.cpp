// Naming the other holders of the Art-Net port: the socket list as the kernel writes it, the links of
// the processes' descriptors, and the line the program says at start, read from a made-up /proc.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/port_sharing.h"
#include "platform/port_holders.h"
#include "tests/support/test_program.h"

namespace {

using lumivane::testing::TempDir;
using platform::PortHolder;

// /proc/net/udp as a little-endian computer writes it: 0.0.0.0:6454, 127.0.0.1:6454, 0.0.0.0:53.
constexpr const char* kNetUdp =
    "   sl  local_address rem_address   st tx_queue rx_queue tr tm->when retrnsmt   uid  timeout inode ref "
    "pointer drops\n"
    "  101: 00000000:1936 00000000:0000 07 00000000:00000000 00:00000000 00000000     0        0 5001 2 "
    "0000000000000000 0\n"
    "  102: 0100007F:1936 00000000:0000 07 00000000:00000000 00:00000000 00000000  1000        0 5002 2 "
    "0000000000000000 0\n"
    "  103: 00000000:0035 00000000:0000 07 00000000:00000000 00:00000000 00000000     0        0 5003 2 "
    "0000000000000000 0\n"
    "  garbage line\n";

bool LittleEndian() { return htonl(1) != 1; }

TEST(PortHolders, TheKernelsSocketListAndDescriptorLinksRead) {
  if (!LittleEndian()) GTEST_SKIP() << "the list above is as a little-endian kernel writes it";
  const std::vector<platform::UdpSocketEntry> sockets = platform::ParseProcNetUdp(kNetUdp);
  // The heading and the garbage line give no entry and do not stop the parse, so three sockets
  // remain of five lines.
  ASSERT_EQ(sockets.size(), 3u);
  EXPECT_EQ(sockets[0].local_address, 0u);
  EXPECT_EQ(sockets[0].local_port, 6454);
  EXPECT_EQ(sockets[0].inode, 5001u);
  // The address is turned into host order, 0100007F to 0x7F000001, but the port is read as plain
  // hex: 1936 is 6454 and 0035 is 53.
  EXPECT_EQ(sockets[1].local_address, 0x7F000001u);
  EXPECT_EQ(sockets[2].local_port, 53);

  EXPECT_EQ(platform::SocketInodeOfLink("socket:[5001]"), 5001u);
  // Near misses must give nothing at all, not 0 for the empty brackets or 12 for "12x": a wrong
  // inode could tie a socket to the wrong process.
  for (const char* other : {"pipe:[5001]", "/dev/null", "socket:[]", "socket:[12x]", "socket:[5001"})
    EXPECT_EQ(platform::SocketInodeOfLink(other), std::nullopt) << other;
}

// A made-up /proc: the socket list above, and processes with their names and descriptors.
class FakeProc {
 public:
  FakeProc() {
    std::filesystem::create_directories(dir_.Path() / "net");
    dir_.Write("net/udp", kNetUdp);
  }
  // Lays out one process as the search expects it: a comm file whose name ends in a newline, which
  // must not show up in PortHolder::name, and an fd directory of links. A target such as
  // "socket:[5001]" is no existing path, so the links dangle and can only be read as text, not
  // followed.
  void Process(int pid, const std::string& name, const std::vector<std::string>& links) {
    const std::filesystem::path p = dir_.Path() / std::to_string(pid);
    std::filesystem::create_directories(p / "fd");
    std::ofstream(p / "comm") << name << "\n";
    // Descriptors count from 3, as 0 to 2 are by custom the standard streams.
    for (std::size_t i = 0; i < links.size(); ++i)
      std::filesystem::create_symlink(links[i], p / "fd" / std::to_string(i + 3));
  }
  const std::filesystem::path& Root() const { return dir_.Path(); }

 private:
  TempDir dir_;
};

TEST(PortHolders, OtherProcessesOnThePortAreNamedAndThisProgramsOwnSocketLeftOut) {
  if (!LittleEndian()) GTEST_SKIP() << "the list is as a little-endian kernel writes it";
  FakeProc proc;
  proc.Process(10, "lumivane", {"socket:[5001]", "pipe:[77]"});  // this program
  proc.Process(20, "python3", {"/dev/null", "socket:[5002]"});
  proc.Process(30, "resolver", {"socket:[5003]"});  // port 53: not ours to care about
  // Of the three sockets, 5001 is on the port but belongs to process 10, the one asking, and 5003
  // is on port 53, which leaves 5002 alone.
  const std::vector<PortHolder> holders = platform::FindPortHolders(6454, 10, proc.Root());
  ASSERT_EQ(holders.size(), 1u);
  EXPECT_EQ(holders[0].local_address, 0x7F000001u);
  EXPECT_EQ(holders[0].pid, 20);
  EXPECT_EQ(holders[0].name, "python3");

  // Seen from another process, the first socket is the other one; with nobody holding the second
  // visibly, it stays unnamed.
  FakeProc hidden;
  hidden.Process(10, "lumivane", {"socket:[5001]"});
  const std::vector<PortHolder> seen = platform::FindPortHolders(6454, 99, hidden.Root());
  // Process 99 owns neither socket, so both on port 6454 are reported, in the order of the socket
  // list. No descriptor links to 5002, yet it is kept, with no pid: dropping it would hide that
  // the port is shared.
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].pid, 10);
  EXPECT_EQ(seen[1].pid, std::nullopt);
}

TEST(PortHolders, TheStartLineSaysWhoHoldsThePortAndWhichTrafficEachSideGets) {
  // bound tells whether this program got the port as well. If it is false, the line says that
  // nothing is received, whoever the holder is.
  struct Case {
    const char* what;
    std::vector<PortHolder> holders;
    bool bound;
    const char* line;
  };
  const std::vector<Case> cases{
      {"another program on every address, sharing",
       {{0, 4242, "python3"}},
       true,
       "Port 6454 is also held by python3 (process 4242): this program now receives the replies sent to this "
       "computer, and that program no longer does; broadcasts reach both"},
      {"two processes on one socket, and one the system does not name",
       {{0, 7, "lumivane"}, {0, 8, "lumivane"}, {0, std::nullopt, ""}},
       true,
       "Port 6454 is also held by lumivane (process 7), lumivane (process 8) and another program: this "
       "program "
       "now receives the replies sent to this computer, and that program no longer does; broadcasts reach "
       "both"},
      {"bound to one address of this computer",
       {{0xC0000201u, 55, "nodesim"}},
       true,
       "Port 6454 is also held on 192.0.2.1 by nodesim (process 55): replies sent to 192.0.2.1 reach that "
       "program, not this one; broadcasts reach only this one"},
      {"not shared",
       {{0, 9, "tool"}},
       false,
       "Port 6454 is held by tool (process 9), which does not share it: this program receives nothing and "
       "sends "
       "from another port"},
      {"the system names nobody",
       {},
       true,
       "Port 6454 is also held by another program: this program now receives the replies sent to this "
       "computer, and that program no longer does; broadcasts reach both"},
      {"a name that would break the line",
       {{0, 5, "evil\nline"}},
       true,
       "Port 6454 is also held by evil\xEF\xBF\xBDline (process 5): this program now receives the replies "
       "sent to this "
       "computer, and that program no longer does; broadcasts reach both"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(lumivane::PortHeldLogLine(c.holders, c.bound, lumivane::TextTable()), c.line) << c.what;
}

}  // namespace
