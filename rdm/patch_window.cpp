// The patch window's address map and device list: opening, painting, selecting and dragging a fixture,
// the Odd/Even pattern, and the patch list file.
#include <algorithm>
#include <cstdio>
#include <numeric>
#include <string>
#include <vector>

#include "app/Unit1.h"
#include "platform/atomic_file.h"
#include "rdm/Unit2.h"
#include "rdm/patch_file.h"
#include "rdm/patch_map.h"

namespace lumivane {

namespace {

// Write and Cancel Identify leave each device this long before the next request.
constexpr double kBetweenRequestsMs = 50.0;

// "0x" and the UID in upper-case hexadecimal, without leading zeros but at least two digits.
// The line after "Fail to Open File!!!" that says what is wrong with the file.
std::string RefusalLine(const TForm1& main, const patch_file::PatchFileContents& file,
                        const std::string& name) {
  using Fault = patch_file::PatchFileFault;
  switch (file.fault) {
    case Fault::NoCount:
      return main.Tr("Patch list refused: the file ends before its 4-byte count (%1 of 4 bytes)", file.bytes);
    case Fault::BadCount:
      return main.Tr("Patch list refused: count %1 is not within 0..512", file.count);
    case Fault::ShorterThanCount:
      return main.Tr(
          "Patch list refused: %1 bytes, too short for its %2 entries (%3 bytes)", file.bytes, file.count,
          patch_file::kCountBytes + patch_file::kEntryBytes * static_cast<std::size_t>(file.count));
    case Fault::CannotOpen:
    case Fault::None:
      break;
  }
  return main.Tr("Patch list refused: cannot open %1", name);
}

std::string ShortUidText(std::uint64_t uid) {
  char digits[24];
  std::snprintf(digits, sizeof digits, "0x%02llX", static_cast<unsigned long long>(uid));
  return digits;
}

patch_map::CellSize CellsOf(const PatchWindowState& patch) { return {patch.CellWidth, patch.CellHeight}; }

}  // namespace

void TForm2::WirePatchHandlers() {
  PaintBox1->OnPaint = [this] { PaintBox1Paint(); };
  PaintBox1->OnMouseDown = [this](vcl::TMouseButton b, int x, int y) { PaintBox1MouseDown(b, x, y); };
  PaintBox1->OnMouseMove = [this](bool left_held, int x, int y) { PaintBox1MouseMove(left_held, x, y); };
  PaintBox1->OnMouseUp = [this](vcl::TMouseButton b, int x, int y) { PaintBox1MouseUp(b, x, y); };
  // A larger window gives larger cells; redrawing for it is the front end's kind of paint.
  OnResize = [this] { PaintBox1->Repaint(); };
  ListView1->OnClick = [this] { ListView1Click(); };
  ListView1->OnChange = [this] { ListView1Change(); };
  SpeedButton2->OnClick = [this] { SpeedButton2Click(); };
  SpeedButton3->OnClick = [this] { SpeedButton3Click(); };
  SpeedButton4->OnClick = [this] { SpeedButton4Click(); };
  SpeedButton5->OnClick = [this] { SpeedButton5Click(); };
  SpeedButton6->OnClick = [this] { SpeedButton6Click(); };
  SpeedButton7->OnClick = [this] { SpeedButton7Click(); };
  // The picture on the main window's RDM page opens this window.
  main_.ImageB->OnClick = [this] { OpenPatchWindow(); };
}

std::span<UidEntry> TForm2::Rows() const {
  return std::span<UidEntry>(main_.Devices.UidTable).first(std::min(ListView1->Count(), kUidTableSize));
}

std::optional<std::size_t> TForm2::SelectedRow() const {
  const int i = ListView1->ItemIndex();
  if (i < 0 || static_cast<std::size_t>(i) >= Rows().size()) return std::nullopt;
  return static_cast<std::size_t>(i);
}

void TForm2::OpenPatchWindow() {
  SortUidTable();
  ListView1->ClearItems();
  const std::size_t n = std::min(main_.ComboBox_UID->Items().size(), kUidTableSize);
  for (std::size_t k = 0; k < n; ++k) AddPatchRow(k);
  // Drawn as the window comes up, as any window is on being shown: the map's cells take their size
  // from the paint box before the first press, whatever front end shows it.
  PaintBox1->Repaint();
  ShowWindow();
}

void TForm2::SortUidTable() {
  DeviceTableState& devices = main_.Devices;
  const std::size_t n = std::min(main_.ComboBox_UID->Items().size(), kUidTableSize);
  std::vector<std::size_t> order(n);
  std::iota(order.begin(), order.end(), std::size_t{0});
  // Stable: fixtures on the same start keep their discovery order.
  std::stable_sort(order.begin(), order.end(), [&devices](std::size_t a, std::size_t b) {
    return devices.UidTable[a].StartSlot < devices.UidTable[b].StartSlot;
  });
  std::vector<UidEntry> sorted(n);
  std::vector<std::size_t> new_index_of(n);
  for (std::size_t k = 0; k < n; ++k) {
    sorted[k] = devices.UidTable[order[k]];
    new_index_of[order[k]] = k;
  }
  std::copy(sorted.begin(), sorted.end(), devices.UidTable.begin());
  // The device the RDM page addresses and shows moves with its entry, so its next Write reaches it.
  const auto follow = [&](int index) {
    return index >= 0 && static_cast<std::size_t>(index) < n
               ? static_cast<int>(new_index_of[static_cast<std::size_t>(index)])
               : index;
  };
  devices.RdmTargetIndex = follow(devices.RdmTargetIndex);
  const int selected = follow(main_.ComboBox_UID->ItemIndex());
  for (std::size_t k = 0; k < n; ++k) main_.FormatUidItem(static_cast<int>(k));
  main_.ComboBox_UID->SetItemIndex(selected);
}

void TForm2::AddPatchRow(std::size_t k) {
  const UidEntry& e = main_.Devices.UidTable[k];
  ListView1->AddItem({"No." + std::to_string(k + 1),
                      {std::to_string(static_cast<unsigned>(e.StartSlot) + 1), std::to_string(e.Footprint)}});
}

void TForm2::PaintBox1Paint() {
  const patch_map::CellSize cells =
      patch_map::CellSizeFor(PaintBox1->Width(), PaintBox1->Height(), CellsOf(Patch));
  Patch.CellWidth = cells.Width;
  Patch.CellHeight = cells.Height;
  const std::optional<std::size_t> selected = SelectedRow();
  if (selected) LabelAddr->SetCaption("Address:" + std::to_string(static_cast<unsigned>(Patch.DragSlot) + 1));
  vcl::TCanvas& canvas = PaintBox1->Canvas();
  canvas.Clear();
  patch_map::Paint(canvas, patch_map::OccupancyOf(Rows(), selected, Patch.DragSlot), cells);
}

void TForm2::RepaintPatchMap() {
  PaintBox1->Repaint();
  ShowSelectedFixture();
  main_.Devices.IdentifyPasses = 2;
}

void TForm2::ShowSelectedFixture() {
  const std::optional<std::size_t> selected = SelectedRow();
  if (!selected) return;
  const UidEntry& e = main_.Devices.UidTable[*selected];
  LabelUID->SetCaption("UID:" + ShortUidText(e.Uid));
  const int before = ScrollBarDMX->Position();
  ScrollBarDMX->SetPosition(e.StartSlot);
  // The channel window follows the fixture's start even when the bar was already there.
  if (ScrollBarDMX->Position() == before) ScrollBarDMXChange();
}

void TForm2::PaintBox1MouseDown(vcl::TMouseButton /*button*/, int x, int y) {
  const patch_map::CellSize cells = CellsOf(Patch);
  main_.Message->Add("RDM Start Address:" + std::to_string(patch_map::LoggedCellNumber(x, y, cells)));
  const std::optional<std::uint32_t> slot = patch_map::SlotAt(x, y, cells);
  if (!slot) return;
  const std::optional<std::size_t> row = patch_map::FixtureAt(Rows(), *slot);
  if (row) ListView1->SetItemIndex(static_cast<int>(*row));
}

void TForm2::PaintBox1MouseMove(bool left_held, int x, int y) {
  const std::optional<std::size_t> selected = SelectedRow();
  if (!left_held || !selected) return;
  const std::uint16_t cell = patch_map::DragCell(x, y, CellsOf(Patch));
  if (patch_map::FitsAt(cell, main_.Devices.UidTable[*selected].Footprint)) Patch.DragSlot = cell;
  if (cell != Patch.LastDragCell) {
    RepaintPatchMap();
    Patch.LastDragCell = cell;
  }
}

void TForm2::PaintBox1MouseUp(vcl::TMouseButton /*button*/, int /*x*/, int /*y*/) {
  if (const std::optional<std::size_t> selected = SelectedRow()) {
    main_.Devices.UidTable[*selected].StartSlot = Patch.DragSlot;
  }
}

void TForm2::ListView1Click() { ListView1Change(); }

void TForm2::ListView1Change() {
  const std::optional<std::size_t> selected = SelectedRow();
  if (!selected) return;
  Patch.DragSlot = main_.Devices.UidTable[*selected].StartSlot;
  RepaintPatchMap();
}

void TForm2::SpeedButton2Click() {
  if (SpeedButton2->Caption() == "Odd") {
    SpeedButton2->SetCaption("Even");
    Patch.AlternateLevel = 1;
  } else {
    SpeedButton2->SetCaption("Odd");
    Patch.AlternateLevel = 0;
  }
  for (std::size_t s = 0; s < main_.DmxOutBuffer.size(); ++s) {
    main_.DmxOutBuffer[s] = (s % 2 == Patch.AlternateLevel) ? 0 : 255;
  }
  ScrollBarDMXChange();
}

void TForm2::SpeedButton3Click() {}

void TForm2::SpeedButton4Click() {
  if (!SavePatch->Execute()) return;
  // Written whole beside the old file and renamed over it: a failed save leaves the old list intact
  // and is shown like any other error.
  platform::WriteFileAtomically(SavePatch->FileName, patch_file::EncodePatchFile(Rows()));
  main_.Message->Add(main_.Tr("Saved %1", SavePatch->FileName));
}

void TForm2::SpeedButton5Click() {
  if (!OpenPatch->Execute()) return;
  // The whole file is read and checked before anything is replaced: a bad file leaves the table, the
  // list and the device combo as they were.
  const patch_file::PatchFileContents file = patch_file::ReadPatchFile(OpenPatch->FileName);
  const auto& records = file.records;
  if (!records) {
    main_.Message->Add("Fail to Open File!!!");
    main_.Message->Add(RefusalLine(main_, file, OpenPatch->FileName));
    return;
  }
  ListView1->ClearItems();
  main_.ComboBox_UID->ClearItems();
  DeviceTableState& devices = main_.Devices;
  for (std::size_t k = 0; k < records->size(); ++k) {
    const patch_file::PatchRecord& r = (*records)[k];
    UidEntry& e = devices.UidTable[k];
    e.Uid = r.Uid;
    e.StartSlot = r.StartSlot;
    e.Footprint = r.Footprint;
    e.PortAddress = r.PortAddress;
    main_.ComboBox_UID->AddItem(std::to_string(k + 1) + " UID:" + ShortUidText(r.Uid));
    AddPatchRow(k);
  }
  devices.DeviceCount = static_cast<std::int32_t>(records->size());
  ListView1->SetItemIndex(-1);
  RepaintPatchMap();
}

void TForm2::SpeedButton6Click() {
  const TForm1::BusySequence busy(main_);
  DeviceTableState& devices = main_.Devices;
  for (std::size_t k = 0; k < Rows().size(); ++k) {
    ListView1->SetItemIndex(static_cast<int>(k));
    devices.RdmTargetIndex = static_cast<std::int32_t>(k);
    const std::uint32_t start = devices.UidTable[k].StartSlot;
    // A start beyond the last slot (from a list file, or never set) has no address to send.
    if (start >= patch_map::kSlots) {
      main_.Message->Add(main_.Tr("No.%1 not written: start address %2 is beyond 512", k + 1, start + 1));
      continue;
    }
    main_.SetStartAddress(static_cast<int>(start) + 1);
    main_.WaitMs(kBetweenRequestsMs);
  }
  OpenPatchWindow();
}

void TForm2::SpeedButton7Click() {
  const TForm1::BusySequence busy(main_);
  DeviceTableState& devices = main_.Devices;
  // The sweeps under way would switch the selected fixture on again after this; the next selection or
  // drag starts new ones.
  devices.IdentifyPasses = 0;
  devices.IdentifySweepIndex = 0;
  for (std::size_t k = 0; k < Rows().size(); ++k) {
    devices.RdmTargetIndex = static_cast<std::int32_t>(k);
    main_.SetIdentify(0);
    main_.WaitMs(kBetweenRequestsMs);
  }
  main_.SendArtDmx();
}

}  // namespace lumivane
