// The E1.20 names (PIDs, NACK reasons, sensor and status numbers), UIDs as text, and the replies the
// request layer reads for a device's details.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "rdm/e120_names.h"
#include "rdm/e120_replies.h"
#include "rdm/uid_text.h"

namespace {

namespace rdm = lumivane::rdm;
using Bytes = std::vector<std::uint8_t>;

// Checks the E1.20 lookup tables, the UID text form and the reply parsers by passing literal input
// and comparing the result, so no test leaves state for another. Names are looked up from numbers
// and back, and a number without a name gives an empty string. The parsers take raw parameter data
// with the most significant byte first and return an optional, which stays empty when the text or
// the length does not fit.
TEST(E120Names, PidsReadByNameInAnyCaseOrByNumber) {
  struct Case {
    const char* text;
    std::optional<std::uint16_t> pid;
  };
  // The number forms are bounded to 16 bits: 0xFFFF is the last accepted value, while 0x10000 and
  // 65536 are the same number one above it. A bare "0x" or "e120_" is refused because nothing
  // follows the prefix, and "0x12g" because the whole text must be consumed.
  const Case cases[] = {
      {"device_label", 0x0082},
      {"DEVICE_LABEL", 0x0082},
      {"E120_DEVICE_LABEL", 0x0082},
      {"Sensor_Value", 0x0201},
      {"identify_device", 0x1000},
      {"queued_message", 0x0020},
      {"0x0082", 0x0082},
      {"0X82", 0x0082},
      {"130", 0x0082},
      {"0xFFFF", 0xFFFF},
      {"0x10000", std::nullopt},
      {"65536", std::nullopt},
      {"device label", std::nullopt},
      {"", std::nullopt},
      {"0x", std::nullopt},
      {"0x12g", std::nullopt},
      {"e120_", std::nullopt},
      {"-1", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(rdm::ParsePid(c.text), c.pid) << c.text;
}

TEST(E120Names, EveryNamedPidReadsBackToItsNumber) {
  // Without this check an empty table would skip the loop and the test would pass having compared
  // nothing.
  ASSERT_FALSE(rdm::E120Pids().empty());
  for (const rdm::PidName& p : rdm::E120Pids()) {
    // The two directions together keep the table one to one: a name or a number entered twice with
    // different partners fails for at least one of its rows.
    EXPECT_EQ(rdm::ParsePid(p.name), p.pid) << p.name;
    EXPECT_EQ(rdm::PidNameOf(p.pid), p.name);
  }
  EXPECT_EQ(rdm::PidNameOf(0x00C0), "software_version_label");
  EXPECT_EQ(rdm::PidNameOf(0x8000), "");
}

TEST(E120Names, NackReasonsAsTheFailureLineSaysThem) {
  EXPECT_EQ(rdm::NackReasonText(0x0006), "NACK reason 0x0006 (data out of range)");
  EXPECT_EQ(rdm::NackReasonText(0x0000), "NACK reason 0x0000 (unknown PID)");
  EXPECT_EQ(rdm::NackReasonText(0x0005), "NACK reason 0x0005 (unsupported command class)");
  EXPECT_EQ(rdm::NackReasonText(0x0009), "NACK reason 0x0009 (sub-device out of range)");
  EXPECT_EQ(rdm::NackReasonText(0x000A), "NACK reason 0x000A (proxy buffer full)");
  // A reason without a name keeps its four hex digits and drops the parentheses, so the failure
  // line still identifies it.
  EXPECT_EQ(rdm::NackReasonText(0x00AB), "NACK reason 0x00AB");
  EXPECT_EQ(rdm::NackReasonName(0x000B), "");
}

TEST(E120Names, SensorNumbersAndStatusTypes) {
  EXPECT_EQ(rdm::SensorTypeName(0x00), "temperature");
  EXPECT_EQ(rdm::SensorTypeName(0x20), "counter_16bit");
  EXPECT_EQ(rdm::SensorTypeName(0x7F), "other");
  // 0x80 directly follows 0x7F, the last named sensor type; 0x1D does the same after unit 0x1C.
  EXPECT_EQ(rdm::SensorTypeName(0x80), "");
  EXPECT_EQ(rdm::SensorUnitName(0x01), "centigrade");
  EXPECT_EQ(rdm::SensorUnitSymbol(0x01), "°C");
  EXPECT_EQ(rdm::SensorUnitName(0x1C), "byte");
  EXPECT_EQ(rdm::SensorUnitName(0x1D), "");
  EXPECT_EQ(rdm::SensorPrefixName(0x03), "milli");
  EXPECT_EQ(rdm::SensorPrefixSymbol(0x13), "k");
  // The prefix numbers have a gap: 0x0B is unnamed although the higher 0x13 has a symbol, so a
  // plain upper bound on the number would not do.
  EXPECT_EQ(rdm::SensorPrefixName(0x0B), "");
  EXPECT_EQ(rdm::StatusTypeName(0x04), "error");
  EXPECT_EQ(rdm::StatusTypeName(0x12), "advisory_cleared");
  EXPECT_EQ(rdm::StatusTypeName(0x05), "");
}

TEST(E120Names, StatusMessageTextTakesItsDataValuesInTurn) {
  EXPECT_EQ(rdm::StatusMessageText(0x0021, 1, 80), "Sensor 1 over temp at 80 degrees C");
  EXPECT_EQ(rdm::StatusMessageText(0x0031, 2, -5), "Phase 2 over voltage at -5 V.");
  // This message uses neither data value, so the two sevens must not appear in its text.
  EXPECT_EQ(rdm::StatusMessageText(0x0042, 7, 7), "Tripped Breaker");
  // The slot label is printed as four hex digits, whereas the sensor number and the temperature
  // above are signed decimals.
  EXPECT_EQ(rdm::StatusMessageText(0x0001, 0x0101, 0), "Slot label 0x0101 failed calibration");
  EXPECT_EQ(rdm::StatusMessageText(0x8001, 1, 2), "");
}

TEST(UidText, PrintsLowerCaseAndReadsAnyCase) {
  EXPECT_EQ(rdm::UidText(0x7A70FFFFFF00), "7a70:ffffff00");
  EXPECT_EQ(rdm::UidText(0x000000000001), "0000:00000001");
  struct Case {
    const char* text;
    std::optional<std::uint64_t> uid;
  };
  // The widths are fixed at four and eight digits. "7a7:0ffffff00" has the right total length of
  // 13, but its colon stands one place early. The all-zero UID is a valid result of 0, distinct
  // from a refusal.
  const Case cases[] = {
      {"7a70:ffffff00", 0x7A70FFFFFF00},
      {"7A70:FFFFFF00", 0x7A70FFFFFF00},
      {"0000:00000000", 0},
      {"ffff:ffffffff", 0xFFFFFFFFFFFF},
      {"7a70ffffff00", std::nullopt},
      {"7a7:0ffffff00", std::nullopt},
      {"7a70:ffffff0", std::nullopt},
      {"7a70:ffffff000", std::nullopt},
      {"7g70:ffffff00", std::nullopt},
      {" 7a70:ffffff00", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(rdm::ParseUidText(c.text), c.uid) << c.text;
}

TEST(E120Replies, DeviceInfoReadsEveryFieldAndWantsNineteenBytes) {
  // clang-format off
  const Bytes data = {
      0x01, 0x00,              // protocol version 1.0
      0x12, 0x34,              // model ID
      0x01, 0x02,              // product category: moving head
      0x00, 0x01, 0x02, 0x03,  // software version ID
      0x00, 0x10,              // footprint 16
      0x02, 0x03,              // personality 2 of 3
      0x01, 0xFF,              // start address 511
      0x00, 0x04,              // 4 sub-devices
      0x05,                    // 5 sensors
  };
  // clang-format on
  const auto info = rdm::ParseDeviceInfo(data);
  // An ASSERT, because the next line dereferences the optional.
  ASSERT_TRUE(info.has_value());
  EXPECT_EQ(*info, (rdm::DeviceInfo{1, 0, 0x1234, 0x0102, 0x00010203, 16, 2, 3, 511, 4, 5}));
  EXPECT_FALSE(rdm::ParseDeviceInfo(std::span(data).first(18)));
  // The length must be exact: 20 bytes are refused just as 18 are.
  Bytes longer = data;
  longer.push_back(0);
  EXPECT_FALSE(rdm::ParseDeviceInfo(longer));
}

TEST(E120Replies, SensorDefinitionAndValueKeepTheirSigns) {
  // clang-format off
  const Bytes definition = {
      0x01,        // sensor 1
      0x00,        // temperature
      0x01,        // centigrade
      0x01,        // deci
      0xFE, 0x0C,  // range min -500
      0x03, 0xE8,  // range max 1000
      0x00, 0x00,  // normal min 0
      0x02, 0x58,  // normal max 600
      0x03,        // recorded value and lowest/highest kept
      'C', 'o', 'r', 'e', 0x00, 'x',  // description, NUL-terminated
  };
  // clang-format on
  const auto d = rdm::ParseSensorDefinition(definition);
  ASSERT_TRUE(d.has_value());
  // The ranges are 16-bit two's complement: 0xFE0C is 65036, and 65036 - 65536 gives -500. The
  // description ends at its NUL, so the 'x' behind it is dropped.
  EXPECT_EQ(*d, (rdm::SensorDefinition{1, 0x00, 0x01, 0x01, -500, 1000, 0, 600, 0x03, "Core"}));
  EXPECT_TRUE(d->KeepsRecordedValue());
  EXPECT_TRUE(d->KeepsLowestHighest());
  EXPECT_FALSE(rdm::ParseSensorDefinition(std::span(definition).first(12)));
  // The 13 fixed bytes alone are a complete definition, one without a description; 12 bytes cut
  // into the fixed part.
  EXPECT_TRUE(rdm::ParseSensorDefinition(std::span(definition).first(13)));
  // A 33-byte description is one over the limit of 32 and refuses the whole reply.
  EXPECT_FALSE(rdm::ParseSensorDefinition(Bytes(13 + 33, 'a')));

  const Bytes value = {0x01, 0xFF, 0x38, 0x00, 0x00, 0x02, 0x58, 0x80, 0x00};
  // 0xFF38 reads as -200, and 0x8000 as -32768, the lowest value 16 bits can hold.
  EXPECT_EQ(rdm::ParseSensorValue(value), (rdm::SensorValue{1, -200, 0, 600, -32768}));
  EXPECT_FALSE(rdm::ParseSensorValue(std::span(value).first(8)));
}

TEST(E120Replies, StatusMessagesSupportedParametersCountersAndTexts) {
  // clang-format off
  const Bytes status = {
      0x00, 0x00, 0x03, 0x00, 0x21, 0x00, 0x01, 0x00, 0x50,  // root, warning, over temp, 1, 80
      0x00, 0x02, 0x14, 0x00, 0x42, 0xFF, 0xFF, 0x00, 0x00,  // sub-device 2, error cleared, breaker, -1, 0
  };
  // clang-format on
  EXPECT_EQ(rdm::ParseStatusMessages(status),
            (std::vector<rdm::StatusMessage>{{0, 0x03, 0x0021, 1, 80}, {2, 0x14, 0x0042, -1, 0}}));
  // No data is a valid answer with no messages, not a failed parse.
  EXPECT_EQ(rdm::ParseStatusMessages({}), std::vector<rdm::StatusMessage>{});
  // Ten bytes are one whole nine-byte record plus one stray byte; the parser refuses them all and
  // does not return the first record.
  EXPECT_FALSE(rdm::ParseStatusMessages(std::span(status).first(10)));

  EXPECT_EQ(rdm::ParseSupportedParameters(Bytes{0x00, 0xC0, 0x02, 0x00}),
            (std::vector<std::uint16_t>{0x00C0, 0x0200}));
  EXPECT_FALSE(rdm::ParseSupportedParameters(Bytes{0x00, 0xC0, 0x02}));

  EXPECT_EQ(rdm::ParseCounter32(Bytes{0x00, 0x01, 0x00, 0x02}), 0x00010002u);
  EXPECT_FALSE(rdm::ParseCounter32(Bytes{0x00, 0x01, 0x00}));

  EXPECT_EQ(rdm::ParseTextParameter(Bytes{'v', '1', '.', '2', 0, 'x'}), "v1.2");
  EXPECT_EQ(rdm::ParseTextParameter(Bytes(32, 'a')), std::string(32, 'a'));
  // Text over 32 bytes is refused here, not shortened; exactly 32 bytes need no NUL.
  EXPECT_FALSE(rdm::ParseTextParameter(Bytes(33, 'a')));
}

}  // namespace
