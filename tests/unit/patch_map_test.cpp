// The patch window's address map: cell size, occupancy and fills, the cell under the pointer, drags.
#include <gtest/gtest.h>

#include <vector>

#include "rdm/patch_map.h"

namespace {

namespace map = lumivane::patch_map;
using lumivane::UidEntry;

UidEntry Fixture(std::uint16_t start, std::uint16_t footprint) {
  UidEntry e;
  e.StartSlot = start;
  e.Footprint = footprint;
  return e;
}

TEST(PatchMap, CellsGrowWithThePaintBoxAndASideBelowItsDesignSizeKeepsItsCell) {
  struct Case {
    int width, height;
    map::CellSize expected;
  };
  const Case cases[] = {
      {713, 353, {22, 22}},                         // the design size
      {1426, 706, {44, 44}},                        // (1426 - 705) * 22 / 705 = 22.49, truncated
      {705, 1000, {22, 62}}, {700, 353, {18, 22}},  // too narrow: the previous width stays
      {100, 100, {18, 18}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    const map::CellSize got = map::CellSizeFor(c.width, c.height, map::CellSize{18, 18});
    EXPECT_EQ(got.Width, c.expected.Width);
    EXPECT_EQ(got.Height, c.expected.Height);
  }
}

TEST(PatchMap, FillsFollowTheCountAndTheFirstSlotMark) {
  struct Case {
    std::uint8_t count;
    bool mark;
    vcl::TColor rgb;  // as the map shows it, 0xRRGGBB
  };
  const Case cases[] = {{0, false, 0xFFFFFF}, {0, true, 0xFFFFFF}, {1, false, 0x00FF00},
                        {2, false, 0x800080}, {1, true, 0x0000FF}, {2, true, 0x0000FF},
                        {3, false, 0xFF0000}, {3, true, 0xFF0000}, {255, true, 0xFF0000}};
  for (const Case& c : cases) {
    const auto bgr = static_cast<std::uint32_t>(map::CellFill(c.count, c.mark));
    const std::uint32_t rgb = (bgr & 0xFF) << 16 | (bgr & 0xFF00) | (bgr >> 16 & 0xFF);
    EXPECT_EQ(rgb, static_cast<std::uint32_t>(c.rgb)) << int{c.count} << (c.mark ? " marked" : "");
  }
}

TEST(PatchMap, OverlapsOfUnselectedFixturesArePurpleAndWithTheSelectedOneRed) {
  const std::vector<UidEntry> rows{Fixture(0, 4), Fixture(2, 4), Fixture(100, 3)};
  // Nothing selected: slot 3 is covered by two fixtures and is neither's first.
  const map::Occupancy plain = map::OccupancyOf(rows, std::nullopt, 0);
  EXPECT_EQ(map::CellFill(plain.Count[3], plain.StartMark[3]), vcl::clPurple);
  EXPECT_EQ(map::CellFill(plain.Count[1], plain.StartMark[1]), vcl::clLime);
  EXPECT_EQ(map::CellFill(plain.Count[2], plain.StartMark[2]), vcl::clBlue);  // the second one's first slot
  // Row 2 selected and being placed at slot 1: it is drawn there, not at 100.
  const map::Occupancy placing = map::OccupancyOf(rows, 2, 1);
  EXPECT_EQ(map::CellFill(placing.Count[1], placing.StartMark[1]), vcl::clRed);
  EXPECT_EQ(map::CellFill(placing.Count[100], placing.StartMark[100]), vcl::clWhite);
  EXPECT_EQ(placing.Count[3], 4);  // 1 + 1 + 2 for the one being placed
}

TEST(PatchMap, CountsSaturateAndStartsBeyondTheMapMarkNothing) {
  std::vector<UidEntry> rows(300, Fixture(10, 1));
  rows.push_back(Fixture(600, 4));    // a start beyond the map
  rows.push_back(Fixture(65535, 2));  // start + footprint beyond 16 bits must not wrap to slot 0
  rows.push_back(Fixture(510, 40));   // runs off the end
  const map::Occupancy occupancy = map::OccupancyOf(rows, std::nullopt, 0);
  EXPECT_EQ(occupancy.Count[10], 255);
  EXPECT_EQ(map::CellFill(occupancy.Count[10], occupancy.StartMark[10]), vcl::clRed);
  EXPECT_EQ(occupancy.Count[0], 0);
  EXPECT_EQ(occupancy.Count[1], 0);
  EXPECT_EQ(occupancy.Count[511], 1);
  EXPECT_TRUE(occupancy.StartMark[510]);
  // A footprint of 0 marks nothing.
  EXPECT_FALSE(map::OccupancyOf(std::vector<UidEntry>{Fixture(7, 0)}, std::nullopt, 0).StartMark[7]);
}

TEST(PatchMap, PaintDrawsEveryCellOutlinedInBlackRowByRow) {
  const std::vector<UidEntry> rows{Fixture(33, 2)};
  vcl::TCanvas canvas;
  map::Paint(canvas, map::OccupancyOf(rows, std::nullopt, 0), map::CellSize{22, 20});
  ASSERT_EQ(canvas.Ops().size(), 512u);
  const vcl::TCanvasOp& first_slot = canvas.Ops()[33];  // row 1, column 1
  EXPECT_EQ(first_slot.kind, vcl::TCanvasOp::Kind::Rectangle);
  EXPECT_EQ(first_slot.left, 22);
  EXPECT_EQ(first_slot.top, 20);
  EXPECT_EQ(first_slot.right, 44);
  EXPECT_EQ(first_slot.bottom, 40);
  EXPECT_EQ(first_slot.pen, vcl::clBlack);
  EXPECT_EQ(first_slot.brush, vcl::clBlue);
  EXPECT_EQ(canvas.Ops()[34].brush, vcl::clLime);
  EXPECT_EQ(canvas.Ops()[511].left, 31 * 22);
  EXPECT_EQ(canvas.Ops()[511].top, 15 * 20);
  EXPECT_EQ(canvas.Ops()[511].brush, vcl::clWhite);
}

TEST(PatchMap, APressPicksTheFixtureWhoseCellsItHitsAndLogsTheOneBasedCell) {
  const std::vector<UidEntry> rows{Fixture(16, 4)};  // slots 16..19
  const map::CellSize cells{22, 22};
  struct Case {
    int slot;
    bool picks;
  };
  for (const Case c : {Case{15, false}, Case{16, true}, Case{19, true}, Case{20, false}}) {
    SCOPED_TRACE(c.slot);
    const int x = (c.slot % 32) * 22 + 5;
    const int y = (c.slot / 32) * 22 + 5;
    EXPECT_EQ(map::LoggedCellNumber(x, y, cells), static_cast<std::uint32_t>(c.slot + 1));
    const auto slot = map::SlotAt(x, y, cells);
    ASSERT_TRUE(slot.has_value());
    EXPECT_EQ(map::FixtureAt(rows, *slot).has_value(), c.picks);
  }
  // Beside the 32 columns (a paint box a few pixels wider than the cells) no cell is hit.
  EXPECT_FALSE(map::SlotAt(32 * 22 + 3, 5, cells).has_value());
  EXPECT_FALSE(map::SlotAt(5, 16 * 22, cells).has_value());
  EXPECT_FALSE(map::SlotAt(-1, 5, cells).has_value());
}

TEST(PatchMap, DragsHoldTheCellToTheMapAndAFixtureToTheLastSlot) {
  const map::CellSize cells{22, 22};
  struct Case {
    int x, y;
    std::uint16_t cell;
  };
  const Case cases[] = {
      {5, 5, 0},
      {31 * 22 + 21, 0, 31},
      {32 * 22 + 3, 0, 31},  // beyond the last column: stays in row 0
      {5000, 22, 63},        // row 1, last column
      {-40, -40, 0},         // pointer left of and above the map
      {3 * 22, 9999, 15 * 32 + 3},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(map::DragCell(c.x, c.y, cells), c.cell) << c.x << "," << c.y;
  }
  EXPECT_TRUE(map::FitsAt(500, 12));
  EXPECT_FALSE(map::FitsAt(501, 12));
  EXPECT_TRUE(map::FitsAt(511, 0));
  EXPECT_TRUE(map::FitsAt(511, 1));
  EXPECT_FALSE(map::FitsAt(0, 65535));
}

}  // namespace
