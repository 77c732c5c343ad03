/*
 * Works out and draws which fixtures occupy which DMX slots, and turns pointer positions back into
 * slots. OccupancyOf counts the coverage of each slot, CellFill turns a count into a colour, and
 * Paint draws the result. Slots here are 0-based and run row by row, slot = row * 32 + column. The
 * pointer functions divide by the cell size, so neither side of it may be 0, and they need the
 * size the map was painted with.
 */
#include "rdm/patch_map.h"

#include <algorithm>

namespace lumivane::patch_map {

namespace {

constexpr vcl::TColor kEmpty = vcl::clWhite;
constexpr vcl::TColor kCoveredOnce = vcl::clLime;
constexpr vcl::TColor kCoveredTwice = vcl::clPurple;
constexpr vcl::TColor kFirstSlot = vcl::clBlue;
constexpr vcl::TColor kOverlap = vcl::clRed;
constexpr std::uint8_t kPlacedWeight = 2;

void Cover(Occupancy& map, std::uint32_t start, std::uint32_t footprint, std::uint8_t weight) {
  // A fixture without slots, or one starting past the map, leaves neither a count nor a start
  // mark.
  if (footprint == 0 || start >= kSlots) return;
  map.StartMark[start] = true;
  // A fixture running over the end is cut there: start 510 with footprint 4 covers only 510 and
  // 511.
  const std::uint32_t end = std::min(start + footprint, kSlots);
  for (std::uint32_t s = start; s < end; ++s) {
    // Held at 255, because a wrap to 0 would paint a crowded slot as empty.
    map.Count[s] = static_cast<std::uint8_t>(std::min<unsigned>(map.Count[s] + weight, 0xFF));
  }
}

int Clamp(int v, int cell, int last) { return std::clamp(v < 0 ? 0 : v / cell, 0, last); }

}  // namespace

// Each side scales on its own in whole pixels, multiplying before dividing to keep precision: a
// width of 800 gives 95 * 22 / 705 = 2, so 24 pixels.
CellSize CellSizeFor(int box_width, int box_height, CellSize previous) {
  CellSize out = previous;
  if (box_height >= kDesignHeight)
    out.Height = (box_height - kDesignHeight) * kDesignCell / kDesignHeight + kDesignCell;
  if (box_width >= kDesignWidth)
    out.Width = (box_width - kDesignWidth) * kDesignCell / kDesignWidth + kDesignCell;
  return out;
}

Occupancy OccupancyOf(std::span<const UidEntry> rows, std::optional<std::size_t> selected,
                      std::uint16_t drag_slot) {
  Occupancy map;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (selected && *selected == i) {
      // Weight 2 means that a single other fixture under the placed one already brings the count
      // to 3, the overlap colour.
      Cover(map, drag_slot, rows[i].Footprint, kPlacedWeight);
    } else {
      Cover(map, rows[i].StartSlot, rows[i].Footprint, 1);
    }
  }
  return map;
}

vcl::TColor CellFill(std::uint8_t count, bool start_mark) {
  if (count == 0) return kEmpty;
  // Tested before the start mark, so an overlap on a fixture's first slot shows red and not blue.
  if (count >= 3) return kOverlap;
  if (start_mark) return kFirstSlot;
  return count == 1 ? kCoveredOnce : kCoveredTwice;
}

void Paint(vcl::TCanvas& canvas, const Occupancy& occupancy, CellSize cells) {
  canvas.PenColor = vcl::clBlack;
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < kColumns; ++c) {
      const std::size_t s = static_cast<std::size_t>(r) * kColumns + static_cast<std::size_t>(c);
      canvas.BrushColor = CellFill(occupancy.Count[s], occupancy.StartMark[s]);
      const int left = c * cells.Width;
      const int top = r * cells.Height;
      canvas.Rectangle(left, top, left + cells.Width, top + cells.Height);
    }
  }
}

// For the log only, as the result is not held to the map: with 22-pixel cells, x = 704 and y = 0
// give 33, the number of the second row's first cell.
std::uint32_t LoggedCellNumber(int x, int y, CellSize cells) {
  const auto ux = static_cast<std::uint32_t>(x);
  const auto uy = static_cast<std::uint32_t>(y);
  return uy / static_cast<std::uint32_t>(cells.Height) * kColumns +
         ux / static_cast<std::uint32_t>(cells.Width) + 1;
}

std::optional<std::uint32_t> SlotAt(int x, int y, CellSize cells) {
  // Must come before the division, which rounds toward zero: -5 / 22 is 0 and would pass for the
  // first column.
  if (x < 0 || y < 0) return std::nullopt;
  const int column = x / cells.Width;
  const int row = y / cells.Height;
  if (column >= kColumns || row >= kRows) return std::nullopt;
  return static_cast<std::uint32_t>(row * kColumns + column);
}

std::optional<std::size_t> FixtureAt(std::span<const UidEntry> rows, std::uint32_t slot) {
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const std::uint32_t start = rows[i].StartSlot;
    // The end is exclusive, so a footprint of 0 matches no slot.
    if (start <= slot && slot < start + rows[i].Footprint) return i;
  }
  return std::nullopt;
}

// With 22-pixel cells, x = -10 and y = 400 give column 0 and row 18 held to 15, so slot 480.
std::uint16_t DragCell(int x, int y, CellSize cells) {
  return static_cast<std::uint16_t>(Clamp(y, cells.Height, kRows - 1) * kColumns +
                                    Clamp(x, cells.Width, kColumns - 1));
}

bool FitsAt(std::uint32_t start, std::uint32_t footprint) { return start + footprint <= kSlots; }

}  // namespace lumivane::patch_map
