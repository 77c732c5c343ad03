// The main window's controls, in component order: the window's form file written as code.
#include <string>

#include "app/Unit1.h"
#include "app/form_builder.h"
#include "console/fader_strip.h"
#include "firmware/iap_marker.h"
#include "vcl/sysutils.h"

namespace lumivane {

using namespace form;
using vcl::akBottom;
using vcl::akLeft;
using vcl::akRight;
using vcl::akTop;
using vcl::TOrientation;

namespace {
// Fields stand 36 pixels apart from row to row, so a height of 26 leaves a gap of 10. Field labels
// start 4 pixels below the top of their field, which brings the two texts onto one line; a new
// height here needs that offset looked at as well.
constexpr int kFieldHeight = 26;
constexpr int kButtonHeight = 32;

// The design size is 1282 by 752, so the window can lose 20 pixels of width and 224 of height. At
// the least width the right-anchored controls of the DMX page move from x 560 to 540, just clear
// of the strip's 12 + 524 = 536. At the least height the log shrinks from 288 to 64 and Panel1
// rises from 708 to 484, still below the pages' end at 448. CenterOnScreen reads these limits too.
constexpr int kMinWidth = 1262;
constexpr int kMinHeight = 528;

// The icons of the tree and the tabs lie beside the executable; a missing one shows none.
vcl::TPicture LoadIcon(const std::filesystem::path& file) {
  vcl::TPicture picture;
  try {
    picture.LoadFromFile(file);
  } catch (const vcl::EFOpenError&) {
  }
  // After a failed open the picture goes back empty and the caller adds it all the same. The tab
  // icons are matched to pages by number, so skipping a missing file would shift the icons after
  // it.
  return picture;
}

// Button pictures are part of the window's look, shipped beside the executable; a missing one leaves
// the button plain.
void LoadGlyph(vcl::TSpeedButton& button, const std::filesystem::path& file) {
  // Glyphs load inside the constructor, before FormCreate and its guarded steps. An exception let
  // out here would end the construction of the window, so a file that cannot be opened is
  // swallowed; other exceptions still pass.
  try {
    button.Glyph.LoadFromFile(file);
  } catch (const vcl::EFOpenError&) {
  }
}
}  // namespace

// Runs first in the constructor, because WireHandlers and FormCreate work through the pointers set
// here. No handler from WireHandlers is attached yet, so the starting texts and the page selection
// below do not set off the window's own change handlers. Components are created in a fixed order,
// which a new control should not disturb: add it at the end, as ButtonRdmDetails is.
void TForm1::CreateControls() {
  SetCaption("LUMIVANE V1.0.35 灯光WIFI ArtNet sACN RDM DMX512 无线DMX 转码器");
  // The rectangles below are drawn for this size with a margin of 8: the pages end at 350 + 924 =
  // 1274 and the tree at 80 + 664 = 744. FormCreate later centres the window and shrinks it where
  // the screen is smaller, and the anchors carry the regions along.
  SetBounds(0, 0, 1282, 752);
  // Narrower, the DMX page's right-hand controls would slide over the faders; lower, the log would
  // have no room for its lines and the clear button would climb onto the pages.
  Constraints = {kMinWidth, kMinHeight};
  SetColor(kWindowColor);
  SetFont(FontOf(vcl::clWhite));

  SpeedButton1 = Button(*this, this, "SpeedButton1", {8, 8, 130, kButtonHeight}, "查找节点Node");
  SpeedButton2 = Button(*this, this, "SpeedButton2", {144, 8, 130, kButtonHeight}, "发现设备Find");
  SpeedButton3 = Button(*this, this, "SpeedButton3", {280, 8, 62, kButtonHeight}, "清除");
  Label1 = FieldLabel(*this, this, "Label1", {8, 50, 70, 24}, "连接IP:");
  ComboBox_IP = Combo(*this, this, "ComboBox_IP", {80, 46, 262, kFieldHeight}, {});
  // Takes the same rectangle as ComboBox_IP, so at most one of the two should be visible; this one
  // starts hidden.
  ComboBoxSend = Combo(*this, this, "ComboBoxSend", {80, 46, 262, kFieldHeight}, {});
  ComboBoxSend->SetVisible(false);
  ImageList1 = Create<vcl::TImageList>("ImageList1");
  ImageList1->Add(LoadIcon(services_.data_dir / "node.bmp"));
  TreeView1 = Make<vcl::TTreeView>(*this, this, "TreeView1", {8, 80, 334, 664});
  TreeView1->Images = ImageList1;
  // Index 0 is node.bmp, the one picture added to ImageList1.
  TreeView1->ItemImageIndex = 0;
  // Without akRight the tree keeps its width of 334 and ends at 342, 8 pixels before the pages; a
  // taller window gives it more rows.
  TreeView1->SetAnchors(akLeft | akTop | akBottom);
  TreeView1->SetColor(vcl::clWindowFrame);
  TreeView1->SetFont(FontOf(vcl::clLime));

  ImageList2 = Create<vcl::TImageList>("ImageList2");
  // The order of these files is the order in which the pages are created below, since the loop
  // over Pages() numbers the icons by position. A page added in the middle needs its icon at the
  // same place in this list.
  for (const char* icon :
       {"tab_artnet.bmp", "tab_rdm.bmp", "tab_dmx.bmp", "tab_view.bmp", "tab_usart.bmp", "tab_iap.bmp"}) {
    ImageList2->Add(LoadIcon(services_.data_dir / icon));
  }
  PageControl1 = Make<vcl::TPageControl>(*this, this, "PageControl1", {350, 8, 924, 440});
  PageControl1->Images = ImageList2;
  // There is no akBottom, so the pages keep their height of 440 and the log below takes up any
  // change in the window's height.
  PageControl1->SetAnchors(akLeft | akTop | akRight);
  TabSheet1 = Create<vcl::TTabSheet>("TabSheet1", PageControl1);
  TabSheet1->SetCaption("Art-Net");
  TabSheet2 = Create<vcl::TTabSheet>("TabSheet2", PageControl1);
  TabSheet2->SetCaption("RDM");
  TabSheet3 = Create<vcl::TTabSheet>("TabSheet3", PageControl1);
  TabSheet3->SetCaption("DMX");
  TabSheet4 = Create<vcl::TTabSheet>("TabSheet4", PageControl1);
  TabSheet4->SetCaption("VIEW");
  TabSheet5 = Create<vcl::TTabSheet>("TabSheet5", PageControl1);
  TabSheet5->SetCaption("USART");
  // This page and the IAP page stay hidden unless FormCreate finds the service_mode option set and
  // shows their tabs.
  TabSheet5->SetTabVisible(false);
  TabSheet6 = Create<vcl::TTabSheet>("TabSheet6", PageControl1);
  TabSheet6->SetCaption("IAP");
  TabSheet6->SetTabVisible(false);
  int image = 0;
  for (vcl::TTabSheet* sheet : PageControl1->Pages()) {
    sheet->ImageIndex = image++;
    // Leaves 36 pixels at the top for the tabs and 4 on the other sides: 4 + 916 + 4 = 924 and 36
    // + 400 + 4 = 440. The page layouts below count from this sheet's corner, not from the
    // window's.
    sheet->SetBounds(4, 36, 916, 400);
    sheet->SetAnchors(akLeft | akTop | akRight | akBottom);
    sheet->SetColor(kWindowColor);
  }
  // The active page also decides what the timer does. Starting on RDM means that TimerTick goes to
  // RunRdmTick and sends no DMX output until the user turns to the DMX page.
  PageControl1->SetActivePage(TabSheet2);

  // The page builders need their tab sheets as parents, so they come after the sheets have been
  // created.
  CreateArtNetPage();
  CreateRdmPage();
  CreateDmxPage();
  CreateViewPage();
  CreateUsartPage();
  CreateIapPage();

  // Message is null up to this point, so nothing called earlier in this method may write to the
  // log. Its right edge, 350 + 888 = 1238, stops 4 pixels short of Panel1, which holds the clear
  // button.
  Message = Make<vcl::TMemo>(*this, this, "Message", {350, 456, 888, 288});
  Message->SetAnchors(akLeft | akTop | akRight | akBottom);
  Message->SetColor(vcl::clWindowFrame);
  Message->SetFont(FontOf(vcl::clLime));
  Message->VerticalScrollBar = true;
  Message->Add("Message");

  Panel1 = Make<vcl::TPanel>(*this, this, "Panel1", {1242, 708, 32, 36});
  // Anchored to the corner, the panel keeps its bottom level with the log's (708 + 36 = 456 + 288
  // = 744). The button inside fills it and moves with it.
  Panel1->SetAnchors(akRight | akBottom);
  Panel1->SetColor(kWindowColor);
  SpeedButton10 = Button(*this, Panel1, "SpeedButton10", {0, 0, 32, 36}, "");
  SpeedButton10->SetHint("Clear the log");
  LoadGlyph(*SpeedButton10, services_.data_dir / "clear.bmp");

  // Lies across the right end of the tab row, since the pages also reach to x 1274 and start at y
  // 8. Both are anchored on the right, so they keep this position to each other when the window is
  // resized.
  GroupBox1 = Make<vcl::TGroupBox>(*this, this, "GroupBox1", {1120, 0, 154, 50});
  GroupBox1->SetAnchors(akTop | akRight);
  GroupBox1->SetCaption("language");
  GroupBox1->SetColor(kWindowColor);
  GroupBox1->SetFont(FontOf(vcl::clWhite));
  Label_korvelan =
      FieldLabel(*this, GroupBox1, "Label_korvelan", {10, 21, 136, 24}, "中文/English", vcl::clAqua);
  // The pointer marks the label as something to click; WireHandlers gives a click handler to the
  // label and another to the box around it.
  Label_korvelan->SetCursor(vcl::TCursor::HandPoint);

  OpenDialog1 = Create<vcl::TOpenDialog>("OpenDialog1");
  SaveDialog1 = Create<vcl::TSaveDialog>("SaveDialog1");
  OpenDialog2 = Create<vcl::TOpenDialog>("OpenDialog2");
  SaveDialog2 = Create<vcl::TSaveDialog>("SaveDialog2");

  // The tool's additions, after the window's own controls so that none of those moves in the order.
  ButtonRdmDetails = Button(*this, TabSheet2, "ButtonRdmDetails", {392, 356, 158, 36}, "详情Details…");
}

void TForm1::CreateArtNetPage() {
  vcl::TTabSheet* p = TabSheet1;
  Label2 = FieldLabel(*this, p, "Label2", {16, 18, 144, 24}, "设备MAC:");
  ComboBox_MAC = Combo(*this, p, "ComboBox_MAC", {164, 14, 284, kFieldHeight}, {});
  Label3 = FieldLabel(*this, p, "Label3", {16, 54, 144, 24}, "IP地址类型:");
  // The order of the entries matters: FormCreate selects index 0, so the static address is the
  // starting choice.
  ComboBox_dhcp = Combo(*this, p, "ComboBox_dhcp", {164, 50, 284, kFieldHeight},
                        {"static ip address", "Dynamic DHCP address"});
  Label4 = FieldLabel(*this, p, "Label4", {16, 90, 144, 24}, "IP地址:");
  Edit_IPAddr = Edit(*this, p, "Edit_IPAddr", {164, 86, 284, kFieldHeight}, "2.168.1.168");
  Label5 = FieldLabel(*this, p, "Label5", {16, 126, 144, 24}, "Mask掩码:");
  Edit_Mask = Edit(*this, p, "Edit_Mask", {164, 122, 284, kFieldHeight}, "255.0.0.0");
  Label9 = FieldLabel(*this, p, "Label9", {16, 162, 144, 24}, "Gateway网关:");
  Edit_gateway = Edit(*this, p, "Edit_gateway", {164, 158, 284, kFieldHeight}, "2.0.0.1");
  SpeedButton6 = Button(*this, p, "SpeedButton6", {164, 204, 136, kButtonHeight}, "读IP信息");
  SpeedButton7 = Button(*this, p, "SpeedButton7", {312, 204, 136, kButtonHeight}, "写IP信息");
  // While the button is hidden, the default addresses above cannot be written to a node by
  // clicking it.
  SpeedButton7->SetVisible(false);

  Label11 = FieldLabel(*this, p, "Label11", {480, 18, 120, 24}, "Universe:");
  const std::array<const char*, 4> letters{"A", "B", "C", "D"};
  // The port labels' component names follow no pattern, so they are listed rather than built from
  // k as the names of the edits and arrows are.
  const std::array<const char*, 4> label_names{"Label12", "Label19", "Label20", "Label22"};
  // Pointers to the members themselves, so that the loop can create the controls and store them in
  // the separately named fields.
  std::array<vcl::TEdit**, 4> edits{&Edit_Universe1, &Edit_Universe2, &Edit_Universe3, &Edit_Universe4};
  std::array<vcl::TUpDown**, 4> arrows{&UpDownUniverse1, &UpDownUniverse2, &UpDownUniverse3,
                                       &UpDownUniverse4};
  for (int k = 0; k < 4; ++k) {
    // Gives 50, 86, 122 and 158, the heights of the four address rows on the left. Names and
    // handlers count ports from 1, hence k + 1, while the starting universes count from 0: port A
    // shows 0 and port D shows 3.
    const int y = 50 + 36 * k;
    const std::string n = std::to_string(k + 1);
    PortLabels[static_cast<std::size_t>(k)] =
        FieldLabel(*this, p, label_names[static_cast<std::size_t>(k)], {480, y + 4, 20, 24},
                   letters[static_cast<std::size_t>(k)]);
    *edits[static_cast<std::size_t>(k)] =
        Edit(*this, p, "Edit_Universe" + n, {504, y, 100, kFieldHeight}, std::to_string(k));
    *arrows[static_cast<std::size_t>(k)] = Arrows(*this, p, "UpDownUniverse" + n, {604, y, 18, kFieldHeight},
                                                  0, artnet::kMaxPortAddress, 0, TOrientation::Vertical);
  }
  SpeedButton4 = Button(*this, p, "SpeedButton4", {504, 204, 56, kButtonHeight}, "读");
  SpeedButton25 = Button(*this, p, "SpeedButton25", {566, 204, 56, kButtonHeight}, "写");
  // Left empty here. FormCreate loads the picture in a guarded step, so a missing file is reported
  // there, whereas a missing icon or glyph is passed over in silence. ImageB and ImageC work the
  // same way.
  ImageA = Make<vcl::TImage>(*this, p, "ImageA", {660, 14, 240, 240});
}

void TForm1::CreateRdmPage() {
  vcl::TTabSheet* p = TabSheet2;
  constexpr vcl::TColor kField = vcl::clAqua;
  constexpr vcl::TColor kFieldText = vcl::clBlack;
  LabelUIDnum = FieldLabel(*this, p, "LabelUIDnum", {16, 18, 100, 24}, "设备UID:");
  ComboBox_UID = Combo(*this, p, "ComboBox_UID", {120, 14, 430, kFieldHeight}, {});
  port = FieldLabel(*this, p, "port", {566, 18, 50, 24}, "端口:");
  ComboBox_Port = Combo(*this, p, "ComboBox_Port", {618, 14, 60, kFieldHeight}, {"A", "B", "C", "D"});
  Label13 = FieldLabel(*this, p, "Label13", {16, 54, 210, 24}, "设备名称Device Name：");
  Edit_DeviceName =
      Edit(*this, p, "Edit_DeviceName", {230, 50, 320, kFieldHeight}, "LUMIVANE", kField, kFieldText);
  Label16 = FieldLabel(*this, p, "Label16", {16, 90, 210, 24}, "型号Device MODEL：");
  Edit_Model = Edit(*this, p, "Edit_Model", {230, 86, 320, kFieldHeight}, "/", kField, kFieldText);
  // Model, manufacturer, category and footprint are for display. The window's RDM setters cover
  // the label, start address, personality and identify state, so an edit here would have no
  // request to carry it.
  Edit_Model->ReadOnly = true;
  Label14 = FieldLabel(*this, p, "Label14", {16, 126, 210, 24}, "厂商Manufacturer：");
  Edit_Manu = Edit(*this, p, "Edit_Manu", {230, 122, 320, kFieldHeight}, "KORVELAN", kField, kFieldText);
  Edit_Manu->ReadOnly = true;
  Label15 = FieldLabel(*this, p, "Label15", {16, 162, 210, 24}, "类别Category：");
  Edit_Category = Edit(*this, p, "Edit_Category", {230, 158, 320, kFieldHeight}, "/", kField, kFieldText);
  Edit_Category->ReadOnly = true;
  Label7 = FieldLabel(*this, p, "Label7", {16, 198, 210, 24}, "通道数DMX Footprint：");
  Edit_footprint = Edit(*this, p, "Edit_footprint", {230, 194, 320, kFieldHeight}, "0", kField, kFieldText);
  Edit_footprint->ReadOnly = true;
  Label8 = FieldLabel(*this, p, "Label8", {16, 234, 210, 24}, "通道模式Personality:");
  ComboBox_personality = Combo(*this, p, "ComboBox_personality", {230, 230, 320, kFieldHeight}, {});
  ComboBox_personality->SetColor(kField);
  ComboBox_personality->SetFont(FontOf(kFieldText));
  Label10 = FieldLabel(*this, p, "Label10", {16, 270, 210, 24}, "地址码DMX Address：");
  Edit_address = Edit(*this, p, "Edit_address", {230, 266, 100, kFieldHeight}, "1", kField, kFieldText);
  // DMX start addresses count from 1 to 512, one for each slot of a universe. The arrows start at
  // 1 to agree with the text in Edit_address.
  UpDown3 = Arrows(*this, p, "UpDown3", {332, 266, 40, kFieldHeight}, 1, 512, 1, TOrientation::Horizontal);
  BitBtn_Identify = Make<vcl::TBitBtn>(*this, p, "BitBtn_Identify", {230, 314, 150, 36});
  BitBtn_Identify->SetCaption("识别Identify");
  BitBtn_Identify->SetFont(FontOf(vcl::clBlack));
  SpeedButton8 = Button(*this, p, "SpeedButton8", {392, 314, 76, 36}, "读Read");
  SpeedButton9 = Button(*this, p, "SpeedButton9", {474, 314, 76, 36}, "写Write");
  ImageB = Make<vcl::TImage>(*this, p, "ImageB", {640, 56, 256, 256});
  ImageB->SetCursor(vcl::TCursor::HandPoint);
  ImageB->SetHint("RDM System");
}

void TForm1::CreateDmxPage() {
  vcl::TTabSheet* p = TabSheet3;
  // The strip's builder gets the measures and the members for its controls; FormCreate later moves
  // the faders through ScrollBar, so those twelve pointers must be set by then. With a pitch of 44
  // the last fader stands at 12 + 11 * 44 = 496 and ends at 520. Downwards, level labels run from
  // 6 to 28, faders from 30 to 288, channel labels from 292 to 314 and the window bar from 320 to
  // 340.
  faders::CreateStrip(*this, p,
                      {.left = 12,
                       .pitch = 44,
                       .label_height = 22,
                       .level_top = 6,
                       .fader_top = 30,
                       .fader_width = 24,
                       .fader_height = 258,
                       .channel_top = 292,
                       .window_top = 320,
                       .window_width = 524,
                       .window_height = 20},
                      {ScrollBar, Label_D, Label_C, ScrollBarDMX});
  Label6 = FieldLabel(*this, p, "Label6", {12, 354, 96, 24}, "Universe:");
  Edit_dmxuni = Edit(*this, p, "Edit_dmxuni", {110, 350, 90, kFieldHeight}, "0");
  UpDowndmxuni = Arrows(*this, p, "UpDowndmxuni", {202, 350, 40, kFieldHeight}, 0, artnet::kMaxPortAddress, 0,
                        TOrientation::Horizontal);
  SpeedButton11 = Button(*this, p, "SpeedButton11", {256, 348, 80, kButtonHeight}, "清除");

  // The columns are made in FormCreate, before LoadShowFile runs. Their width of 58 against 348
  // gives the ratio 6 that FormResize divides by: a list narrowed to 328 gets columns of 54, the
  // fraction being cut off.
  ListView1 = Make<vcl::TListView>(*this, p, "ListView1", {560, 8, 348, 296});
  ListView1->SetAnchors(akLeft | akTop | akRight);
  ListView1->SetColor(vcl::clWindowFrame);
  ListView1->SetFont(FontOf(vcl::clLime));
  // Both lists offer the same times in milliseconds, and FormCreate selects index 2, which is
  // 1000. An entry put in before it would change the starting fade and hold. The DropDown style
  // also lets the user type a time that is not listed.
  const std::vector<std::string> times{"100", "500", "1000", "2000", "3000", "4000", "5000", "10000"};
  Label25 = FieldLabel(*this, p, "Label25", {560, 316, 76, 24}, "渐变ms:");
  ComboBox_Fade =
      Combo(*this, p, "ComboBox_Fade", {638, 312, 96, kFieldHeight}, times, vcl::TComboBoxStyle::DropDown);
  Label26 = FieldLabel(*this, p, "Label26", {560, 352, 76, 24}, "保持ms:");
  ComboBox_Hold =
      Combo(*this, p, "ComboBox_Hold", {638, 348, 96, kFieldHeight}, times, vcl::TComboBoxStyle::DropDown);
  SpeedButton_Add = Button(*this, p, "SpeedButton_Add", {748, 310, 76, kButtonHeight}, "添加");
  SpeedButton_Delete = Button(*this, p, "SpeedButton_Delete", {748, 346, 76, kButtonHeight}, "删除");
  SpeedButton18 = Button(*this, p, "SpeedButton18", {832, 310, 76, kButtonHeight}, "Run", vcl::clLime);
  SpeedButton22 = Button(*this, p, "SpeedButton22", {832, 346, 76, kButtonHeight}, "");
  SpeedButton22->SetHint("Save the scenes");
  LoadGlyph(*SpeedButton22, services_.data_dir / "save.bmp");
  // The list above stretches with the window, so these controls follow its right edge while the
  // faders stay at the left. The element type is spelled out because the pointers have different
  // types, from which the loop could not deduce a common one.
  for (vcl::TControl* c :
       std::initializer_list<vcl::TControl*>{Label25, ComboBox_Fade, Label26, ComboBox_Hold, SpeedButton_Add,
                                             SpeedButton_Delete, SpeedButton18, SpeedButton22}) {
    c->SetAnchors(akTop | akRight);
  }
}

void TForm1::CreateViewPage() {
  vcl::TTabSheet* p = TabSheet4;
  StringGrid = Make<vcl::TStringGrid>(*this, p, "StringGrid", {8, 8, 560, 384});
  StringGrid->SetAnchors(akLeft | akTop | akRight | akBottom);
  // One header column and one header row around 16 by 32 cells, which makes 512 slots. The size
  // has to match kGridColumns and kGridRows in Unit1.cpp, whose loops fill the cells. Slot s
  // stands in column c and row r with s = 16 * (r - 1) + c: slot 20 is column 4 of row 2, whose
  // header reads 17.
  StringGrid->SetSize(17, 33);
  StringGrid->FixedCols = 1;
  StringGrid->FixedRows = 1;
  // FormCreate takes the grid's ratio from this width: 560 / 35 = 16. After a resize to 540 the
  // columns become 540 / 16, cut to 33.
  StringGrid->SetDefaultColWidth(35);
  StringGrid->DefaultRowHeight = 18;
  StringGrid->SetColor(vcl::clWindowFrame);
  StringGrid->SetFont(FontOf(vcl::clLime));
  Label21 = FieldLabel(*this, p, "Label21", {590, 18, 90, 24}, "Universe:");
  Edit_viewuni = Edit(*this, p, "Edit_viewuni", {682, 14, 90, kFieldHeight}, "0");
  UpDownviewuni = Arrows(*this, p, "UpDownviewuni", {774, 14, 40, kFieldHeight}, 0, artnet::kMaxPortAddress,
                         0, TOrientation::Horizontal);
  SpeedButton23 = Button(*this, p, "SpeedButton23", {590, 52, 80, kButtonHeight}, "录制");
  // FormCreate shows this button in service mode, together with the two hidden tabs.
  SpeedButton23->SetVisible(false);
  SpeedButton24 = Button(*this, p, "SpeedButton24", {680, 52, 80, kButtonHeight}, "播放");
  SpeedButton24->SetVisible(false);
  ImageC = Make<vcl::TImage>(*this, p, "ImageC", {590, 96, 310, 290});
  // The grid grows to the right with the sheet, so the controls beside it keep their distance from
  // its edge, 590 - 568 = 22, by moving along.
  for (vcl::TControl* c : std::initializer_list<vcl::TControl*>{Label21, Edit_viewuni, UpDownviewuni,
                                                                SpeedButton23, SpeedButton24, ImageC}) {
    c->SetAnchors(akTop | akRight);
  }
}

void TForm1::CreateUsartPage() {
  vcl::TTabSheet* p = TabSheet5;
  Label17 = FieldLabel(*this, p, "Label17", {16, 18, 130, 24}, "串口Port:");
  ComboBoxPort = Combo(*this, p, "ComboBoxPort", {150, 14, 200, kFieldHeight}, {});
  Label23 = FieldLabel(*this, p, "Label23", {16, 54, 130, 24}, "IP地址类型:");
  // Same order as ComboBox_dhcp, static first; FormCreate selects index 0 here too.
  ComboBoxIP = Combo(*this, p, "ComboBoxIP", {150, 50, 200, kFieldHeight}, {"静态IP地址", "动态DHCP地址"});
  Label24 = FieldLabel(*this, p, "Label24", {16, 90, 130, 24}, "IP地址:");
  Edit_MYIP = Edit(*this, p, "Edit_MYIP", {150, 86, 200, kFieldHeight}, "2.168.1.168");
  Label28 = FieldLabel(*this, p, "Label28", {16, 126, 130, 24}, "Mask掩码:");
  Edit_MYMASK = Edit(*this, p, "Edit_MYMASK", {150, 122, 200, kFieldHeight}, "255.0.0.0");
  Label29 = FieldLabel(*this, p, "Label29", {16, 162, 130, 24}, "Gateway网关:");
  Edit_MYGW = Edit(*this, p, "Edit_MYGW", {150, 158, 200, kFieldHeight}, "2.0.0.1");
  Label30 = FieldLabel(*this, p, "Label30", {16, 198, 130, 24}, "Universe:");
  Edit_Myuniverse = Edit(*this, p, "Edit_Myuniverse", {150, 194, 100, kFieldHeight}, "0");
  UpDownMyuniverse = Arrows(*this, p, "UpDownMyuniverse", {252, 194, 40, kFieldHeight}, 0,
                            artnet::kMaxPortAddress, 0, TOrientation::Horizontal);
  SpeedButtonReadIP = Button(*this, p, "SpeedButtonReadIP", {16, 240, 120, kButtonHeight}, "读IP信息");
  SpeedButtonWriteIP = Button(*this, p, "SpeedButtonWriteIP", {144, 240, 120, kButtonHeight}, "写IP信息");
  SpeedButton14 = Button(*this, p, "SpeedButton14", {272, 240, 120, kButtonHeight}, "恢复出厂IP");

  // The controls that name this box as their parent count from its corner: SpeedButton15 at 16, 30
  // stands at 436, 38 on the page.
  GroupBox2 = Make<vcl::TGroupBox>(*this, p, "GroupBox2", {420, 8, 484, 300});
  GroupBox2->SetCaption("LUMIVANE程序升级");
  GroupBox2->SetColor(kWindowColor);
  GroupBox2->SetFont(FontOf(vcl::clWhite));
  SpeedButton15 =
      Button(*this, GroupBox2, "SpeedButton15", {16, 30, 320, kButtonHeight}, "第一：打开文件File");
  SavePatch = Button(*this, GroupBox2, "SavePatch", {342, 30, 40, kButtonHeight}, "");
  SavePatch->SetHint("Save the prepared image");
  LoadGlyph(*SavePatch, services_.data_dir / "save.bmp");
  SpeedButton12 =
      Button(*this, GroupBox2, "SpeedButton12", {16, 72, 320, kButtonHeight}, "第二：发送程序更新命令");
  // The third of the four numbered steps is a label and not a button, because the user does it by
  // hand: switching the devices' power off and on again.
  Label18 = FieldLabel(*this, GroupBox2, "Label18", {16, 116, 320, 24}, "第三： 所有设备重新上电连接",
                       vcl::clWhite);
  SpeedButton13 =
      Button(*this, GroupBox2, "SpeedButton13", {16, 148, 320, kButtonHeight}, "第四：开始IAP更新程序");
  // The range of 0 to 100 is set in FormCreate, as it is for ProgressBarNetIAP.
  ProgressBarIAP = Make<vcl::TProgressBar>(*this, GroupBox2, "ProgressBarIAP", {16, 200, 450, 20});
}

void TForm1::CreateIapPage() {
  vcl::TTabSheet* p = TabSheet6;
  Label27 = FieldLabel(*this, p, "Label27", {16, 18, 170, 24}, "IAP起始标记25位");
  EditIAP = Edit(*this, p, "EditIAP", {190, 14, 320, kFieldHeight}, std::string(kIapStartMarkerText));
  SpeedButton16 = Button(*this, p, "SpeedButton16", {16, 56, 170, kButtonHeight}, "打开文件 OPEN ");
  SpeedButton17 = Button(*this, p, "SpeedButton17", {200, 56, 200, 200}, "");
  SpeedButton17->SetHint("Restart the nodes into their boot loader");
  LoadGlyph(*SpeedButton17, services_.data_dir / "iap.bmp");
  SpeedButton19 = Button(*this, p, "SpeedButton19", {416, 56, 140, kButtonHeight}, "开始 IAP");
  // The order sets the pace, not the number in the text: TimerTick waits (index + 1) *
  // kTicksPerSpeedStep ticks of 40 ms between upgrade steps. Speed5 at index 0 is the fastest and
  // Speed0 at index 5 waits six times as long. FormCreate starts at index 2, Speed3, with three
  // times the shortest wait.
  ComboBoxSpeed =
      Combo(*this, p, "ComboBoxSpeed", {416, 96, 140, kFieldHeight},
            {"速度 Speed5", "速度 Speed4", "速度 Speed3", "速度 Speed2", "速度 Speed1", "速度 Speed0"});
  ProgressBarNetIAP = Make<vcl::TProgressBar>(*this, p, "ProgressBarNetIAP", {16, 276, 540, 20});
  Memo1 = Make<vcl::TMemo>(*this, p, "Memo1", {580, 14, 320, 220});
  Memo1->SetColor(vcl::clWindowFrame);
  Memo1->SetFont(FontOf(vcl::clLime));
  // Instructions for the user, in working order: open the file, press the large button and wait
  // for the fixtures to reset, then start; the last line says that the speed can be changed.
  for (const char* line :
       {"请打开烧录文件 ->", "按中间大键等待复位灯具 ->", "按开始IAP按钮 ->", "下载速度可调  ->"}) {
    Memo1->Add(line);
  }
  // The panel has no name of its own; the language pass meets it as a component named "".
  IapPanel = Make<vcl::TPanel>(*this, p, "", {580, 246, 64, 44});
  IapPanel->SetColor(kWindowColor);
  // Leaves a border of 6 pixels within the panel: 6 + 52 + 6 = 64 across and 6 + 32 + 6 = 44 down.
  SpeedButtonSave = Button(*this, IapPanel, "SpeedButtonSave", {6, 6, 52, kButtonHeight}, "");
}

}  // namespace lumivane
