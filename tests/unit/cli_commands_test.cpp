// lumivane-cli's commands against a scripted node on the fake endpoint and the virtual clock: what goes
// on the wire, what is printed, and the exit status with its one failure line.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "cli/arguments.h"
#include "cli/commands.h"
#include "cli/network.h"
#include "cli/pid_values.h"
#include "platform/clock.h"
#include "tests/support/fake_endpoint.h"

namespace {

namespace cli = lumivane::cli;
using lumivane::testing::BytesMatch;
using lumivane::testing::FakeEndpoint;
using Bytes = std::vector<std::uint8_t>;

// Addresses are plain numbers with the first octet in the top byte. With the mask 0xFF000000 that
// Rig sets, this interface's network runs from 0x0A000000 to 0x0AFFFFFF, and that last address is
// the broadcast the polls are expected to go to.
constexpr std::uint32_t kInterface = 0x0A000001;  // 10.0.0.1/8
constexpr std::uint32_t kNode = 0x0A000007;       // 10.0.0.7

// An ArtPollReply as a node sends it, Art-Net 4's 239 bytes; fields set here, by offset, by hand.
Bytes PollReply(std::uint8_t status1 = 0xD0) {
  // Starting from zeros means a field not set below reads as 0 or as an empty string. Tests rely
  // on this: SwOut of port 2 stays 0, and ports 3 and 4 have no type.
  Bytes p(239, 0);
  const std::string id = "Art-Net";
  std::copy(id.begin(), id.end(), p.begin());
  p[8] = 0x00, p[9] = 0x21;                     // OpCode ArtPollReply
  p[10] = 10, p[11] = 0, p[12] = 0, p[13] = 7;  // IP 10.0.0.7
  p[14] = 0x36, p[15] = 0x19;                   // port 6454, low byte first
  p[16] = 0x01, p[17] = 0x02;                   // firmware 0x0102
  p[18] = 0x01, p[19] = 0x02;                   // Net 1, Sub-Net 2
  p[20] = 0x2C, p[21] = 0x55;                   // OEM
  // The top two bits carry the indicator state: 0xD0 has 11 (normal), while the 0x40 and 0x42 some
  // tests pass have 01 (locate). Bit 1 marks RDM support, so 0x42 sets it and 0xD0 does not.
  p[23] = status1;
  p[24] = 0x56, p[25] = 0x4C;  // ESTA 0x4C56, low byte first
  const std::string short_name = "Stage L", long_name = "Stage left rack", report = "#0001 [0042] ok";
  // Each text is shorter than its fixed field, so the zeros already there terminate it and the
  // next field keeps its offset.
  std::copy(short_name.begin(), short_name.end(), p.begin() + 26);
  std::copy(long_name.begin(), long_name.end(), p.begin() + 44);
  std::copy(report.begin(), report.end(), p.begin() + 108);
  p[173] = 2;                    // two ports
  p[174] = 0x80, p[175] = 0x40;  // port 1 outputs DMX512, port 2 takes input
  // The per-port fields are arrays of four starting at 174, 178, 182, 186 and 190, so "+ 1"
  // addresses port 2.
  p[178 + 1] = 0x80;             // port 2: data received
  p[182] = 0x80;                 // port 1: data transmitted
  p[186 + 1] = 0x05;             // SwIn of port 2
  // A port's universe is Net x 256 + Sub-Net x 16 + its switch nibble. Port 1 is 256 + 32 + 3 =
  // 291, and port 2, from its SwIn above, is 256 + 32 + 5 = 293.
  p[190] = 0x03;                 // SwOut of port 1
  p[201] = 0x00, p[202] = 0x1A, p[203] = 0x2B, p[204] = 0x3C, p[205] = 0x4D, p[206] = 0x5E;
  p[211] = 1;     // bind index
  p[212] = 0x0E;  // DHCP, DHCP capable, 15-bit Port-Addresses
  return p;
}

// An ArtTodData from a standard node: no trailer.
Bytes TodData(std::uint16_t port_address, std::uint16_t total, std::uint8_t block,
              const std::vector<std::uint64_t>& uids) {
  // The header is 28 bytes and the UIDs follow it. `total` is the size of the device table over
  // all blocks, while the last header byte counts the UIDs of this block alone; a total larger
  // than what the blocks deliver is how a test scripts an incomplete table.
  Bytes p = {'A',
             'r',
             't',
             '-',
             'N',
             'e',
             't',
             0,
             0x00,
             0x81,
             0,
             14,
             0x01,
             1,
             0,
             0,
             0,
             0,
             0,
             0,
             1,
             static_cast<std::uint8_t>(port_address >> 8),
             0x00,
             static_cast<std::uint8_t>(port_address),
             static_cast<std::uint8_t>(total >> 8),
             static_cast<std::uint8_t>(total),
             block,
             static_cast<std::uint8_t>(uids.size())};
  for (const std::uint64_t uid : uids) {
    // A UID is 48 bits, sent high byte first: 0x7A7000000001 becomes 7A 70 00 00 00 01, which the
    // commands print as 7a70:00000001.
    for (int k = 5; k >= 0; --k) p.push_back(static_cast<std::uint8_t>(uid >> (8 * k)));
  }
  return p;
}

// Builds an ArtRdm carrying one RDM response from `uid`, with a correct checksum. `transaction`
// must repeat the number from the request, so scripts read it from the datagram they are
// answering. The response type defaults to 0x00, an acknowledgement; 0x02 makes it a NACK, whose
// data is the two-byte reason.
Bytes RdmReply(std::uint8_t transaction, std::uint8_t command_class, std::uint16_t pid, const Bytes& data,
               std::uint64_t uid, std::uint8_t response_type = 0x00) {
  // The RDM message starts at offset 24 with its sub-start code, because ArtRdm leaves out the
  // start code 0xCC. The message length still counts that byte: 1 + 23 fixed bytes + the data
  // gives 24 + data.size(), with the checksum excluded.
  Bytes p = {'A',  'r',
             't',  '-',
             'N',  'e',
             't',  0,
             0x00, 0x83,
             0,    14,
             0x01, 0,
             0,    0,
             0,    0,
             0,    0,
             0,    0x01,
             0,    0x23,
             0x01, static_cast<std::uint8_t>(24 + data.size()),
             0x88, 0x88,
             0x00, 0x00,
             0x00, 0x01};
  for (int k = 5; k >= 0; --k) p.push_back(static_cast<std::uint8_t>(uid >> (8 * k)));
  // After the sender's UID at 32 to 37 these land at offsets 38 to 46: transaction 38, command
  // class 43, PID 44 and 45, data length 46. Requests have the same layout, which is why the
  // scripted nodes read those offsets.
  const Bytes rest = {transaction,
                      response_type,
                      0x00,
                      0x00,
                      0x00,
                      command_class,
                      static_cast<std::uint8_t>(pid >> 8),
                      static_cast<std::uint8_t>(pid),
                      static_cast<std::uint8_t>(data.size())};
  p.insert(p.end(), rest.begin(), rest.end());
  p.insert(p.end(), data.begin(), data.end());
  // The omitted start code is part of the RDM checksum, so the sum begins with 0xCC and then takes
  // in everything from offset 24 on. The result goes out high byte first.
  unsigned sum = 0xCC;
  for (std::size_t i = 24; i < p.size(); ++i) sum += p[i];
  p.push_back(static_cast<std::uint8_t>(sum >> 8));
  p.push_back(static_cast<std::uint8_t>(sum));
  return p;
}

// A first-in, first-out queue standing in for the receiving socket. Tests fill it through
// Rig::Answer, usually from inside the scripted node.
class ScriptedSource : public platform::DatagramSource {
 public:
  bool TakeDatagram(platform::Datagram& out) override {
    if (waiting.empty()) return false;
    // Resetting the whole datagram first keeps bytes of an earlier, longer answer from showing
    // behind a shorter one.
    out = platform::Datagram{};
    std::copy(waiting.front().second.begin(), waiting.front().second.end(), out.bytes.begin());
    out.size = waiting.front().second.size();
    out.from_address = waiting.front().first;
    waiting.pop_front();
    return true;
  }
  bool HasDatagram() const override { return !waiting.empty(); }
  // Each entry is the sender's address and the payload. The address is separate from any IP
  // written inside the payload, so a test can make the two disagree.
  std::deque<std::pair<std::uint32_t, Bytes>> waiting;
};

// The network a command runs on: each datagram it sends is shown to `node`, which may answer through
// `source`; a wait with nothing to deliver moves the clock to its deadline.
class Rig {
 public:
  // The wait callback is where the scripted network runs: the commands have no other point at
  // which `node` sees what was sent. It captures `this`, so a Rig has to stay at the address where
  // it was built.
  Rig() {
    network_ = std::make_unique<cli::Network>(cli::Network{
        {kInterface, 0xFF000000}, endpoint, source, clock, [this](std::chrono::nanoseconds deadline) {
          // Sent datagrams are handed over before the queue is checked, so an answer they provoke
          // is ready in this same wait and costs no virtual time.
          for (const auto& s : endpoint.Take()) {
            sent.push_back(s);
            if (node) node(s);
          }
          // With an answer queued the clock stands still; with none, the whole wait passes at
          // once. A 3000 ms poll window therefore ends at exactly 3000 ms without real waiting.
          // The max keeps a deadline already in the past from turning the clock back.
          if (source.waiting.empty()) clock.Set(std::max(clock.Now(), deadline));
        }});
  }

  // Runs one command line, split at white space, and returns its exit status. Printed output is
  // cleared for each run, but `sent` and the clock carry on, so a test that counts datagrams over
  // several runs has to clear `sent` itself.
  int Run(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words{std::istream_iterator<std::string>(in), {}};
    // These views point into `words`, which therefore has to live until RunCommand has returned.
    const std::vector<std::string_view> args(words.begin(), words.end());
    const auto parsed = cli::ParseArguments(args);
    EXPECT_TRUE(parsed.arguments.has_value()) << parsed.error;
    out.str("");
    err.str("");
    const int rc = cli::RunCommand(*parsed.arguments, *network_, out, err);
    // Datagrams sent after the last wait have not passed through the callback. They are recorded
    // here, but `node` is not shown them.
    for (const auto& s : endpoint.Take()) sent.push_back(s);
    return rc;
  }

  // Queues one datagram for the command to receive, by default from the node's address; another
  // `from` plays a different sender.
  void Answer(Bytes bytes, std::uint32_t from = kNode) {
    source.waiting.emplace_back(from, std::move(bytes));
  }

  platform::VirtualClock clock;
  FakeEndpoint endpoint{clock};
  ScriptedSource source;
  // May be left empty, which makes a network where nothing answers.
  std::function<void(const FakeEndpoint::Sent&)> node;
  std::vector<FakeEndpoint::Sent> sent;
  std::ostringstream out;
  std::ostringstream err;

 private:
  std::unique_ptr<cli::Network> network_;
};

// The OpCode is at offsets 8 and 9, low byte first. Comparing the high byte is enough here because
// the codes asked for differ in it: 0x20 ArtPoll, 0x60 ArtAddress, 0x80 ArtTodRequest, 0x83
// ArtRdm. The size check keeps a short datagram from being indexed past its end.
bool IsOp(const FakeEndpoint::Sent& s, std::uint8_t op_high) {
  return s.bytes.size() > 9 && s.bytes[9] == op_high;
}

TEST(CliNodes, PollsTheInterfacesBroadcastAndPrintsEachNodeDecoded) {
  Rig rig;
  rig.node = [&](const FakeEndpoint::Sent& s) {
    if (IsOp(s, 0x20)) {
      rig.Answer(PollReply());
      rig.Answer(PollReply(), 0x0B000007);  // another network's node, heard on this computer: not ours
    }
  };
  EXPECT_EQ(rig.Run("nodes"), 0);
  ASSERT_EQ(rig.sent.size(), 1u);
  EXPECT_EQ(rig.sent[0].host, "10.255.255.255");
  EXPECT_TRUE(BytesMatch(
      Bytes{'A', 'r', 't', '-', 'N', 'e', 't', 0, 0x00, 0x20, 0x00, 0x0E, 0x06, 0x00, 0x7F, 0xFF, 0x00, 0x00},
      rig.sent[0].bytes));
  EXPECT_EQ(rig.out.str(),
            "IP        MAC                BIND  SHORT NAME  LONG NAME        FIRMWARE  OEM     ESTA    PORTS "
            "          "
            "INDICATORS  REPORT\n"
            "10.0.0.7  00:1a:2b:3c:4d:5e  1     Stage L     Stage left rack  0x0102    0x2c55  0x4c56  "
            "out:291 in:293  "
            "normal      #0001 [0042] ok\n");
  // The command listens for its whole default window even though a node answered at time 0, since
  // a poll cannot tell how many nodes are still to come.
  EXPECT_EQ(rig.clock.Now(), std::chrono::milliseconds(3000));
}

TEST(CliNodes, JsonAndCsvCarryEveryDecodedField) {
  Rig rig;
  rig.node = [&](const FakeEndpoint::Sent& s) {
    if (IsOp(s, 0x20)) rig.Answer(PollReply(0x42));  // locate, RDM capable
  };
  EXPECT_EQ(rig.Run("nodes --json --timeout 100"), 0);
  const std::string json = rig.out.str();
  // Numbers are plain decimals here where the table prints hex: 258 is 0x0102, 11349 is 0x2C55 and
  // 19542 is 0x4C56. Searching for one field at a time leaves the order and nesting of the
  // document open.
  for (const char* expected : {"\"ip\": \"10.0.0.7\"",
                               "\"mac\": \"00:1a:2b:3c:4d:5e\"",
                               "\"short_name\": \"Stage L\"",
                               "\"long_name\": \"Stage left rack\"",
                               "\"firmware\": 258",
                               "\"oem\": 11349",
                               "\"esta\": 19542",
                               "\"indicators\": \"locate\"",
                               "\"rdm\": true",
                               "\"dhcp\": true",
                               "\"port_address_15bit\": true",
                               "\"ubea\": false",
                               "\"port\": 2",
                               "\"universe\": 293",
                               "\"direction\": \"input\"",
                               "\"protocol\": \"dmx512\"",
                               "\"data_received\": true",
                               "\"data_transmitted\": true",
                               "\"bind_index\": 1",
                               "\"report\": \"#0001 [0042] ok\""}) {
    EXPECT_NE(json.find(expected), std::string::npos) << expected << "\n" << json;
  }
  // This second run starts with the clock at 100 ms, so its timeout has to be counted from the
  // current time.
  EXPECT_EQ(rig.Run("nodes --csv --timeout 100"), 0);
  std::istringstream csv(rig.out.str());
  std::string header, row;
  std::getline(csv, header);
  std::getline(csv, row);
  EXPECT_EQ(header.substr(0, 62), "ip,mac,short_name,long_name,firmware,oem,esta,status,port1_uni");
  EXPECT_NE(header.find(",port4_good_output,bind_index,report"), std::string::npos);
  // The cut at 100 characters falls inside the word "unknown". The authority is unknown because
  // 0x42 leaves bits 4 and 5 clear.
  EXPECT_EQ(
      row.substr(0, 100),
      "10.0.0.7,00:1a:2b:3c:4d:5e,Stage L,Stage left rack,258,11349,19542,indicators:locate authority:unkno");
  // Each of the four ports takes five columns: universe, direction, protocol, input state, output
  // state. Ports 3 and 4 do not exist on this node but still fill ten empty columns, so bind_index
  // keeps its position in each row.
  EXPECT_NE(row.find(",291,output,dmx512,,data_transmitted,293,input,dmx512,data_received,,,,,,,,,,,,1,"),
            std::string::npos)
      << row;
}

TEST(CliNodes, NoAnswerIsAFailureWithItsLine) {
  Rig rig;
  // `node` is unset, so the wait runs out. The 250 in the failure line is the timeout given on the
  // command line.
  EXPECT_EQ(rig.Run("nodes --timeout 250"), 1);
  EXPECT_EQ(rig.err.str(), "lumivane-cli: no node answered within 250 ms\n");
  rig.sent.clear();
}

TEST(CliLocate, SendsTheLedCommandToTheNodeAndReportsItsIndicators) {
  Rig rig;
  rig.node = [&](const FakeEndpoint::Sent& s) {
    // A node confirms an ArtAddress with an ArtPollReply, and 0x40 makes that reply report locate
    // whichever command was sent.
    if (IsOp(s, 0x60)) rig.Answer(PollReply(0x40));
  };
  EXPECT_EQ(rig.Run("locate 10.0.0.7 on"), 0);
  ASSERT_EQ(rig.sent.size(), 1u);
  EXPECT_EQ(rig.sent[0].host, "10.0.0.7");
  EXPECT_EQ(rig.sent[0].bytes.size(), 108u);
  // Byte 106 is the command field of ArtAddress, and 0x04 is its value for locate.
  EXPECT_EQ(rig.sent[0].bytes[106], 0x04);
  EXPECT_EQ(rig.out.str(), "10.0.0.7 indicators: locate\n");
  // The node answers but shows another state: said, and a failure.
  rig.sent.clear();
  // The script still answers locate, so the reply arrives and the run fails on the comparison, not
  // on a timeout.
  EXPECT_EQ(rig.Run("locate 10.0.0.7 mute"), 1);
  EXPECT_EQ(rig.err.str(), "lumivane-cli: 10.0.0.7 shows its indicators locate, not mute\n");
}

// One ArtAddress carries a single Net and a single Sub-Net for its ports. 291 is 0x123 and 292 is
// 0x124, so both share Net 1 and Sub-Net 2 and fit in one datagram, differing only in the last
// nibble.
TEST(CliSetUniverses, ProgramsTheOutputsGivenAndComparesTheReply) {
  Rig rig;
  rig.node = [&](const FakeEndpoint::Sent& s) {
    if (IsOp(s, 0x60)) rig.Answer(PollReply());
  };
  // The exit status is 1 because the script returns its unchanged reply whatever was programmed;
  // port 1 matches by chance of its fixture value and port 2 does not.
  EXPECT_EQ(rig.Run("set-universes 10.0.0.7 291 292"), 1);
  ASSERT_EQ(rig.sent.size(), 1u);
  Bytes expected = {'A',  'r', 't', '-', 'N', 'e', 't', 0, 0x00, 0x60, 0x00, 0x0E,
                    0x81,   // NetSwitch 1, programmed
                    0x01};  // bind index 1
  // The bytes from 14 to 95 are the short name (18) and the long name (64). Left empty, they keep
  // the node's names.
  expected.resize(96, 0x00);
  // Bit 7 says "program this value", so nibble 3 is sent as 0x83 and nibble 4 as 0x84, while 0x7F
  // leaves a port as it is. These twelve bytes complete the 108 of an ArtAddress.
  for (const int b : {0x7F, 0x7F, 0x7F, 0x7F,  // SwIn: no change
                      0x83, 0x84, 0x7F, 0x7F,  // SwOut of ports 1 and 2, the others no change
                      0x82,                    // SubSwitch 2, programmed
                      0xFF, 0x00, 0x00}) {     // priority no change, no command
    expected.push_back(static_cast<std::uint8_t>(b));
  }
  EXPECT_TRUE(BytesMatch(expected, rig.sent[0].bytes));
  // The node's reply still shows port 2 on 290 + its SwOut 0: the comparison says so.
  EXPECT_EQ(rig.out.str(), "10.0.0.7 universes: 291 288\n");
  // 288 is 1 x 256 + 2 x 16 + 0, from SwOut of port 2. Its SwIn of 5 would have given 293, so the
  // comparison reads the output switches even though the reply marks that port as an input.
  EXPECT_EQ(rig.err.str(), "lumivane-cli: port 2 of 10.0.0.7 reports universe 288, not 292\n");
}

constexpr std::uint64_t kUid = 0x7A7000000001;

// A node with one device on Port-Address 0x0123 that answers GET DEVICE_LABEL, and SET DMX_START_ADDRESS
// with a NACK.
void ScriptNodeWithDevice(Rig& rig) {
  rig.node = [&rig](const FakeEndpoint::Sent& s) {
    if (IsOp(s, 0x20)) {
      Bytes reply = PollReply();
      // Net 1, Sub-Net 2 and SwOut 3 make 0x0123, the address the device tables below are reported
      // for; the two have to agree for the device to be found there.
      reply[19] = 0x02, reply[190] = 0x03, reply[18] = 0x01;
      rig.Answer(reply);
    } else if (IsOp(s, 0x80)) {
      // The table of two UIDs is split over two blocks with kUid in the second, so a command that
      // stops reading after block 0 misses it.
      rig.Answer(TodData(0x0123, 2, 0, {0x7A7000000002}));
      rig.Answer(TodData(0x0123, 2, 1, {kUid}));
    } else if (IsOp(s, 0x83) && s.bytes.size() > 46) {
      // The size test above keeps offsets 38 to 45 in range. Echoing the transaction number lets
      // the reply be matched to its request.
      const std::uint8_t tn = s.bytes[38];
      const std::uint16_t pid = static_cast<std::uint16_t>(s.bytes[44] << 8 | s.bytes[45]);
      // A response's command class is the request's plus one: GET 0x20 is answered with 0x21, SET
      // 0x30 with 0x31.
      if (s.bytes[43] == 0x20 && pid == 0x0082)
        rig.Answer(RdmReply(tn, 0x21, 0x0082, {'W', 'a', 's', 'h'}, kUid));
      if (s.bytes[43] == 0x30 && pid == 0x00F0)
        rig.Answer(RdmReply(tn, 0x31, 0x00F0, {0x00, 0x06}, kUid, 0x02));
    }
  };
}

TEST(CliRdm, GetFindsTheDevicesNodeAndAsksItUnicastAtExactLength) {
  Rig rig;
  ScriptNodeWithDevice(rig);
  EXPECT_EQ(rig.Run("rdm get 7a70:00000001 device_label"), 0);
  EXPECT_EQ(rig.out.str(), "Wash\n");
  EXPECT_EQ(rig.err.str(), "");
  std::vector<std::string> kinds;
  // Each datagram is reduced to host, high OpCode byte in decimal and size, so one comparison
  // checks the order as well: 32 is 0x20, 128 is 0x80, 130 is 0x82 and 131 is 0x83. The 49 bytes
  // are 24 of Art-Net header, 23 of RDM and 2 of checksum.
  for (const auto& s : rig.sent)
    kinds.push_back(s.host + " " + std::to_string(s.bytes[9]) + " " + std::to_string(s.bytes.size()));
  // ArtPoll broadcast; ArtTodRequest and ArtTodControl to the node; ArtRdm to the node, 49 bytes.
  EXPECT_EQ(kinds, (std::vector<std::string>{"10.255.255.255 32 18", "10.0.0.7 128 56", "10.0.0.7 130 24",
                                             "10.0.0.7 131 49"}));
  ASSERT_EQ(rig.sent.size(), 4u);
  EXPECT_EQ(rig.sent[1].bytes[21], 0x01);  // Net 1
  EXPECT_EQ(rig.sent[1].bytes[23], 0x01);  // one address
  EXPECT_EQ(rig.sent[1].bytes[24], 0x23);
  EXPECT_LT(rig.clock.Now(), std::chrono::milliseconds(3000));  // it stopped once the UID was listed
}

TEST(CliRdm, NackAndSilenceAreFailuresWithOneLine) {
  Rig rig;
  ScriptNodeWithDevice(rig);
  // 600 fits the parameter's 16 bits, so it is encoded and sent; the refusal comes from the
  // device.
  EXPECT_EQ(rig.Run("rdm set 7a70:00000001 dmx_start_address 600"), 1);
  EXPECT_EQ(rig.err.str(), "lumivane-cli: NACK reason 0x0006 (data out of range)\n");
  EXPECT_EQ(rig.out.str(), "");
  // The device is in the table, so it is found, but the script ignores this parameter and each try
  // times out.
  EXPECT_EQ(rig.Run("--timeout 100 rdm get 7a70:00000001 device_model_description"), 1);
  EXPECT_EQ(rig.err.str(), "lumivane-cli: no answer from 7a70:00000001 after 3 tries\n");
  // Here the node answers the poll and the table request, yet no table lists this UID, which gives
  // a different line from a silent device.
  EXPECT_EQ(rig.Run("--timeout 100 rdm get 7a70:00000009 device_label"), 1);
  EXPECT_EQ(rig.err.str(), "lumivane-cli: no node reports 7a70:00000009\n");
  // A value that cannot be encoded returns 2, apart from the 1 used when the network or the device
  // fails the command.
  EXPECT_EQ(rig.Run("rdm set 7a70:00000001 dmx_start_address x"), 2);
  EXPECT_EQ(rig.err.str(), "lumivane-cli: 'x' is not a value dmx_start_address takes\n");
  rig.sent.clear();
}

TEST(CliPidValues, TypedValuesForKnownParametersHexForTheRest) {
  struct Case {
    std::uint16_t pid;
    bool set;
    std::vector<std::string> values;
    // No value means the input must be refused. An empty Bytes is different: it is a valid request
    // without data, as in a GET of device_label.
    std::optional<Bytes> data;
  };
  // Numbers go out high byte first at the parameter's own width: 70000 is 00 01 11 70 in 32 bits,
  // while 65536 does not fit 16 bits. Label words are joined with one space and 33 characters are
  // refused. 0x1031 needs both of its values, a 16-bit one and an 8-bit one. 0x8001 has no known
  // type, so its values are hex bytes in pairs, with or without 0x, and an odd number of digits is
  // refused.
  const Case cases[] = {
      {0x00F0, true, {"17"}, Bytes{0x00, 0x11}},
      {0x00F0, true, {"0x200"}, Bytes{0x02, 0x00}},
      {0x00F0, true, {"65536"}, std::nullopt},
      {0x0082, true, {"Front", "left"}, Bytes{'F', 'r', 'o', 'n', 't', ' ', 'l', 'e', 'f', 't'}},
      {0x0082, true, {std::string(33, 'a')}, std::nullopt},
      {0x1000, true, {"on"}, Bytes{0x01}},
      {0x1000, true, {"off"}, Bytes{0x00}},
      {0x1000, true, {"2"}, std::nullopt},
      {0x0400, true, {"70000"}, Bytes{0x00, 0x01, 0x11, 0x70}},
      {0x1031, true, {"3", "255"}, Bytes{0x00, 0x03, 0xFF}},
      {0x1031, true, {"3"}, std::nullopt},
      {0x0200, false, {"1"}, Bytes{0x01}},
      {0x0082, false, {}, Bytes{}},
      {0x8001, true, {"01", "0xff02"}, Bytes{0x01, 0xFF, 0x02}},
      {0x8001, true, {"012"}, std::nullopt},
      {0x8001, true, {"zz"}, std::nullopt},
  };
  for (const Case& c : cases) {
    std::string error;
    const auto data = cli::EncodeValues(c.pid, c.set, c.values, error);
    EXPECT_EQ(data, c.data) << c.pid << " " << (c.values.empty() ? "" : c.values[0]);
    // The error text and the data exclude each other: a refusal has to explain itself, and a
    // success must leave the text empty.
    EXPECT_EQ(error.empty(), c.data.has_value()) << error;
  }
  EXPECT_EQ(cli::DescribeAnswer(0x0082, Bytes{'W', 'a', 's', 'h'}), "Wash\n");
  EXPECT_EQ(cli::DescribeAnswer(0x00F0, Bytes{0x00, 0x11}), "17\n");
  EXPECT_EQ(cli::DescribeAnswer(0x00F0, Bytes{0x00}), "00\n");  // not its shape: the bytes
  EXPECT_EQ(cli::DescribeAnswer(0x00E0, Bytes{0x02, 0x03}), "2 3\n");
  // The answer is a list of 16-bit PIDs, one to a line; a name follows where one is known, so
  // 0x8001 stands alone.
  EXPECT_EQ(cli::DescribeAnswer(0x0050, Bytes{0x00, 0x82, 0x80, 0x01}), "0x0082 device_label\n0x8001\n");
  EXPECT_EQ(cli::DescribeAnswer(0x8001, Bytes{0x01, 0xAB}), "01 ab\n");
  EXPECT_EQ(cli::AnswerJson(0x1000, Bytes{0x01}).Dump(), "true\n");
}

}  // namespace

namespace {

TEST(CliPidValues, RepliesWithALayoutOfTheirOwnAreShownByField) {
  // One byte of sensor number is followed by four signed 16-bit values: 00 29 is 41, 00 12 is 18,
  // 00 30 is 48 and FF FF is -1.
  EXPECT_EQ(cli::DescribeAnswer(0x0201, Bytes{0x00, 0x00, 0x29, 0x00, 0x12, 0x00, 0x30, 0xFF, 0xFF}),
            "{\n  \"number\": 0,\n  \"value\": 41,\n  \"lowest\": 18,\n  \"highest\": 48,\n  \"recorded\": "
            "-1\n}\n");
  // A status message takes nine bytes: sub-device, type 0x04, id 0x0042 = 66 and two data words.
  // The result is an array even for one message, because a reply can hold several.
  EXPECT_EQ(cli::AnswerJson(0x0030, Bytes{0x00, 0x00, 0x04, 0x00, 0x42, 0x00, 0x00, 0x00, 0x00}).Dump(),
            "[\n  {\n    \"sub_device\": 0,\n    \"type\": \"error\",\n    \"id\": 66,\n    \"data1\": 0,\n"
            "    \"data2\": 0,\n    \"text\": \"Tripped Breaker\"\n  }\n]\n");
  EXPECT_EQ(cli::DescribeAnswer(0x0201, Bytes{0x00, 0x00}), "00 00\n");  // cut short: the bytes as they came
}

}  // namespace

namespace {

TEST(CliRdm, DiscoverAsksAgainForATableWithBlocksMissingAndListsItWhole) {
  Rig rig;
  int requests = 0;
  rig.node = [&](const FakeEndpoint::Sent& s) {
    if (IsOp(s, 0x20)) rig.Answer(PollReply());
    if (IsOp(s, 0x80)) {
      ++requests;
      // The first answer loses its second block on the way.
      rig.Answer(TodData(0x0123, 3, 0, {0x7A7000000002, 0x7A7000000001}));
      // A total of 3 with two UIDs received is what marks the first table as incomplete. The
      // second answer sends block 0 again, so two UIDs arrive twice and must still be listed once.
      if (requests > 1) rig.Answer(TodData(0x0123, 3, 1, {0x7A7000000003}));
    }
  };
  EXPECT_EQ(rig.Run("--timeout 100 rdm discover --csv"), 0);
  EXPECT_EQ(requests, 2);
  // The rows come out in UID order although block 0 names device 2 before device 1. The last four
  // columns are empty because the devices do not answer RDM.
  EXPECT_EQ(rig.out.str(),
            "uid,universe,node,label,start_address,footprint,personality\n"
            "7a70:00000001,291,10.0.0.7,,,,\n"
            "7a70:00000002,291,10.0.0.7,,,,\n"
            "7a70:00000003,291,10.0.0.7,,,,\n");
  // Searching from the end finds the repeated request, which has to go to the node itself.
  const auto second_request =
      std::find_if(rig.sent.rbegin(), rig.sent.rend(), [](const auto& s) { return IsOp(s, 0x80); });
  ASSERT_NE(second_request, rig.sent.rend());
  EXPECT_EQ(second_request->host, "10.0.0.7");
  // The devices stay silent: each is asked DEVICE_LABEL three times, and then not DEVICE_INFO.
  const auto rdm_sends =
      std::count_if(rig.sent.begin(), rig.sent.end(), [](const auto& s) { return IsOp(s, 0x83); });
  // Three devices times three tries. Giving up on a device after the first silent parameter saves
  // three more timeouts for each.
  EXPECT_EQ(rdm_sends, 9);
  EXPECT_TRUE(std::none_of(rig.sent.begin(), rig.sent.end(), [](const auto& s) {
    return IsOp(s, 0x83) && s.bytes.size() > 45 && s.bytes[45] == 0x60;
  }));
}

}  // namespace

namespace {

// A device with one sensor whose definition keeps no lowest or highest value, and one status message.
void ScriptDeviceWithSensor(Rig& rig, std::uint8_t recorded_support) {
  rig.node = [&rig, recorded_support](const FakeEndpoint::Sent& s) {
    if (IsOp(s, 0x20)) rig.Answer(PollReply());
    if (IsOp(s, 0x80)) rig.Answer(TodData(0x0123, 1, 0, {kUid}));
    if (!IsOp(s, 0x83) || s.bytes.size() < 47) return;
    const std::uint8_t tn = s.bytes[38];
    const std::uint16_t pid = static_cast<std::uint16_t>(s.bytes[44] << 8 | s.bytes[45]);
    const auto ack = [&](const Bytes& data) { rig.Answer(RdmReply(tn, 0x21, pid, data, kUid)); };
    switch (pid) {
      case 0x0060:  // DEVICE_INFO: footprint 12, start 1, one sensor
        // The 19 bytes include the footprint 00 0C, start address 00 01 and, as the last byte, the
        // sensor count 1, which gives the command a sensor to ask about.
        ack({0x01, 0x00, 0x01, 0x00, 0x01, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x0C, 0x01, 0x01, 0x00, 0x01,
             0x00, 0x00, 0x01});
        break;
      case 0x0050:  // SUPPORTED_PARAMETERS
        // The list names 0x0030, 0x0200 and 0x0201. Device hours (0x0400) and the device label
        // (0x0082) are absent, which the test below relies on.
        ack({0x00, 0x30, 0x02, 0x00, 0x02, 0x01});
        break;
      case 0x00C0:
        ack({'v', '2'});
        break;
      case 0x0200:  // SENSOR_DEFINITION 0: temperature, centigrade, no prefix
        // After type, unit and prefix come the range FF D8 to 00 96 (-40 to 150) and the normal
        // range 00 0A to 00 50 (10 to 80), then the support byte, where bit 1 stands for lowest
        // and highest and bit 0 for recorded.
        ack({0x00, 0x00, 0x01, 0x00, 0xFF, 0xD8, 0x00, 0x96, 0x00, 0x0A, 0x00, 0x50, recorded_support, 'L',
             'a', 'm', 'p'});
        break;
      case 0x0201:  // SENSOR_VALUE 0: 41, lowest 18, highest 48, recorded 39
        // All four values are sent whatever the support byte says, so a null in the output can
        // come only from the definition.
        ack({0x00, 0x00, 0x29, 0x00, 0x12, 0x00, 0x30, 0x00, 0x27});
        break;
      case 0x0030:  // STATUS_MESSAGES: sensor 0 over temp at 85
        ack({0x00, 0x00, 0x03, 0x00, 0x21, 0x00, 0x00, 0x00, 0x55});
        break;
      default:  // unsupported: NACK unknown PID
        rig.Answer(RdmReply(tn, 0x21, pid, {0x00, 0x00}, kUid, 0x02));
    }
  };
}

TEST(CliRdm, InfoShowsLowestAndHighestOnlyWhereTheSensorKeepsThem) {
  // 0x00 sets neither support bit and 0x03 sets both, so the three extra values appear or vanish
  // together.
  for (const std::uint8_t support : {std::uint8_t{0x00}, std::uint8_t{0x03}}) {
    Rig rig;
    ScriptDeviceWithSensor(rig, support);
    EXPECT_EQ(rig.Run("rdm info 7a70:00000001 --json"), 0) << rig.err.str();
    const std::string json = rig.out.str();
    const bool kept = support != 0;
    for (const std::string& expected :
         {std::string("\"software_version\": \"v2\""), std::string("\"label\": null"),
          std::string("\"value\": 41"), std::string("\"name\": \"Lamp\""),
          std::string("\"unit\": \"centigrade\""), std::string(kept ? "\"lowest\": 18" : "\"lowest\": null"),
          std::string(kept ? "\"highest\": 48" : "\"highest\": null"),
          std::string(kept ? "\"recorded\": 39" : "\"recorded\": null"),
          std::string("\"text\": \"Sensor 0 over temp at 85 degrees C\"")}) {
      EXPECT_NE(json.find(expected), std::string::npos) << expected << "\n" << json;
    }
    EXPECT_EQ(json.find("device_hours"), std::string::npos);  // not supported: not shown
  }
}

}  // namespace
