// The RDM parameter browser: "Details..." on the RDM page reads the chosen device through the request
// layer, one request after another on the window's tick and its replies, never waiting in a handler;
// the page's own reply handler still logs every answer.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "rdm/rdm_browser_window.h"
#include "tests/support/rdm_packets.h"
#include "tests/support/test_program.h"
#include "tests/unit/rdm_golden_packets.h"

namespace {

using lumivane::TFormRdmInfo;
using lumivane::testing::ArtRdmResponse;
using lumivane::testing::Bytes;
using lumivane::testing::TestProgram;
using lumivane::testing::WithTestSideChecksum;
using Lines = std::vector<std::string>;
using std::chrono::milliseconds;

const std::string kNode = "192.168.1.20";

// A GET response of the device 0D0A:00000123 to the controller, for the request of this transaction.
Bytes Answer(std::uint8_t transaction, std::uint16_t pid, const Bytes& data,
             std::uint8_t response_type = 0x00) {
  Bytes message = {0x01,                                         // sub-start code
                   static_cast<std::uint8_t>(24 + data.size()),  // message length
                   0x88,
                   0x88,
                   0x00,
                   0x00,
                   0x00,
                   0x01,  // destination: the controller
                   0x0D,
                   0x0A,
                   0x00,
                   0x00,
                   0x01,
                   0x23,           // source: the device
                   transaction,    // transaction number
                   response_type,  // response type
                   0x00,           // message count
                   0x00,
                   0x00,  // sub-device: root
                   0x21,  // GET_COMMAND_RESPONSE
                   static_cast<std::uint8_t>(pid >> 8),
                   static_cast<std::uint8_t>(pid),           // PID
                   static_cast<std::uint8_t>(data.size())};  // PDL
  message.insert(message.end(), data.begin(), data.end());
  message.insert(message.end(), {0x00, 0x00});  // checksum, summed on the test's side
  return ArtRdmResponse(WithTestSideChecksum(message));
}

// clang-format off
const Bytes kDeviceInfo = {
    0x01, 0x00,              // RDM protocol 1.0
    0x00, 0x05,              // model ID
    0x01, 0x01,              // product category: fixed fixture
    0x01, 0x00, 0x00, 0x00,  // software version ID
    0x00, 0x0C,              // footprint 12
    0x01, 0x03,              // personality 1 of 3
    0x00, 0x01,              // start address 1
    0x00, 0x00,              // sub-devices 0
    0x01,                    // sensors 1
};
const Bytes kSupported = {0x00, 0x50, 0x00, 0xC0, 0x02, 0x00, 0x02, 0x01, 0x00, 0x30, 0x04, 0x00};
const Bytes kSensorDefinition = {
    0x00,        // sensor 0
    0x00,        // type: temperature
    0x01,        // unit: centigrade
    0x00,        // prefix: none
    0x00, 0x00,  // range minimum 0
    0x00, 0x96,  // range maximum 150
    0x00, 0x00,  // normal minimum 0
    0x00, 0x50,  // normal maximum 80
    0x02,        // lowest and highest kept, no recorded value
    'L', 'a', 'm', 'p', ' ', 't', 'e', 'm', 'p',
};
Bytes SensorValue(std::uint8_t present) {
  return {0x00,           // sensor 0
          0x00, present,  // present value
          0x00, 0x14,     // lowest 20
          0x00, 0x37,     // highest 55
          0x00, 0x00};    // recorded: not kept
}
const Bytes kStatus = {
    0x00, 0x00,  // sub-device: root
    0x03,        // warning
    0x00, 0x21,  // over temperature
    0x00, 0x01,  // sensor 1
    0x00, 0x50,  // at 80 degrees
};
// clang-format on

class RdmBrowser : public ::testing::Test {
 protected:
  RdmBrowser() {
    program.Receive(lumivane::golden::TodData(0, 0, 0x00, {lumivane::golden::kThreeUids[0]},
                                              lumivane::golden::kFirstUidCheck),
                    kNode);
    program.Endpoint().Take();
    program.NewLog();
  }
  TFormRdmInfo& Window() { return *program.Form1().RdmBrowser; }
  // The one request the browser sent since the last look (unicast to the node; the page's own polling
  // goes to the broadcast address): its PID, data and transaction.
  struct Request {
    std::uint16_t pid = 0;
    Bytes data;
    std::uint8_t transaction = 0;
  };
  Request Sent() {
    std::vector<lumivane::testing::FakeEndpoint::Sent> sent;
    for (auto& s : program.Endpoint().Take()) {
      if (s.host == kNode) sent.push_back(std::move(s));
    }
    EXPECT_EQ(sent.size(), 1u);
    if (sent.size() != 1 || sent[0].bytes.size() < 49) return {};
    const Bytes& b = sent[0].bytes;
    EXPECT_EQ(b.size(), 49u + b[46]);  // exact length: header, message, checksum
    return {static_cast<std::uint16_t>(b[44] << 8 | b[45]), Bytes(b.begin() + 47, b.end() - 2), b[38]};
  }
  // Answers the request in flight and returns the next one.
  Request Answered(const Request& r, const Bytes& data) {
    program.Receive(Answer(r.transaction, r.pid, data), kNode);
    return Sent();
  }

  TestProgram program;
};

TEST_F(RdmBrowser, DetailsAsksTheDeviceInTurnAndShowsEachAnswer) {
  program.Form1().ButtonRdmDetails->UserClick();
  ASSERT_TRUE(Window().Visible());
  // clang-format off
  const Bytes device_info_request = {
      'A', 'r', 't', '-', 'N', 'e', 't', 0x00,         // ID
      0x00, 0x83,                                      // OpCode ArtRdm
      0x00, 0x0E,                                      // ProtVer 14
      0x01,                                            // RDM 1.0
      0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // filler and spares
      0x00,                                            // Net of Port-Address 0
      0x00,                                            // ArProcess
      0x00,                                            // Sub-Net and Universe
      0x01,                                            // sub-start code
      0x18,                                            // message length 24
      0x0D, 0x0A, 0x00, 0x00, 0x01, 0x23,              // destination: the device chosen
      0x88, 0x88, 0x00, 0x00, 0x00, 0x01,              // source: the controller
      0x00,                                            // transaction 0
      0x01,                                            // port ID
      0x00,                                            // message count
      0x00, 0x00,                                      // sub-device: root
      0x20,                                            // GET_COMMAND
      0x00, 0x60,                                      // DEVICE_INFO
      0x00,                                            // no parameter data
      0x02, 0xB2,                                      // checksum: 0xCC + the bytes from 0x01 on
  };
  // clang-format on
  EXPECT_TRUE(program.Endpoint().SentExactly({{kNode, device_info_request}}));
  Request r{0x0060, {}, 0x00};
  r = Answered(r, kDeviceInfo);
  EXPECT_EQ(r.pid, 0x0050);  // SUPPORTED_PARAMETERS
  // The page's own handler saw the answer and logged it as it logs its own.
  EXPECT_EQ(program.NewLog(), Lines{"Receive from IP192.168.1.20 RDM_GET_COMMAND_RESPONSE PID:0x0060"});
  r = Answered(r, kSupported);
  EXPECT_EQ(r.pid, 0x00C0);  // SOFTWARE_VERSION_LABEL
  r = Answered(r, {'v', '1', '.', '2'});
  EXPECT_EQ(r.pid, 0x0200);  // SENSOR_DEFINITION of sensor 0
  EXPECT_EQ(r.data, Bytes{0x00});
  r = Answered(r, kSensorDefinition);
  EXPECT_EQ(r.pid, 0x0201);  // SENSOR_VALUE of sensor 0
  EXPECT_EQ(r.data, Bytes{0x00});
  EXPECT_EQ(Window().MemoInfo->Line(1), "Reading... (3 requests waiting)");
  r = Answered(r, SensorValue(41));
  EXPECT_EQ(r.pid, 0x0030);  // STATUS_MESSAGES, advisories and worse
  EXPECT_EQ(r.data, Bytes{0x02});
  r = Answered(r, kStatus);
  EXPECT_EQ(r.pid, 0x0400);  // DEVICE_HOURS; LAMP_HOURS is not in the list
  program.Receive(Answer(r.transaction, r.pid, {0x00, 0x00, 0x04, 0xD2}), kNode);
  EXPECT_TRUE(program.Endpoint().Take().empty());
  EXPECT_EQ(Window().MemoInfo->Lines(),
            (Lines{
                "UID: 0d0a:00000123  node: 192.168.1.20  Port-Address: 0",
                "Read.",
                "Software version: v1.2",
                "Model ID: 0x0005  category: 0x0101  software version ID: 0x01000000",
                "Footprint: 12  personality: 1 of 3  start address: 1",
                "Sub-devices: 0  sensors: 1",
                "Device hours: 1234  lamp hours: -",
                "Sensors:",
                "  0 Lamp temp (temperature): 41 °C  lowest 20 °C, highest 55 °C  normal 0..80",
                "Status messages (reading them clears them on the device):",
                "  sub-device 0 warning 0x0021: Sensor 1 over temp at 80 degrees C",
                "Supported parameters (6):",
                "  0x0050 supported_parameters",
                "  0x00c0 software_version_label",
                "  0x0200 sensor_definition",
                "  0x0201 sensor_value",
                "  0x0030 status_messages",
                "  0x0400 device_hours",
            }));

  // Refresh asks the sensors' values only, and shows the new one.
  Window().ButtonRefreshSensors->UserClick();
  r = Sent();
  EXPECT_EQ(r.pid, 0x0201);
  EXPECT_EQ(r.data, Bytes{0x00});
  program.Receive(Answer(r.transaction, r.pid, SensorValue(47)), kNode);
  EXPECT_TRUE(program.Endpoint().Take().empty());
  EXPECT_EQ(Window().MemoInfo->Line(8),
            "  0 Lamp temp (temperature): 47 °C  lowest 20 °C, highest 55 °C  normal 0..80");
}

TEST_F(RdmBrowser, ASilentDeviceIsAskedAgainOnTheTicksAndNamedInTheView) {
  program.Form1().ButtonRdmDetails->UserClick();  // returns at once: nothing waits for the device
  Request r = Sent();
  EXPECT_EQ(r.pid, 0x0060);
  program.Tick();
  for (const auto& s : program.Endpoint().Take()) EXPECT_NE(s.host, kNode) << "not due yet";
  for (std::uint8_t again : {1, 2}) {
    program.Clock().Advance(milliseconds(2000));
    program.Tick();
    r = Sent();
    EXPECT_EQ(r.pid, 0x0060);
    EXPECT_EQ(r.transaction, again);
  }
  program.Clock().Advance(milliseconds(2000));
  program.Tick();
  r = Sent();
  EXPECT_EQ(r.pid, 0x0050);  // given up on DEVICE_INFO; the next request goes out
  const Lines view = Window().MemoInfo->Lines();
  EXPECT_EQ(view.back(), "Not read: DEVICE_INFO: no answer from 0d0a:00000123 after 3 tries");
  // A NACK is named with its reason.
  program.Receive(Answer(r.transaction, r.pid, {0x00, 0x00}, 0x02), kNode);
  r = Sent();
  EXPECT_EQ(r.pid, 0x00C0);
  EXPECT_EQ(Window().MemoInfo->Lines().back(),
            "Not read: SUPPORTED_PARAMETERS: NACK reason 0x0000 (unknown PID)");
  program.NewLog();
}

TEST_F(RdmBrowser, ReadAgainForgetsTheAnswersOfTheReadBefore) {
  program.Form1().ButtonRdmDetails->UserClick();
  const Request first = Sent();
  Window().ButtonReadAgain->UserClick();  // queued behind the request in flight
  EXPECT_TRUE(program.Endpoint().Take().empty());
  program.Receive(Answer(first.transaction, first.pid, kDeviceInfo), kNode);
  // The first Read's answer is not shown; the second Read starts over with DEVICE_INFO.
  EXPECT_EQ(Window().MemoInfo->Lines().size(), 6u);
  EXPECT_EQ(Window().MemoInfo->Line(1), "Reading... (3 requests waiting)");
  const Request again = Sent();
  EXPECT_EQ(again.pid, 0x0060);
  program.NewLog();
}

TEST_F(RdmBrowser, DetailsWithoutADeviceSaysSoAndSendsNothing) {
  program.Form1().SpeedButton3->UserClick();  // clears the node and device lists
  program.NewLog();
  program.Form1().ButtonRdmDetails->UserClick();
  EXPECT_FALSE(Window().Visible());
  EXPECT_EQ(program.NewLog(), Lines{"Details: choose a device first"});
  EXPECT_TRUE(program.Endpoint().Take().empty());
}

}  // namespace
