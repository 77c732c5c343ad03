// The address map of the patch window: 32 x 16 cells, one per DMX slot, filled by how many fixtures
// cover each slot; its cell size, the cells under the pointer, and the canvas it paints.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "rdm/uid_table.h"
#include "vcl/graphics.h"

namespace lumivane::patch_map {

inline constexpr int kColumns = 32;
inline constexpr int kRows = 16;
inline constexpr std::uint32_t kSlots = 512;
// The paint box's design size, at which a cell is 22 pixels square.
inline constexpr int kDesignWidth = 705;
inline constexpr int kDesignHeight = 353;
inline constexpr int kDesignCell = 22;

struct CellSize {
  std::int32_t Width = 18;
  std::int32_t Height = 18;
};

// Grows the cells with the paint box; a side below its design size keeps its previous cell size.
CellSize CellSizeFor(int box_width, int box_height, CellSize previous);

// How many fixtures cover each slot (the fixture being placed counts twice), saturating instead of
// wrapping, and which slots are a fixture's first.
struct Occupancy {
  std::array<std::uint8_t, kSlots> Count{};
  std::array<bool, kSlots> StartMark{};
};

// rows: the fixtures in list order; selected: the row being placed (or none), drawn at drag_slot instead
// of its own start. Slots beyond the map are not counted.
Occupancy OccupancyOf(std::span<const UidEntry> rows, std::optional<std::size_t> selected,
                      std::uint16_t drag_slot);

// White empty, lime covered once, purple twice (or the placed fixture), blue a first slot, red three or
// more: as 0x00BBGGRR colours.
vcl::TColor CellFill(std::uint8_t count, bool start_mark);

// The whole map: one outlined, filled rectangle per cell, row by row.
void Paint(vcl::TCanvas& canvas, const Occupancy& occupancy, CellSize cells);

// The 1-based cell number a press reports in the log, as the map always counted it: rows of 32 from the
// pointer's cell, with coordinates taken as unsigned numbers.
std::uint32_t LoggedCellNumber(int x, int y, CellSize cells);
// The slot of the cell under the pointer; none outside the 32 x 16 cells.
std::optional<std::uint32_t> SlotAt(int x, int y, CellSize cells);
// The first row whose cells include the slot.
std::optional<std::size_t> FixtureAt(std::span<const UidEntry> rows, std::uint32_t slot);
// Where a drag puts the fixture's first slot: the cell under the pointer with its column held to 0..31
// and its row to 0..15, so a pointer beside or beyond the map never wraps into another row.
std::uint16_t DragCell(int x, int y, CellSize cells);
// Whether a fixture of this footprint fits at that start within the 512 slots.
bool FitsAt(std::uint32_t start, std::uint32_t footprint);

}  // namespace lumivane::patch_map
