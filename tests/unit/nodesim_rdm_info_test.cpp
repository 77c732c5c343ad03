// What a simulated fixture tells a technician: its supported parameters, software version, hours,
// sensors and status messages; the queue behind ACK_TIMER and QUEUED_MESSAGE; answers in ACK_OVERFLOW
// parts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nodesim/rdm_fixture.h"
#include "tests/unit/nodesim_packets.h"

namespace nodesim_test {
namespace {

using nodesim::FixtureAnswer;
using nodesim::FixtureFault;
using nodesim::RdmFixture;

constexpr std::uint8_t kGet = 0x20;
constexpr std::uint8_t kSet = 0x30;

// A fixture with two sensors (a temperature that keeps its extremes and a recorded value, a voltage that
// keeps neither), both hour counters and two status messages waiting.
nodesim::FixtureSettings InfoFixture() {
  nodesim::FixtureSettings settings = FixtureOne();
  settings.software_label = "LUMIVANE sim 1.0.35";
  settings.personalities = {{12, "12 channel mode"}};
  nodesim::Sensor temperature;
  temperature.type = 0x00;
  temperature.unit = 0x01;
  temperature.range_min = -40;
  temperature.range_max = 150;
  temperature.normal_min = 10;
  temperature.normal_max = 80;
  temperature.recorded_support = 0x03;
  temperature.description = "Lamp temperature";
  temperature.value = 41;
  temperature.lowest = 18;
  temperature.highest = 48;
  temperature.recorded = 39;
  nodesim::Sensor voltage;
  voltage.type = 0x01;
  voltage.unit = 0x04;
  voltage.range_max = 300;
  voltage.normal_min = 200;
  voltage.normal_max = 250;
  voltage.description = "Supply voltage";
  voltage.value = 230;
  voltage.lowest = 7;  // kept by no one: the definition says this sensor records nothing
  settings.sensors = {temperature, voltage};
  settings.device_hours = 1201;
  settings.lamp_hours = 301;
  settings.status_messages = {{0, 0x03, 0x0021, 0, 85}, {0, 0x02, 0x0011, 0, 0}};
  return settings;
}

// The parts of an answer a case looks at.
struct Reply {
  std::uint8_t response_type;
  std::uint8_t message_count;
  std::uint8_t command_class;
  std::uint16_t pid;
  Bytes data;
};

Reply ReplyOf(const FixtureAnswer& answer) {
  EXPECT_TRUE(answer.message.has_value()) << answer.summary;
  if (!answer.message) return {0xFF, 0, 0, 0, {}};
  const Bytes& m = *answer.message;
  return {m[15], m[16], m[19], static_cast<std::uint16_t>(m[20] << 8 | m[21]),
          Bytes(m.begin() + 23, m.begin() + 23 + m[22])};
}

TEST(NodesimRdmInfo, SupportedParametersListEveryOptionalParameterTheFixtureHas) {
  RdmFixture fixture(InfoFixture(), FixtureFault::kNone, 100);
  const FixtureAnswer answer = fixture.Handle(FixtureRequest(kGet, 0x0050));
  ASSERT_TRUE(answer.message.has_value());
  const Bytes expected = {
      0x01, 0x2E,                          // sub-start code, length 46
      0x88, 0x88, 0x00, 0x00, 0x00, 0x01,  // destination: the controller
      0x4C, 0x56, 0x00, 0x02, 0x00, 0x01,  // source: the fixture
      0x09, 0x00, 0x00, 0x00, 0x00,        // TN 9, ACK, nothing queued, sub-device 0
      0x21, 0x00, 0x50, 0x16,              // GET response, SUPPORTED_PARAMETERS, PDL 22
      0x00, 0x20, 0x00, 0x30,              // QUEUED_MESSAGE, STATUS_MESSAGES
      0x00, 0x80, 0x00, 0x81, 0x00, 0x82,  // model, manufacturer, label
      0x00, 0xE0, 0x00, 0xE1,              // personality and its description
      0x02, 0x00, 0x02, 0x01,              // SENSOR_DEFINITION, SENSOR_VALUE
      0x04, 0x00, 0x04, 0x01,              // DEVICE_HOURS, LAMP_HOURS
      0x06, 0xE3,                          // checksum
  };
  EXPECT_TRUE(SameBytes(*answer.message, expected));

  // Without sensors and lamp hours those parameters are neither listed nor answered.
  nodesim::FixtureSettings plain = InfoFixture();
  plain.sensors.clear();
  plain.lamp_hours.reset();
  RdmFixture bare(plain, FixtureFault::kNone, 100);
  EXPECT_EQ(ReplyOf(bare.Handle(FixtureRequest(kGet, 0x0050))).data,
            (Bytes{0x00, 0x20, 0x00, 0x30, 0x00, 0x80, 0x00, 0x81, 0x00, 0x82, 0x00, 0xE0, 0x00, 0xE1, 0x04,
                   0x00}));
  EXPECT_EQ(ReplyOf(bare.Handle(FixtureRequest(kGet, 0x0200, {0x00}))).data, (Bytes{0x00, 0x00}));
  EXPECT_EQ(ReplyOf(bare.Handle(FixtureRequest(kGet, 0x0401))).data, (Bytes{0x00, 0x00}));
}

struct InfoCase {
  const char* name;
  std::uint8_t command_class;
  std::uint16_t pid;
  Bytes data;
  std::uint8_t response_type;
  Bytes reply;
};

TEST(NodesimRdmInfo, EachInformationParameterAnswersAsE120Says) {
  const InfoCase cases[] = {
      {"software version label", kGet, 0x00C0, {}, 0x00, Text("LUMIVANE sim 1.0.35", 19)},
      {"device hours", kGet, 0x0400, {}, 0x00, {0x00, 0x00, 0x04, 0xB1}},
      {"lamp hours", kGet, 0x0401, {}, 0x00, {0x00, 0x00, 0x01, 0x2D}},
      {"temperature definition",
       kGet,
       0x0200,
       {0x00},
       0x00,
       Cat({{0x00, 0x00, 0x01, 0x00},  // sensor 0, temperature, centigrade, no prefix
            {0xFF, 0xD8, 0x00, 0x96, 0x00, 0x0A, 0x00, 0x50,
             0x03},  // range -40..150, normal 10..80, both kept
            Text("Lamp temperature", 16)})},
      {"voltage definition",
       kGet,
       0x0200,
       {0x01},
       0x00,
       Cat({{0x01, 0x01, 0x04, 0x00},  // sensor 1, voltage, V AC RMS
            {0x00, 0x00, 0x01, 0x2C, 0x00, 0xC8, 0x00, 0xFA,
             0x00},  // range 0..300, normal 200..250, none kept
            Text("Supply voltage", 14)})},
      {"no sensor 2", kGet, 0x0200, {0x02}, 0x02, {0x00, 0x06}},
      {"definition without a sensor number", kGet, 0x0200, {}, 0x02, {0x00, 0x01}},
      {"temperature value",
       kGet,
       0x0201,
       {0x00},
       0x00,
       {0x00, 0x00, 0x29, 0x00, 0x12, 0x00, 0x30, 0x00, 0x27}},
      {"voltage value reads 0 for what it does not keep",
       kGet,
       0x0201,
       {0x01},
       0x00,
       {0x01, 0x00, 0xE6, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
      {"GET of every sensor at once", kGet, 0x0201, {0xFF}, 0x02, {0x00, 0x06}},
      {"software version label is GET only", kSet, 0x00C0, {'X'}, 0x02, {0x00, 0x05}},
      {"SUPPORTED_PARAMETERS is GET only", kSet, 0x0050, {}, 0x02, {0x00, 0x05}},
      {"SENSOR_DEFINITION is GET only", kSet, 0x0200, {0x00}, 0x02, {0x00, 0x05}},
      {"STATUS_MESSAGES is GET only", kSet, 0x0030, {0x02}, 0x02, {0x00, 0x05}},
      {"QUEUED_MESSAGE is GET only", kSet, 0x0020, {0x02}, 0x02, {0x00, 0x05}},
      {"hours of the wrong size", kSet, 0x0400, {0x01, 0x02}, 0x02, {0x00, 0x01}},
  };
  for (const InfoCase& c : cases) {
    SCOPED_TRACE(c.name);
    RdmFixture fixture(InfoFixture(), FixtureFault::kNone, 100);
    const Reply reply = ReplyOf(fixture.Handle(FixtureRequest(c.command_class, c.pid, c.data)));
    EXPECT_EQ(reply.response_type, c.response_type);
    EXPECT_EQ(reply.command_class, c.command_class + 1);
    EXPECT_EQ(reply.pid, c.pid);
    EXPECT_TRUE(SameBytes(reply.data, c.reply));
  }
}

TEST(NodesimRdmInfo, DeviceInfoCountsTheSensors) {
  RdmFixture fixture(InfoFixture(), FixtureFault::kNone, 100);
  const Reply reply = ReplyOf(fixture.Handle(FixtureRequest(kGet, 0x0060)));
  ASSERT_EQ(reply.data.size(), 19u);
  EXPECT_EQ(reply.data[18], 2);
}

TEST(NodesimRdmInfo, SetsResetSensorsAndHoursAndSayWhatChanged) {
  RdmFixture fixture(InfoFixture(), FixtureFault::kNone, 100);
  FixtureAnswer reset = fixture.Handle(FixtureRequest(kSet, 0x0201, {0x00}));
  EXPECT_EQ(ReplyOf(reset).data, (Bytes{0x00, 0x00, 0x29, 0x00, 0x29, 0x00, 0x29, 0x00, 0x29}));
  EXPECT_EQ(reset.changes, std::vector<std::string>{"sensor 0 reset"});
  FixtureAnswer all = fixture.Handle(FixtureRequest(kSet, 0x0201, {0xFF}));
  EXPECT_EQ(ReplyOf(all).data, (Bytes{0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}));
  EXPECT_EQ(ReplyOf(fixture.Handle(FixtureRequest(kSet, 0x0201, {0x02}))).data, (Bytes{0x00, 0x06}));

  FixtureAnswer hours = fixture.Handle(FixtureRequest(kSet, 0x0400, {0x00, 0x00, 0x00, 0x00}));
  EXPECT_EQ(ReplyOf(hours).response_type, 0x00);
  EXPECT_EQ(hours.changes, std::vector<std::string>{"device hours 1201 -> 0"});
  EXPECT_EQ(ReplyOf(fixture.Handle(FixtureRequest(kGet, 0x0400))).data, (Bytes{0x00, 0x00, 0x00, 0x00}));
  FixtureAnswer lamp = fixture.Handle(FixtureRequest(kSet, 0x0401, {0x00, 0x00, 0x01, 0x00}));
  EXPECT_EQ(lamp.changes, std::vector<std::string>{"lamp hours 301 -> 256"});
}

TEST(NodesimRdmInfo, ReadingStatusMessagesClearsThemAndLastMessageSendsThemAgain) {
  RdmFixture fixture(InfoFixture(), FixtureFault::kNone, 100);
  const Bytes warning = {0x00, 0x00, 0x03, 0x00, 0x21, 0x00, 0x00, 0x00, 0x55};  // sub-device 0, STS_OVERTEMP
  const Bytes advisory = {0x00, 0x00, 0x02, 0x00, 0x11, 0x00, 0x00, 0x00, 0x00};  // STS_LAMP_DOUSED

  // A warning request returns warnings and worse only, and clears what it returned.
  const FixtureAnswer first = fixture.Handle(FixtureRequest(kGet, 0x0030, {0x03}));
  EXPECT_EQ(ReplyOf(first).data, warning);
  EXPECT_EQ(first.changes, std::vector<std::string>{"1 status message read and cleared"});
  EXPECT_EQ(ReplyOf(fixture.Handle(FixtureRequest(kGet, 0x0030, {0x03}))).data, Bytes{});
  EXPECT_EQ(ReplyOf(fixture.Handle(FixtureRequest(kGet, 0x0030, {0x02}))).data, advisory);
  EXPECT_EQ(ReplyOf(fixture.Handle(FixtureRequest(kGet, 0x0030, {0x01}))).data, advisory);
  EXPECT_EQ(ReplyOf(fixture.Handle(FixtureRequest(kGet, 0x0030, {0x02}))).data, Bytes{});
  EXPECT_TRUE(fixture.Settings().status_messages.empty());

  const Reply bad_type = ReplyOf(fixture.Handle(FixtureRequest(kGet, 0x0030, {0x05})));
  EXPECT_EQ(bad_type.response_type, 0x02);
  EXPECT_EQ(bad_type.data, (Bytes{0x00, 0x06}));
  EXPECT_EQ(ReplyOf(fixture.Handle(FixtureRequest(kGet, 0x0030))).data, (Bytes{0x00, 0x01}));
}

TEST(NodesimRdmInfo, QueuedMessageWithNothingQueuedAnswersStatusMessages) {
  RdmFixture fixture(InfoFixture(), FixtureFault::kNone, 100);
  const Reply reply = ReplyOf(fixture.Handle(FixtureRequest(kGet, 0x0020, {0x02})));
  EXPECT_EQ(reply.response_type, 0x00);
  EXPECT_EQ(reply.command_class, 0x21);
  EXPECT_EQ(reply.pid, 0x0030);
  EXPECT_EQ(reply.data, (Bytes{0x00, 0x00, 0x03, 0x00, 0x21, 0x00, 0x00, 0x00, 0x55,     // the warning
                               0x00, 0x00, 0x02, 0x00, 0x11, 0x00, 0x00, 0x00, 0x00}));  // the advisory
}

TEST(NodesimRdmInfo, AckTimerFirstFixtureQueuesItsAnswerUntilItsTimeIsUp) {
  RdmFixture fixture(InfoFixture(), FixtureFault::kAckTimerFirst, 100);
  // SET DMX_START_ADDRESS 17 at 1000 ms: applied at once, answered with ACK_TIMER 0.3 s.
  const FixtureAnswer set = fixture.Handle(FixtureRequest(kSet, 0x00F0, {0x00, 0x11}), 1000);
  ASSERT_TRUE(set.message.has_value());
  EXPECT_TRUE(SameBytes(*set.message, Bytes{
                                          0x01, 0x1A,                          // length 26
                                          0x88, 0x88, 0x00, 0x00, 0x00, 0x01,  // destination
                                          0x4C, 0x56, 0x00, 0x02, 0x00, 0x01,  // source
                                          0x09, 0x01, 0x01, 0x00, 0x00,        // TN 9, ACK_TIMER, 1 queued
                                          0x31, 0x00, 0xF0, 0x02,              // SET response, PDL 2
                                          0x00, 0x03,                          // 3 tenths of a second
                                          0x03, 0xCE,                          // checksum
                                      }));
  EXPECT_EQ(set.changes, std::vector<std::string>{"DMX start address 1 -> 17"});
  EXPECT_EQ(fixture.Settings().start_address, 17);

  // A second request queues behind the first.
  EXPECT_EQ(ReplyOf(fixture.Handle(FixtureRequest(kGet, 0x0082), 1050)).response_type, 0x01);
  EXPECT_EQ(fixture.QueuedCount(), 2u);

  // Asked too early, QUEUED_MESSAGE says how much longer (200 ms left: 2 tenths).
  const Reply early = ReplyOf(fixture.Handle(FixtureRequest(kGet, 0x0020, {0x02}), 1100));
  EXPECT_EQ(early.response_type, 0x01);
  EXPECT_EQ(early.pid, 0x0020);
  EXPECT_EQ(early.data, (Bytes{0x00, 0x02}));

  // Once ready, the queued answers come in order with their own command class and PID.
  const FixtureAnswer queued = fixture.Handle(FixtureRequest(kGet, 0x0020, {0x02}), 1300);
  ASSERT_TRUE(queued.message.has_value());
  EXPECT_TRUE(
      SameBytes(*queued.message, Bytes{
                                     0x01, 0x18,                          // length 24
                                     0x88, 0x88, 0x00, 0x00, 0x00, 0x01,  // destination
                                     0x4C, 0x56, 0x00, 0x02, 0x00, 0x01,  // source
                                     0x09, 0x00, 0x01, 0x00, 0x00,        // TN 9, ACK, 1 still queued
                                     0x31, 0x00, 0xF0, 0x00,  // SET response, DMX_START_ADDRESS, PDL 0
                                     0x03, 0xC6,              // checksum
                                 }));
  const Reply label = ReplyOf(fixture.Handle(FixtureRequest(kGet, 0x0020, {0x02}), 1400));
  EXPECT_EQ(label.response_type, 0x00);
  EXPECT_EQ(label.message_count, 0);
  EXPECT_EQ(label.command_class, 0x21);
  EXPECT_EQ(label.pid, 0x0082);
  EXPECT_EQ(label.data, Text("Fixture 1", 9));

  // With the queue empty, QUEUED_MESSAGE falls back to STATUS_MESSAGES.
  EXPECT_EQ(ReplyOf(fixture.Handle(FixtureRequest(kGet, 0x0020, {0x02}), 1500)).pid, 0x0030);
}

TEST(NodesimRdmInfo, AckOverflowFixtureSendsLongAnswersInPartsForTheSameRequestRepeated) {
  RdmFixture fixture(InfoFixture(), FixtureFault::kAckOverflow, 100);
  const Bytes whole = {0x00, 0x20, 0x00, 0x30, 0x00, 0x80, 0x00, 0x81, 0x00, 0x82, 0x00,
                       0xE0, 0x00, 0xE1, 0x02, 0x00, 0x02, 0x01, 0x04, 0x00, 0x04, 0x01};
  const Reply first = ReplyOf(fixture.Handle(FixtureRequest(kGet, 0x0050, {}, 1)));
  EXPECT_EQ(first.response_type, 0x03);
  EXPECT_EQ(first.data, Bytes(whole.begin(), whole.begin() + 8));
  // Another parameter between the parts is answered on its own and starts the long answer afresh.
  EXPECT_EQ(ReplyOf(fixture.Handle(FixtureRequest(kGet, 0x00F0, {}, 2))).response_type, 0x00);
  Bytes assembled;
  std::vector<std::uint8_t> types;
  for (std::uint8_t tn = 3; tn < 6; ++tn) {
    const Reply part = ReplyOf(fixture.Handle(FixtureRequest(kGet, 0x0050, {}, tn)));
    types.push_back(part.response_type);
    assembled.insert(assembled.end(), part.data.begin(), part.data.end());
  }
  EXPECT_EQ(types, (std::vector<std::uint8_t>{0x03, 0x03, 0x00}));
  EXPECT_EQ(assembled, whole);
}

}  // namespace
}  // namespace nodesim_test
