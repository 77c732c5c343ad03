// The RDM patch window: the 512-slot address map, the device list, and a second set of twelve faders
// over the same output levels.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "app/program.h"
#include "console/fader_strip.h"
#include "rdm/patch_window_state.h"
#include "rdm/uid_table.h"
#include "vcl/comctrls.h"
#include "vcl/dialogs.h"
#include "vcl/forms.h"
#include "vcl/stdctrls.h"

namespace lumivane {

class TForm1;

class TForm2 : public vcl::TForm {
 public:
  TForm2(const SystemServices& services, TForm1& main_window);
  ~TForm2() override;

  // ---- controls ----
  vcl::TPaintBox* PaintBox1 = nullptr;
  vcl::TListView* ListView1 = nullptr;
  vcl::TLabel* LabelUID = nullptr;
  vcl::TLabel* LabelAddr = nullptr;
  vcl::TSpeedButton* SpeedButton6 = nullptr;  // "Write"
  vcl::TSpeedButton* SpeedButton7 = nullptr;  // "Cancel Identify"
  vcl::TSpeedButton* SpeedButton2 = nullptr;  // "Odd" / "Even"
  vcl::TSpeedButton* SpeedButton4 = nullptr;  // "Save List"
  vcl::TSpeedButton* SpeedButton5 = nullptr;  // "Load List"
  vcl::TSpeedButton* SpeedButton3 = nullptr;  // "Read", hidden
  vcl::TSaveDialog* SavePatch = nullptr;
  vcl::TOpenDialog* OpenPatch = nullptr;
  vcl::TSpeedButton* SpeedButton1 = nullptr;      // "Full height"
  vcl::TSpeedButton* SpeedButtonclear = nullptr;  // "Clean Up"
  std::array<vcl::TScrollBar*, 12> ScrollBar{};
  std::array<vcl::TLabel*, 12> Label_D{};
  std::array<vcl::TLabel*, 12> Label_C{};
  vcl::TScrollBar* ScrollBarDMX = nullptr;
  vcl::TLabel* Label6 = nullptr;  // "域:"
  vcl::TEdit* Edit_dmxuni = nullptr;
  vcl::TUpDown* UpDowndmxuni = nullptr;

  // ---- faders (each change sends at once) ----
  void ScrollBarChange(int k);  // ScrollBar1Change .. ScrollBar12Change, k = 1..12
  void ScrollBarDMXChange();
  void Edit_dmxuniChange();
  void UpDowndmxuniClick(vcl::TUDBtnType button);
  void SpeedButtonclearClick();
  void SpeedButton1Click();
  // The channel and level labels from ScrollBarDMX and the output levels, for after a language pass.
  void RefreshFaderLabels();

  // ---- address map and device list ----
  // The main window's ImageBClick: the table sorted by start, the list rebuilt, the window shown.
  void OpenPatchWindow();
  void SortUidTable();
  void AddPatchRow(std::size_t k);
  // Draws the map; what the front end runs whenever it needs the map on screen.
  void PaintBox1Paint();
  void ShowSelectedFixture();
  void PaintBox1MouseDown(vcl::TMouseButton button, int x, int y);
  void PaintBox1MouseMove(bool left_held, int x, int y);
  void PaintBox1MouseUp(vcl::TMouseButton button, int x, int y);
  void ListView1Click();
  void ListView1Change();
  void SpeedButton2Click();  // Odd / Even
  void SpeedButton3Click();  // Read: does nothing
  void SpeedButton4Click();  // Save List
  void SpeedButton5Click();  // Load List
  void SpeedButton6Click();  // Write
  void SpeedButton7Click();  // Cancel Identify

  // ---- localisation ----
  void ApplyPatchWindowLanguage();

  // ---- state ----
  PatchWindowState Patch;

  TForm1& Main() const { return main_; }

 private:
  // This window's fader strip, for the strip's shared refresh and clear.
  faders::Strip Strip();
  void CreateControls();
  void WireFaderHandlers();
  void WirePatchHandlers();
  // A repaint a handler asks for: the map, the selected fixture's texts and faders, and two identify
  // sweeps for the tick. The front end's own paints draw the map only, so they send nothing.
  void RepaintPatchMap();
  // The list's rows, entry k for row k.
  std::span<UidEntry> Rows() const;
  std::optional<std::size_t> SelectedRow() const;

  TForm1& main_;
};

}  // namespace lumivane
