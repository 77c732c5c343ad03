// The simulated RDM fixtures behind a node: the table a node reports for ArtTodControl, GET and SET
// answered from the fixture's own UID with its state kept, and each misbehaving fixture.
#include <gtest/gtest.h>

#include <array>
#include <string_view>
#include <vector>

#include "nodesim/node_roster.h"
#include "nodesim/options.h"
#include "nodesim/rdm_fixture.h"
#include "nodesim/sim_node.h"
#include "nodesim/tod_packet.h"
#include "tests/unit/nodesim_packets.h"

namespace nodesim_test {
namespace {

using nodesim::FixtureFault;
using nodesim::RdmFixture;
using nodesim::SimNode;

// NodeTwo's output A is universe 0x123: Net 1, Address 0x23.
const Bytes kArtRdmHeader = Cat({
    kArtNetId,                                         // ID
    {0x00, 0x83},                                      // OpCode 0x8300, low byte first
    {0x00, 0x0E},                                      // ProtVer 14
    {0x01},                                            // RdmVer 1.0
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},  // Filler2, Spare1..7
    {0x01},                                            // Net
    {0x00},                                            // Command: ArProcess
    {0x23},                                            // Address
});

// GET DEVICE_INFO from 8888:00000001 to 4C56:00020001, transaction 7.
const Bytes kGetDeviceInfo = Cat({kArtRdmHeader,
                                  {
                                      0x01, 0x18,                          // sub-start code, length 24
                                      0x4C, 0x56, 0x00, 0x02, 0x00, 0x01,  // destination
                                      0x88, 0x88, 0x00, 0x00, 0x00, 0x01,  // source
                                      0x07, 0x01, 0x00, 0x00, 0x00,  // transaction, port, count, sub-device
                                      0x20, 0x00, 0x60, 0x00,        // GET, DEVICE_INFO, PDL 0
                                      0x03, 0x23,                    // checksum
                                  }});

// The RDM message starts at byte 24, right after the ArtRdm header, and leaves out the 0xCC start
// code. Its length of 43 still counts that start code: 24 fixed bytes plus 19 of data, without the
// checksum. The checksum 0x0381 includes 0xCC as well. Against the request, source and destination
// trade places, the transaction number is kept, the port byte becomes the response type and the
// command class goes up by one.
const Bytes kDeviceInfoReply = Cat({kArtRdmHeader,
                                    {
                                        0x01, 0x2B,                          // sub-start code, length 43
                                        0x88, 0x88, 0x00, 0x00, 0x00, 0x01,  // destination: the controller
                                        0x4C, 0x56, 0x00, 0x02, 0x00, 0x01,  // source: the fixture
                                        0x07, 0x00, 0x00, 0x00, 0x00,  // transaction, ACK, count, sub-device
                                        0x21, 0x00, 0x60, 0x13,        // GET response, DEVICE_INFO, PDL 19
                                        0x01, 0x00,                    // RDM protocol 1.0
                                        0x01, 0x00,                    // model ID
                                        0x01, 0x01,                    // category: fixed fixture
                                        0x01, 0x00, 0x00, 0x23,        // software version
                                        0x00, 0x0C,                    // footprint 12
                                        0x01, 0x02,                    // personality 1 of 2
                                        0x00, 0x01,                    // start address 1
                                        0x00, 0x00, 0x00,              // sub-devices, sensors
                                        0x03, 0x81,                    // checksum
                                    }});

// SET DMX_START_ADDRESS 17, transaction 8.
const Bytes kSetStartAddress17 = Cat({kArtRdmHeader,
                                      {
                                          0x01, 0x1A,                          // sub-start code, length 26
                                          0x4C, 0x56, 0x00, 0x02, 0x00, 0x01,  // destination
                                          0x88, 0x88, 0x00, 0x00, 0x00, 0x01,  // source
                                          0x08, 0x01, 0x00, 0x00, 0x00,        // transaction 8
                                          0x30, 0x00, 0xF0, 0x02,  // SET, DMX_START_ADDRESS, PDL 2
                                          0x00, 0x11,              // 17
                                          0x03, 0xD9,              // checksum
                                      }});

// A successful SET returns no data, so the length is the minimum of 24. The new address is not
// echoed; a later GET has to show it.
const Bytes kSetStartAddressAck = Cat({kArtRdmHeader,
                                       {
                                           0x01, 0x18,                          // length 24
                                           0x88, 0x88, 0x00, 0x00, 0x00, 0x01,  // destination
                                           0x4C, 0x56, 0x00, 0x02, 0x00, 0x01,  // source
                                           0x08, 0x00, 0x00, 0x00, 0x00,        // transaction 8, ACK
                                           0x31, 0x00, 0xF0, 0x00,              // SET response, PDL 0
                                           0x03, 0xC4,                          // checksum
                                       }});

// Builds node 2 with the fixtures on output index 0, which is port A on universe 0x123. The
// requests in this file carry that universe in their Net and Address bytes, so fixtures on another
// output would not be reached by them.
SimNode NodeWith(std::vector<RdmFixture> fixtures, nodesim::Fault fault = nodesim::Fault::kNone) {
  SimNode node(2, NodeTwo(), fault, {}, {}, 1);
  node.AttachFixtures(0, std::move(fixtures));
  return node;
}

// The 100 is the delay in milliseconds that a late fixture adds; the other faults tested through
// this helper answer with a delay of 0 or not at all.
SimNode NodeWithFixture(FixtureFault fault = FixtureFault::kNone) {
  return NodeWith({RdmFixture(FixtureOne(), fault, 100)});
}

TEST(NodesimRdm, TodControlIsAnsweredWithTheOutputsUidsCheckValueAndMarker) {
  nodesim::FixtureSettings second = FixtureOne();
  second.uid = 0x4C5600020002;
  SimNode node = NodeWith(
      {RdmFixture(FixtureOne(), FixtureFault::kNone, 100), RdmFixture(second, FixtureFault::kNone, 100)});
  // The nine zeros fill the space up to Net at byte 21, followed by Command 0 and Address 0x23.
  // Net 1 with Address 0x23 gives 0x123, which the log line prints in decimal as 291.
  const Bytes tod_control = Cat({kArtNetId, {0x00, 0x82, 0x00, 0x0E}, Zeros(9), {0x01, 0x00, 0x23}});
  const nodesim::Reaction reaction = node.Handle({tod_control, kController, true});
  ASSERT_EQ(reaction.sends.size(), 1u);
  EXPECT_EQ(reaction.sends[0].to, kController);
  // The check value covers only the low four bytes of each UID, the device part, and leaves out
  // the manufacturer 4C56. It and the 12-byte marker form a 16-byte trailer after the last UID.
  const Bytes expected = Cat({
      NodeTwoTodDataHeader(1, 0x23, 2),      // output A, universe 0x123, 2 UIDs
      {0x4C, 0x56, 0x00, 0x02, 0x00, 0x01},  // UID 1
      {0x4C, 0x56, 0x00, 0x02, 0x00, 0x02},  // UID 2
      {0xB4, 0x94, 0x6E, 0x96},              // CRC-32/MPEG-2 of 00 02 00 01 00 02 00 02
      {'L', 'U', 'M', 'I', 'V', 'A', 'N', 'E', '-', 'T', 'O', 'D'},
  });
  EXPECT_TRUE(SameBytes(reaction.sends[0].bytes, expected));
  ASSERT_EQ(reaction.lines.size(), 1u);
  EXPECT_EQ(reaction.lines[0].text,
            "node 2 192.0.2.12: ArtTodControl from 192.0.2.1 universe 291 (port A) -> ArtTodData, 2 UIDs");
}

TEST(NodesimRdm, TodControlForAnotherUniverseGetsNoAnswer) {
  SimNode node = NodeWithFixture();
  // Net 0 with Address 0x07 is universe 7, while the fixture sits on 0x123.
  const Bytes tod_control = Cat({kArtNetId, {0x00, 0x82, 0x00, 0x0E}, Zeros(9), {0x00, 0x00, 0x07}});
  EXPECT_TRUE(node.Handle({tod_control, kController, true}).sends.empty());
}

// 250 UIDs split into 200 and 50. A packet is a 28-byte header, 6 bytes for each UID and the
// 16-byte trailer, so the first is 1244 bytes long and the second 344.
TEST(NodesimRdm, LongTablesGoInBlocksOf200EachWithItsOwnTrailer) {
  std::vector<std::uint64_t> uids;
  for (std::uint64_t i = 1; i <= 250; ++i) uids.push_back(0x4C5600000000 | i);
  const auto packets = nodesim::BuildTodData({1, 0, 0}, uids);
  ASSERT_EQ(packets.size(), 2u);
  EXPECT_EQ(packets[0].size(), 28u + 6 * 200 + 16);
  EXPECT_EQ(packets[1].size(), 28u + 6 * 50 + 16);
  // BlockCount starts at 0, so the second packet carries 1.
  EXPECT_EQ(packets[1][26], 1);   // BlockCount
  EXPECT_EQ(packets[1][27], 50);  // UidCount
  // The second block goes on where the first stopped: 0xC9 is 201, the first UID after the 200
  // already sent.
  EXPECT_TRUE(SameBytes(std::span(packets[1]).subspan(28, 6), Bytes{0x4C, 0x56, 0x00, 0x00, 0x00, 0xC9}));
}

TEST(NodesimRdm, CheckValueIsCrc32Mpeg2) {
  // These nine digits are the customary check input for CRC algorithms. The view's size leaves out
  // the terminating zero, which would change the result.
  const std::string_view check = "123456789";
  EXPECT_EQ(nodesim::TodCrc({reinterpret_cast<const std::uint8_t*>(check.data()), check.size()}),
            0x0376E6E7u);
  // With no input the start value comes back untouched, which also shows that this variant does
  // not invert its result at the end.
  EXPECT_EQ(nodesim::TodCrc({}), 0xFFFFFFFFu);
}

TEST(NodesimRdm, GetDeviceInfoIsAnsweredFromTheFixturesOwnUidWithACorrectChecksum) {
  SimNode node = NodeWithFixture();
  const nodesim::Reaction reaction = node.Handle({kGetDeviceInfo, kController, true});
  ASSERT_EQ(reaction.sends.size(), 1u);
  EXPECT_EQ(reaction.sends[0].delay_ms, 0u);
  // Comparing the whole packet covers the swapped UIDs, the data and the checksum in one go.
  EXPECT_TRUE(SameBytes(reaction.sends[0].bytes, kDeviceInfoReply));
  ASSERT_EQ(reaction.lines.size(), 1u);
  EXPECT_EQ(
      reaction.lines[0].text,
      "node 2 192.0.2.12: ArtRdm from 192.0.2.1 universe 291 (port A) to 4C56:00020001: GET DEVICE_INFO "
      "-> ACK");
}

TEST(NodesimRdm, SetChangesWhatTheNextGetReturnsAndLogsTheChange) {
  SimNode node = NodeWithFixture();
  const nodesim::Reaction set = node.Handle({kSetStartAddress17, kController, true});
  ASSERT_EQ(set.sends.size(), 1u);
  EXPECT_TRUE(SameBytes(set.sends[0].bytes, kSetStartAddressAck));
  // The first line logs the request and its answer, the second the change it made. A request that
  // changes nothing logs the first line only, as the GET test above shows.
  ASSERT_EQ(set.lines.size(), 2u);
  EXPECT_EQ(set.lines[1].kind, nodesim::LineKind::kChange);
  EXPECT_EQ(set.lines[1].text, "node 2: fixture 4C56:00020001 DMX start address 1 -> 17");
  EXPECT_EQ(node.Fixtures(0)[0].Settings().start_address, 17);

  // The same node is asked again, because the new address lives in the fixture it holds.
  const nodesim::Reaction get = node.Handle({kGetDeviceInfo, kController, true});
  ASSERT_EQ(get.sends.size(), 1u);
  // Parameter data starts at 47, which is 24 bytes of ArtRdm header plus 23 of RDM. The start
  // address is 14 bytes into DEVICE_INFO, after protocol, model, category, software version,
  // footprint and personality.
  EXPECT_TRUE(SameBytes(std::span(get.sends[0].bytes).subspan(47 + 14, 2), Bytes{0x00, 0x11}));
}

// One SET sent straight to a fixture and what must come back. Response type 0x00 is ACK and 0x02
// is NACK; for a NACK, reply_data holds the two-byte reason.
struct SetCase {
  const char* name;
  std::uint16_t pid;
  Bytes data;
  std::uint8_t response_type;
  Bytes reply_data;
  const char* change;  // empty: nothing changed
};

TEST(NodesimRdm, EachParameterAnswersGetAndSetAsE120Says) {
  // The NACK reasons are 0x0006 data out of range, 0x0005 unsupported command class and 0x0000
  // unknown PID. Personality 3 is refused because FixtureOne has two. PID 0x0200 is
  // SENSOR_DEFINITION, which counts as unknown here because this fixture has no sensors.
  const SetCase cases[] = {
      {"label", 0x0082, {'S', 't', 'a', 'g', 'e'}, 0x00, {}, "label \"Fixture 1\" -> \"Stage\""},
      {"personality", 0x00E0, {0x02}, 0x00, {}, "personality 1 -> 2 (16 slots)"},
      {"personality out of range", 0x00E0, {0x03}, 0x02, {0x00, 0x06}, ""},
      {"start address 0", 0x00F0, {0x00, 0x00}, 0x02, {0x00, 0x06}, ""},
      {"identify", 0x1000, {0x01}, 0x00, {}, "identify off -> on"},
      {"DEVICE_INFO is GET only", 0x0060, {}, 0x02, {0x00, 0x05}, ""},
      {"MANUFACTURER_LABEL is GET only", 0x0081, {'X'}, 0x02, {0x00, 0x05}, ""},
      {"unknown PID", 0x0200, {}, 0x02, {0x00, 0x00}, ""},
  };
  for (const SetCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new fixture for each case keeps an earlier SET from altering the old value that a later
    // change text quotes.
    RdmFixture fixture(FixtureOne(), FixtureFault::kNone, 100);
    const nodesim::FixtureAnswer answer = fixture.Handle(FixtureRequest(0x30, c.pid, c.data));
    ASSERT_TRUE(answer.message.has_value());
    // Without the ArtRdm header the message begins at the sub-start code, so response type is byte
    // 15, command class 19, data length 22 and data 23 onwards.
    const Bytes& reply = *answer.message;
    EXPECT_EQ(reply[15], c.response_type);
    EXPECT_EQ(reply[19], 0x31);
    EXPECT_TRUE(SameBytes(std::span(reply).subspan(23, reply[22]), c.reply_data));
    // The text is tested through a string_view because comparing the char pointers would compare
    // addresses. A refused SET must report no change, and an accepted one exactly one.
    EXPECT_EQ(answer.changes, std::string_view(c.change).empty() ? std::vector<std::string>{}
                                                                 : std::vector<std::string>{c.change});
  }
}

TEST(NodesimRdm, GetsReturnTheTextsAndPersonalities) {
  RdmFixture fixture(FixtureOne(), FixtureFault::kNone, 100);
  // Returns just the parameter data, cut by the length byte so that the checksum stays out. The
  // response type is not looked at, so a NACK comes back as its two reason bytes.
  const auto text_of = [&](std::uint16_t pid, Bytes data = {}) {
    const Bytes reply = *fixture.Handle(FixtureRequest(0x20, pid, std::move(data))).message;
    return Bytes(reply.begin() + 23, reply.begin() + 23 + reply[22]);
  };
  EXPECT_EQ(text_of(0x0081), Text("KORVELAN", 8));
  EXPECT_EQ(text_of(0x0080), Text("LUMIVANE sim par", 16));
  EXPECT_EQ(text_of(0x0082), Text("Fixture 1", 9));
  // The description repeats the personality number, then gives its footprint high byte first,
  // 0x0010 for 16 slots, then the text.
  EXPECT_EQ(text_of(0x00E1, {0x02}), Cat({{0x02, 0x00, 0x10}, Text("16 channel mode", 15)}));
  EXPECT_EQ(text_of(0x00E1, {0x05}), (Bytes{0x00, 0x06}));  // NACK: data out of range
  EXPECT_EQ(text_of(0x00F0), (Bytes{0x00, 0x01}));
  EXPECT_EQ(text_of(0x1000), (Bytes{0x00}));
}

TEST(NodesimRdm, RequestWithAWrongChecksumIsNotAnswered) {
  SimNode node = NodeWithFixture();
  Bytes request = kGetDeviceInfo;
  // Flipping the lowest bit of the last byte turns the checksum from 0x0323 into 0x0322 and leaves
  // the message itself intact. The request is still logged, so a user can see why no reply came.
  request.back() ^= 0x01;
  const nodesim::Reaction reaction = node.Handle({request, kController, true});
  EXPECT_TRUE(reaction.sends.empty());
  ASSERT_EQ(reaction.lines.size(), 1u);
  EXPECT_NE(reaction.lines[0].text.find("bad checksum; not answered"), std::string::npos);
}

TEST(NodesimRdm, RequestForAnUnknownUidOrAnotherUniverseIsNotAnswered) {
  SimNode node = NodeWithFixture();
  Bytes other_uid = kGetDeviceInfo;
  other_uid[24 + 7] = 0x02;
  EXPECT_TRUE(node.Handle({other_uid, kController, true}).sends.empty());
  Bytes other_universe = kGetDeviceInfo;
  // Byte 23 is the Address in the ArtRdm header, outside the bytes the RDM checksum covers. The
  // request now names universe 0x124, where NodeWith attached no fixture.
  other_universe[23] = 0x24;
  EXPECT_TRUE(node.Handle({other_universe, kController, true}).sends.empty());
}

// How one fault shows in the reply packet and in the log. When answers is false there is no
// packet, and the three numbers after it are not compared.
struct FaultCase {
  FixtureFault fault;
  bool answers;
  std::uint8_t response_type;
  unsigned delay_ms;
  // The checksum carried in the reply minus the one worked out from its bytes: 0 when right, 1 for
  // the fault that adds one.
  int checksum_error;
  const char* line_end;
};

TEST(NodesimRdm, MisbehavingFixturesAnswerAsTheirFaultSays) {
  const FaultCase cases[] = {
      {FixtureFault::kSilent, false, 0, 0, 0, "GET DEVICE_INFO -> no answer (silent)"},
      {FixtureFault::kNack, true, 0x02, 0, 0, "GET DEVICE_INFO -> NACK (nack)"},
      {FixtureFault::kAckTimer, true, 0x01, 0, 0, "GET DEVICE_INFO -> ACK_TIMER (ack-timer)"},
      {FixtureFault::kLate, true, 0x00, 100, 0, "GET DEVICE_INFO -> ACK after 100 ms (late)"},
      {FixtureFault::kBadChecksum, true, 0x00, 0, 1,
       "GET DEVICE_INFO -> ACK with a wrong checksum (bad-checksum)"},
  };
  for (const FaultCase& c : cases) {
    SCOPED_TRACE(std::string(nodesim::FixtureFaultName(c.fault)));
    SimNode node = NodeWithFixture(c.fault);
    const nodesim::Reaction reaction = node.Handle({kGetDeviceInfo, kController, true});
    ASSERT_EQ(reaction.sends.size(), c.answers ? 1u : 0u);
    ASSERT_EQ(reaction.lines.size(), 1u);
    // Only the end is compared, since the start of the line, with node, poller, universe and UID,
    // does not depend on the fault.
    EXPECT_TRUE(reaction.lines[0].text.ends_with(c.line_end)) << reaction.lines[0].text;
    // A silent fixture sends nothing, so sends[0] below would not exist.
    if (!c.answers) continue;
    const Bytes& reply = reaction.sends[0].bytes;
    EXPECT_EQ(reply[24 + 15], c.response_type);
    EXPECT_EQ(reaction.sends[0].delay_ms, c.delay_ms);
    // The sum starts at 0xCC because the checksum includes the start code that ArtRdm does not
    // carry. The loop skips the header and stops before the last two bytes, which are the checksum
    // itself.
    unsigned sum = 0xCC;
    for (std::size_t i = 24; i + 2 < reply.size(); ++i) sum += reply[i];
    const unsigned carried = reply[reply.size() - 2] << 8 | reply.back();
    // An RDM checksum keeps the low 16 bits of the sum. The cast makes the difference signed, so a
    // carried value that is too low would show as negative. For a sum of 0x0381, a carried 0x0382
    // gives 1.
    EXPECT_EQ(static_cast<int>(carried - (sum & 0xFFFF)), c.checksum_error);
  }
}

TEST(NodesimRdm, NackingFixtureAppliesNoSet) {
  SimNode node = NodeWithFixture(FixtureFault::kNack);
  node.Handle({kSetStartAddress17, kController, true});
  // A NACK must leave the state alone: the address stays at 1 although the request asked for 17.
  EXPECT_EQ(node.Fixtures(0)[0].Settings().start_address, 1);
}

// Runs command line arguments through the parser and builds the roster from the result. EXPECT is
// used because a fatal ASSERT cannot return from a function that has a return value, so a parse
// error is reported and the roster is still built.
nodesim::Roster RosterOf(std::vector<std::string_view> args) {
  const nodesim::ParsedOptions parsed = nodesim::ParseOptions(args);
  EXPECT_EQ(parsed.error, "");
  return nodesim::BuildRoster(parsed.options);
}

TEST(NodesimRdm, OptionsGiveEachNodeItsFixturesWithConsecutiveAddresses) {
  // Three fixtures is the default for both nodes, and 2=1 overrides it for node 2. The outer index
  // of roster.fixtures is the node and the inner one the fixture, both from 0.
  const nodesim::Roster roster =
      RosterOf({"--nodes", "2", "--fixtures", "3", "--node-fixtures", "2=1", "--personalities", "8,4"});
  ASSERT_EQ(roster.error, "");
  ASSERT_EQ(roster.fixtures.size(), 2u);
  ASSERT_EQ(roster.fixtures[0].size(), 3u);
  ASSERT_EQ(roster.fixtures[1].size(), 1u);
  // A UID is manufacturer 4C56, then the node number, then the fixture's number on that node: 0001
  // and 0003 here.
  EXPECT_EQ(roster.fixtures[0][2].Uid(), 0x4C5600010003u);
  // Each fixture takes 8 slots, the footprint of the first personality listed, so the three on
  // node 1 start at 1, 9 and 17.
  EXPECT_EQ(roster.fixtures[0][2].Settings().start_address, 17);
  EXPECT_EQ(roster.fixtures[0][2].Footprint(), 8);
  EXPECT_EQ(roster.fixtures[1][0].Uid(), 0x4C5600020001u);
  // Labels count on across nodes, unlike UIDs: after three fixtures on node 1, the first on node 2
  // is number 4.
  EXPECT_EQ(roster.fixtures[1][0].Settings().label, "Fixture 4");
}

TEST(NodesimRdm, DuplicateUidFixtureTakesTheFirstFixturesUid) {
  // The fault option numbers fixtures across all nodes. With two on each node, fixture 3 is the
  // first on node 2, so the shared UID turns up on two different nodes.
  const nodesim::Roster roster =
      RosterOf({"--nodes", "2", "--fixtures", "2", "--fixture-fault", "3=duplicate-uid"});
  ASSERT_EQ(roster.error, "");
  EXPECT_EQ(roster.fixtures[1][0].Uid(), roster.fixtures[0][0].Uid());
}

TEST(NodesimRdm, AtMost600FixturesInAll) {
  // The limit applies to the total and is inclusive: 3 times 200 is exactly 600 and passes, while
  // 4 times 200 is 800 and is refused when the roster is built.
  EXPECT_EQ(RosterOf({"--nodes", "3", "--fixtures", "200"}).error, "");
  EXPECT_EQ(RosterOf({"--nodes", "4", "--fixtures", "200"}).error, "800 fixtures asked for; at most 600");
  // An unknown fault name is refused earlier, by the option parser, so no roster is needed to see
  // the error.
  EXPECT_NE(nodesim::ParseOptions(std::vector<std::string_view>{"--fixture-fault", "1=loud"}).error, "");
}

}  // namespace
}  // namespace nodesim_test
