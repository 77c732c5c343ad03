// The layouts of the show file and of the recording file, byte by byte, and the levels taken from a
// received ArtDmx.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "console/frame_record.h"
#include "console/monitor.h"
#include "console/show_file.h"
#include "tests/support/packet_bytes.h"

namespace {

using lumivane::Scene;
using lumivane::testing::Bytes;
using lumivane::testing::Cat;

// A full universe of 512 levels that starts with `first` and holds `rest` in the remaining slots.
Bytes Levels(std::initializer_list<std::uint8_t> first, std::uint8_t rest = 0) {
  Bytes levels(512, rest);
  std::copy(first.begin(), first.end(), levels.begin());
  return levels;
}

TEST(ShowFile, RecordsCarryTheRowNumberTheFixedByteAndTimesHighByteFirst) {
  std::array<Scene, 2> scenes{};
  scenes[0].Fade = 1000;
  scenes[0].Hold = 65535;
  // Setting the first and the last channel pins both ends of the level block, so a shift by one
  // byte shows.
  scenes[0].Levels[0] = 255;
  scenes[0].Levels[511] = 7;
  scenes[1].Fade = 0;
  scenes[1].Hold = 258;
  Bytes expected = Cat({
      {0x01},        // scene number: row 1
      {0x1E},        // the fixed byte
      {0x03, 0xE8},  // fade 1000
      {0xFF, 0xFF},  // hold 65535
      Levels({255}),
      {0x02},  // row 2
      {0x1E},
      {0x00, 0x00},  // fade 0
      {0x01, 0x02},  // hold 258
      Levels({}),
  });
  // A record is 6 header bytes and 512 levels, 518 in all; channel 512 is its last byte.
  expected[6 + 511] = 7;  // channel 512 of the first scene
  EXPECT_EQ(lumivane::show_file::EncodeShow(scenes), expected);
}

TEST(ShowFile, SceneNumbersRunModulo256) {
  std::vector<Scene> scenes(257);
  const Bytes bytes = lumivane::show_file::EncodeShow(scenes);
  ASSERT_EQ(bytes.size(), 257u * 518);
  // The row number is one byte, so row 256 wraps to 0 and row 257 to 1. Neighbouring rows can
  // still be told apart, but the number alone does not identify a row in a longer show.
  EXPECT_EQ(bytes[255 * 518], 0x00);  // row 256
  EXPECT_EQ(bytes[256 * 518], 0x01);  // row 257
}

TEST(ShowFile, LoadingTakesWholeRecordsOnlyUpToTheLimitAndIgnoresTheFirstTwoBytes) {
  // The two records begin with 99 00 and 00 00, neither of which the encoder would write for rows
  // 1 and 2; both load all the same.
  Bytes file = Cat({{0x99, 0x00, 0x00, 0x64, 0x01, 0xF4},
                    Levels({1, 2, 3}, 9),  // fade 100, hold 500
                    {0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00},
                    Levels({}, 255)});
  // 2 x 518 + 100 = 1136.
  file.resize(1136);  // two records and 100 bytes of a third
  const auto show = lumivane::show_file::DecodeShow(file, 256);
  EXPECT_EQ(show.records_in_file, 2u);
  ASSERT_EQ(show.scenes.size(), 2u);
  EXPECT_EQ(show.scenes[0].Fade, 100u);
  EXPECT_EQ(show.scenes[0].Hold, 500u);
  EXPECT_EQ(show.scenes[0].Levels[2], 3);
  EXPECT_EQ(show.scenes[0].Levels[3], 9);
  EXPECT_EQ(show.scenes[1].Fade, 65535u);
  EXPECT_EQ(show.scenes[1].Levels[511], 255);

  const auto limited = lumivane::show_file::DecodeShow(file, 1);
  // The count covers the whole file even when the limit keeps fewer scenes, so a caller can tell
  // that some were left out.
  EXPECT_EQ(limited.records_in_file, 2u);
  EXPECT_EQ(limited.scenes.size(), 1u);
  // 517 bytes are one short of a record, which gives an empty show.
  EXPECT_TRUE(lumivane::show_file::DecodeShow(Bytes(517, 1), 256).scenes.empty());
}

TEST(FrameRecord, ChecksumIs30PlusTheLevelsModulo256) {
  struct Case {
    Bytes levels;
    std::uint8_t checksum;
  };
  Bytes counting(100);
  for (std::size_t i = 0; i < counting.size(); ++i) counting[i] = static_cast<std::uint8_t>(i);
  // The inputs have 512, 100, 70, 65 and 64 levels, so the sum must follow the length it is given.
  // For the counting input, 4,980 - 19 x 256 = 116. A full universe of ones adds 512, which is 0
  // modulo 256, and leaves 30.
  const Case cases[] = {
      {Levels({}), 30},       {Levels({}, 1), 30}, {Levels({1, 2}), 33},
      {Levels({255, 1}), 30}, {counting, 116},  // 30 + 4,950
      {Bytes(70, 255), 216},                    // 30 + 17,850
      {Bytes(64, 2), 158},                      // 30 + 128
      {Bytes(65, 2), 160},                      // 30 + 130
      {Levels({7}, 255), 38},                   // 30 + 7 + 511 x 255 = 130,342
  };
  for (const Case& c : cases) EXPECT_EQ(lumivane::frame_record::Checksum(c.levels), c.checksum);
}

TEST(FrameRecord, RecordHoldsSequenceChecksumUniverseLengthAndLevels) {
  lumivane::frame_record::FrameRecord record{};
  // Filling with 0xAA first makes a byte the builder fails to write show up in the comparison.
  record.fill(0xAA);
  lumivane::frame_record::BuildFrameRecord(0xFE, 0x0102, Levels({1, 2}), record);
  const Bytes expected = Cat({
      {0xFE},        // sequence
      {33},          // checksum: 30 + 1 + 2
      {0x01, 0x02},  // universe 258, high byte first
      {0x02, 0x00},  // length 512
      Levels({1, 2}),
  });
  EXPECT_EQ(Bytes(record.begin(), record.end()), expected);
}

// An ArtDmx header for Port-Address bytes 14 and 15 and a Length field, then `data`.
Bytes ArtDmx(std::uint8_t sub_uni, std::uint8_t net, std::uint16_t length, const Bytes& data) {
  return Cat({{'A', 'r', 't', '-', 'N', 'e', 't', 0},
              {0x00, 0x50},  // OpDmx
              {0x00, 0x0E},
              {0x05},  // sequence
              {0x00},  // physical
              {sub_uni, net},
              {static_cast<std::uint8_t>(length >> 8), static_cast<std::uint8_t>(length)},
              data});
}

TEST(ReceivedDmx, PortAddressIgnoresTheTopBitOfTheNetByte) {
  // The Net byte counts with its low seven bits: 0x81 gives 1, so 1 x 256 + 2 = 258. With both
  // bytes 0xFF it is 127 x 256 + 255 = 32767, the highest Port-Address.
  EXPECT_EQ(lumivane::ReceivedPortAddress(ArtDmx(0x02, 0x81, 512, {})), 258);
  EXPECT_EQ(lumivane::ReceivedPortAddress(ArtDmx(0xFF, 0xFF, 512, {})), 32767);
}

TEST(ReceivedDmx, LevelsAreTheLeastOfLengthBytesCarriedAnd512TheRestZero) {
  struct Case {
    const char* what;
    std::uint16_t length;
    std::size_t carried;
    std::size_t taken;
  };
  const Case cases[] = {
      {"24 slots with padding after them", 24, 100, 24},
      {"Length larger than the bytes", 512, 40, 40},
      {"Length above 512", 600, 600, 512},
      {"Length 0", 0, 512, 0},
      {"the whole universe", 512, 512, 512},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::array<std::uint8_t, 512> out{};
    // Slots beyond the received levels must be cleared, not left alone; the 0xEE would reveal one
    // that kept its old content.
    out.fill(0xEE);
    EXPECT_EQ(lumivane::CopyReceivedLevels(ArtDmx(0, 0, c.length, Bytes(c.carried, 0x33)), out), c.taken);
    for (std::size_t i = 0; i < out.size(); ++i) ASSERT_EQ(out[i], i < c.taken ? 0x33 : 0) << "slot " << i;
  }
  std::array<std::uint8_t, 512> out{};
  out.fill(1);
  // Ten bytes do not even reach the Length field at offsets 16 and 17. The result is 0 levels, and
  // the output is still cleared.
  EXPECT_EQ(lumivane::CopyReceivedLevels(Bytes(10, 0), out), 0u);
  EXPECT_EQ(out[0], 0);
}

}  // namespace
