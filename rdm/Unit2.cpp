// The patch window's creation.
#include "rdm/Unit2.h"

#include "app/Unit1.h"

namespace lumivane {

namespace {
constexpr int kPatchColumnWidth = 55;
}  // namespace

TForm2::TForm2(const SystemServices& services, TForm1& main_window)
    : vcl::TForm(services.application, "Form2"), main_(main_window) {
  CreateControls();
  WireFaderHandlers();
  WirePatchHandlers();
  SetVisible(false);
  Application().Guard([this] { ApplyPatchWindowLanguage(); });
  ListView1->ReportStyle = true;
  ListView1->RowSelect = true;
  ListView1->ClearColumns();
  ListView1->ClearItems();
  for (const char* caption : {"No.", "Addr", "Chan"}) ListView1->AddColumn(caption, kPatchColumnWidth);
  // The faders start at the top; moving each to level 0 sends one packet, so the nodes start dark.
  // Like the main window's start-up, a step that fails is reported and the window still comes up.
  Application().Guard([this] {
    ScrollBarDMXChange();
    for (vcl::TScrollBar* fader : ScrollBar) fader->SetPosition(faders::kBottomPosition);
  });
  Application().Guard([this] { main_.CenterOnScreen(*this); });
}

TForm2::~TForm2() = default;

}  // namespace lumivane
