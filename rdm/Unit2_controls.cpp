// The patch window's controls, in component order.
#include <string>

#include "app/form_builder.h"
#include "artnet/artnet_protocol.h"
#include "console/fader_strip.h"
#include "rdm/Unit2.h"

namespace lumivane {

using namespace form;
using vcl::akBottom;
using vcl::akLeft;
using vcl::akRight;
using vcl::akTop;
using vcl::TOrientation;

// Creates the window's children one after another and stores each in its member, then sets how
// they follow a resize. The form gets its bounds first because the coordinates below are laid out
// for that size. The anchoring loops dereference members assigned earlier, so a new control must
// be created above the loop that lists it.
void TForm2::CreateControls() {
  SetCaption("RDM System");
  SetBounds(0, 0, 936, 594);
  SetColor(kWindowColor);
  SetFont(FontOf(vcl::clWhite));

  PaintBox1 = Make<vcl::TPaintBox>(*this, this, "PaintBox1", {0, 0, 713, 353});
  // Anchored on all four sides, the drawing area takes up the extra space when the window grows;
  // the column on its right and the strip beneath it only move.
  PaintBox1->SetAnchors(akLeft | akTop | akRight | akBottom);
  PaintBox1->SetCursor(vcl::TCursor::SizeAll);
  ListView1 = Make<vcl::TListView>(*this, this, "ListView1", {728, 32, 177, 321});
  ListView1->SetAnchors(akTop | akRight);
  ListView1->SetColor(vcl::clWindowFrame);
  ListView1->SetFont(FontOf(vcl::clLime));
  LabelUID = FieldLabel(*this, this, "LabelUID", {720, 0, 200, 24}, "UID:666612345678", vcl::clAqua);
  LabelUID->SetAnchors(akTop | akRight);
  LabelAddr = FieldLabel(*this, this, "LabelAddr", {576, 360, 140, 24}, "Address:001", vcl::clAqua);
  SpeedButton6 = Button(*this, this, "SpeedButton6", {744, 396, 150, 36}, "Write");
  SpeedButton7 = Button(*this, this, "SpeedButton7", {744, 356, 150, 36}, "Cancel Identify");
  SpeedButton2 = Button(*this, this, "SpeedButton2", {656, 444, 80, 36}, "Odd");
  SpeedButton4 = Button(*this, this, "SpeedButton4", {744, 444, 150, 36}, "Save List");
  SpeedButton5 = Button(*this, this, "SpeedButton5", {744, 496, 150, 36}, "Load List");
  SpeedButton3 = Button(*this, this, "SpeedButton3", {744, 540, 150, 36}, "Read");
  SpeedButton3->SetVisible(false);
  // The explicit element type gives one list of base pointers. With the right anchor but not the
  // left, these buttons slide sideways with the window's edge and keep their width.
  for (vcl::TControl* c : std::initializer_list<vcl::TControl*>{SpeedButton6, SpeedButton7, SpeedButton4,
                                                                SpeedButton5, SpeedButton3}) {
    c->SetAnchors(akTop | akRight);
  }
  SavePatch = Create<vcl::TSaveDialog>("SavePatch");
  SavePatch->FileName = "PATCH";
  SavePatch->DefaultExt = "LUMIVANE";
  SavePatch->Filter = "LUMIVANE|*.LUMIVANE";
  OpenPatch = Create<vcl::TOpenDialog>("OpenPatch");
  OpenPatch->FileName = "PATCH";
  OpenPatch->DefaultExt = "LUMIVANE";
  OpenPatch->Filter = "LUMIVANE|*.LUMIVANE";

  SpeedButton1 = Button(*this, this, "SpeedButton1", {536, 444, 110, 36}, "Full height");
  SpeedButtonclear = Button(*this, this, "SpeedButtonclear", {536, 496, 110, 36}, "Clean Up");
  // CreateStrip fills the members passed last, which the loops below dereference, so it has to run
  // before them. The rows are stacked without overlap: a fader starts at 384 and ends at 384 + 150
  // = 534, just above the channel labels at 536, and the 504-wide bar spans twelve pitches of 42.
  faders::CreateStrip(*this, this,
                      {.left = 8,
                       .pitch = 42,
                       .label_height = 20,
                       .level_top = 362,
                       .fader_top = 384,
                       .fader_width = 22,
                       .fader_height = 150,
                       .channel_top = 536,
                       .window_top = 562,
                       .window_width = 504,
                       .window_height = 18},
                      {ScrollBar, Label_D, Label_C, ScrollBarDMX});
  Label6 = FieldLabel(*this, this, "Label6", {536, 544, 40, 24}, "域:");
  Edit_dmxuni = Edit(*this, this, "Edit_dmxuni", {578, 540, 80, 26}, "0");
  UpDowndmxuni = Arrows(*this, this, "UpDowndmxuni", {660, 540, 40, 26}, 0, artnet::kMaxPortAddress, 0,
                        TOrientation::Horizontal);
  // Anchored to the bottom and not the top, these keep their height and move down as the paint box
  // above them grows.
  for (vcl::TControl* c :
       std::initializer_list<vcl::TControl*>{LabelAddr, SpeedButton2, SpeedButton1, SpeedButtonclear,
                                             ScrollBarDMX, Label6, Edit_dmxuni, UpDowndmxuni}) {
    c->SetAnchors(akLeft | akBottom);
  }
  for (std::size_t i = 0; i < faders::kFaderCount; ++i) {
    Label_D[i]->SetAnchors(akLeft | akBottom);
    ScrollBar[i]->SetAnchors(akLeft | akBottom);
    Label_C[i]->SetAnchors(akLeft | akBottom);
  }
}

}  // namespace lumivane
