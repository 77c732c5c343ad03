/*
 * Builds a window of test controls whose handlers append a line to the form's seen list, and a
 * screen object that puts the window behind real Qt widgets. A test drives a widget, the control's
 * handler runs, and the test then reads seen, paints or the control itself. DemoScreen also stands
 * in for the user when a dialog opens, and keeps a temporary folder holding one generated bitmap
 * for the form's picture. The folder lasts as long as the screen does.
 */
#include "tests/gui/demo_form.h"

#include <QMessageBox>
#include <array>
#include <cstdint>
#include <fstream>
#include <random>

namespace lumivane::gui::testing {
namespace {

// Creates the control first, since the parent and the bounds are set on the finished object. Left
// and Top come from b; for a control inside a panel or group box they are small offsets such as 4,
// 4. Extra arguments go to the control's constructor after its name.
template <class T, class... Args>
T* Put(vcl::TForm& form, vcl::TWinControl* parent, std::string name, vcl::TBounds b, Args&&... args) {
  T* control = form.Create<T>(std::move(name), std::forward<Args>(args)...);
  control->SetParent(parent);
  control->SetBounds(b.Left, b.Top, b.Width, b.Height);
  return control;
}

vcl::TFont FontOf(vcl::TColor color) {
  vcl::TFont font;
  font.Color = color;
  return font;
}

// Appends the lowest byte first by shifting 8 more bits each round: 78 in 4 bytes becomes 78, 0,
// 0, 0. The value has 32 bits, so bytes must not exceed 4, or the shift would be undefined.
void PutLittleEndian(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

}  // namespace

// The handlers capture this, not the control pointers, and look members up when they run. That is
// why clear_button's handler may use log, which is assigned much further down.
DemoForm::DemoForm(vcl::TApplication& application) : vcl::TForm(application, "DemoForm") {
  SetCaption("Demo 演示");
  SetBounds(0, 0, 900, 560);
  SetColor(0x2E2E2E);
  SetFont(FontOf(vcl::clWhite));

  panel = Put<vcl::TPanel>(*this, this, "panel", {8, 8, 140, 44});
  panel->SetColor(0x3C3C3C);
  clear_button = Put<vcl::TSpeedButton>(*this, panel, "clear_button", {4, 4, 132, 36});
  clear_button->SetCaption("清除 Clear");
  clear_button->OnClick = [this] {
    seen.push_back("clear_button");
    log->Clear();
  };
  bit_button = Put<vcl::TBitBtn>(*this, this, "bit_button", {156, 8, 120, 36});
  bit_button->SetCaption("识别Identify");
  bit_button->OnClick = [this] { seen.push_back("bit_button"); };

  group = Put<vcl::TGroupBox>(*this, this, "group", {284, 4, 180, 56});
  group->SetCaption("language");
  switch_label = Put<vcl::TLabel>(*this, group, "switch_label", {10, 24, 150, 22});
  switch_label->SetCaption("中文/English");
  switch_label->SetFont(FontOf(vcl::clFuchsia));
  switch_label->OnClick = [this] { seen.push_back("switch_label"); };

  digits = Put<vcl::TEdit>(*this, this, "digits", {8, 64, 140, 26});
  digits->SetColor(vcl::clWindowFrame);
  // The key arrives by reference, and setting it to 0 drops it. It is recorded before the filter,
  // so a refused 'a' still leaves "digits key 97" in seen.
  digits->OnKeyPress = [this](char32_t& key) {
    seen.push_back("digits key " + std::to_string(static_cast<unsigned>(key)));
    if (key != vcl::kKeyBackspace && (key < U'0' || key > U'9')) key = 0;
  };
  digits->OnChange = [this] { seen.push_back("digits change " + digits->Text()); };
  digits->OnClick = [this] { seen.push_back("digits click"); };

  picker = Put<vcl::TComboBox>(*this, this, "picker", {156, 64, 140, 26});
  picker->SetItems({"static ip address", "dhcp", "auto"});
  picker->OnChange = [this] { seen.push_back("picker change " + std::to_string(picker->ItemIndex())); };
  typed = Put<vcl::TComboBox>(*this, this, "typed", {304, 64, 140, 26});
  typed->Style = vcl::TComboBoxStyle::DropDown;
  typed->SetItems({"1000", "2000"});
  typed->OnKeyPress = [](char32_t& key) {
    if (key == U'x') key = 0;
  };
  typed->OnChange = [this] { seen.push_back("typed change " + typed->Text()); };

  arrows = Put<vcl::TUpDown>(*this, this, "arrows", {452, 64, 18, 26});
  arrows->Max = 3;
  arrows->OnClick = [this](vcl::TUDBtnType button) {
    seen.push_back(std::string("arrows ") + (button == vcl::TUDBtnType::btNext ? "next " : "prev ") +
                   std::to_string(arrows->Position()));
  };
  side_arrows = Put<vcl::TUpDown>(*this, this, "side_arrows", {476, 64, 36, 18});
  side_arrows->Orientation = vcl::TOrientation::Horizontal;
  side_arrows->OnClick = [this](vcl::TUDBtnType button) {
    seen.push_back(std::string("side ") + (button == vcl::TUDBtnType::btNext ? "next" : "prev"));
  };

  fader = Put<vcl::TScrollBar>(*this, this, "fader", {520, 8, 18, 200});
  fader->Kind = vcl::TOrientation::Vertical;
  fader->Max = 255;
  fader->OnChange = [this] { seen.push_back("fader " + std::to_string(fader->Position())); };

  tree = Put<vcl::TTreeView>(*this, this, "tree", {8, 100, 200, 150});
  tree->SetColor(vcl::clWindowFrame);
  tree->SetFont(FontOf(vcl::clLime));
  tree->AddItem("node 192.0.2.21");
  tree->AddItem("node 192.0.2.22");
  tree->OnChange = [this] { seen.push_back("tree " + std::to_string(tree->Selected())); };

  pages = Put<vcl::TPageControl>(*this, this, "pages", {216, 100, 296, 220});
  // Tab sheets receive their page control as a constructor argument, so they skip Put and get no
  // bounds here.
  page_a = Create<vcl::TTabSheet>("page_a", pages);
  page_a->SetCaption("Scenes");
  page_b = Create<vcl::TTabSheet>("page_b", pages);
  page_b->SetCaption("VIEW");
  page_hidden = Create<vcl::TTabSheet>("page_hidden", pages);
  page_hidden->SetCaption("IAP");
  page_hidden->SetTabVisible(false);
  for (vcl::TTabSheet* sheet : pages->Pages()) sheet->SetColor(0x2E2E2E);
  pages->OnChange = [this] { seen.push_back("pages " + pages->ActivePage()->Name()); };

  list = Put<vcl::TListView>(*this, page_a, "list", {4, 4, 280, 150});
  list->AddColumn("Scene", 90);
  list->AddColumn("Fade", 90);
  list->AddColumn("Hold", 90);
  // Each row is a caption plus two further texts, matching the three columns: i = 3 gives Scene3,
  // 1000, 1500.
  for (int i = 1; i <= 3; ++i)
    list->AddItem({"Scene" + std::to_string(i), {"1000", std::to_string(i * 500)}});
  list->OnChange = [this] { seen.push_back("list change " + std::to_string(list->ItemIndex())); };
  list->OnClick = [this] { seen.push_back("list click " + std::to_string(list->ItemIndex())); };
  list->OnKeyDown = [this](int key) { seen.push_back("list down " + std::to_string(key)); };
  list->OnKeyUp = [this](int key) { seen.push_back("list up " + std::to_string(key)); };

  grid = Put<vcl::TStringGrid>(*this, page_b, "grid", {4, 4, 280, 150});
  grid->SetSize(4, 3);
  grid->SetDefaultColWidth(40);
  for (int c = 1; c < 4; ++c) grid->SetCell(c, 0, std::to_string(c));
  // Column 0 holds row labels in steps of 16, so rows 1 and 2 start with 1 and 17. The other cells
  // encode their position as column * 10 + row: column 2, row 1 reads 21.
  for (int r = 1; r < 3; ++r) {
    grid->SetCell(0, r, std::to_string(16 * (r - 1) + 1));
    for (int c = 1; c < 4; ++c) grid->SetCell(c, r, std::to_string(c * 10 + r));
  }
  hidden_edit = Put<vcl::TEdit>(*this, page_hidden, "hidden_edit", {4, 4, 100, 24});

  log = Put<vcl::TMemo>(*this, this, "log", {8, 330, 504, 190});
  log->SetAnchors(vcl::akLeft | vcl::akTop | vcl::akRight | vcl::akBottom);
  log->SetColor(vcl::clWindowFrame);
  log->SetFont(FontOf(vcl::clLime));
  log->VerticalScrollBar = true;
  log->Add("Message");

  progress = Put<vcl::TProgressBar>(*this, this, "progress", {8, 526, 504, 20});
  progress->SetPosition(40);

  map = Put<vcl::TPaintBox>(*this, this, "map", {548, 8, 4 * 20, 2 * 20});
  map->SetCursor(vcl::TCursor::SizeAll);
  map->OnPaint = [this] {
    // Counts each run of the handler, so a test can tell whether a repaint took place.
    ++paints;
    vcl::TCanvas& canvas = map->Canvas();
    for (int cell = 0; cell < 8; ++cell) {
      canvas.PenColor = vcl::clBlack;
      // Cell 0 is blue, cells 1 and 2 are lime and cells 3 to 7 white. With four cells to a row,
      // cell 5 has its corner at 20, 20.
      canvas.BrushColor = cell == 0 ? vcl::clBlue : cell < 3 ? vcl::clLime : vcl::clWhite;
      const int left = (cell % 4) * 20;
      const int top = (cell / 4) * 20;
      canvas.Rectangle(left, top, left + 20, top + 20);
    }
  };
  map->OnMouseDown = [this](vcl::TMouseButton, int x, int y) {
    seen.push_back("map down " + std::to_string(x) + "," + std::to_string(y));
  };
  map->OnMouseMove = [this](bool held, int x, int y) {
    seen.push_back(std::string("map move ") + (held ? "held " : "free ") + std::to_string(x) + "," +
                   std::to_string(y));
  };
  map->OnMouseUp = [this](vcl::TMouseButton, int x, int y) {
    seen.push_back("map up " + std::to_string(x) + "," + std::to_string(y));
  };

  picture = Put<vcl::TImage>(*this, this, "picture", {548, 60, 120, 60});
  picture->SetCursor(vcl::TCursor::HandPoint);
  picture->Stretch = true;
  picture->Proportional = false;
  picture->OnClick = [this] { seen.push_back("picture"); };

  // These two are not placed on the window, so they get neither parent nor bounds.
  icons = Create<vcl::TImageList>("icons");
  open_dialog = Create<vcl::TOpenDialog>("open_dialog");
}

std::filesystem::path WriteBitmap(const std::filesystem::path& folder, int width, int height, int r, int g,
                                  int b) {
  // Bitmap rows are padded to a multiple of 4 bytes. A width of 4 needs 12 bytes and no padding; a
  // width of 5 needs 15, rounded up to 16.
  const int row_bytes = (width * 3 + 3) / 4 * 4;
  std::vector<std::uint8_t> file{'B', 'M'};
  PutLittleEndian(file, static_cast<std::uint32_t>(54 + row_bytes * height), 4);  // file size
  PutLittleEndian(file, 0, 4);                                                    // reserved
  PutLittleEndian(file, 54, 4);                                                   // offset of the pixels
  PutLittleEndian(file, 40, 4);                                                   // info header size
  PutLittleEndian(file, static_cast<std::uint32_t>(width), 4);
  // A positive height means the rows are stored bottom-up, which makes no difference here because
  // all rows are alike.
  PutLittleEndian(file, static_cast<std::uint32_t>(height), 4);
  PutLittleEndian(file, 1, 2);   // planes
  PutLittleEndian(file, 24, 2);  // bits per pixel
  PutLittleEndian(file, 0, 4);   // no compression
  PutLittleEndian(file, static_cast<std::uint32_t>(row_bytes * height), 4);
  PutLittleEndian(file, 2835, 4);
  PutLittleEndian(file, 2835, 4);
  PutLittleEndian(file, 0, 4);
  PutLittleEndian(file, 0, 4);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // The format stores blue, green, red. The casts keep the low 8 bits, so colour values belong
      // in 0 to 255.
      file.push_back(static_cast<std::uint8_t>(b));
      file.push_back(static_cast<std::uint8_t>(g));
      file.push_back(static_cast<std::uint8_t>(r));
    }
    for (int pad = width * 3; pad < row_bytes; ++pad) file.push_back(0);
  }
  // The name is fixed, so a second call with the same folder replaces the earlier picture.
  const auto path = folder / "picture.bmp";
  // The stream is a temporary that closes at the end of this statement, so the data is flushed
  // before the caller gets the path.
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  return path;
}

namespace {

// The random suffix keeps screens that exist at the same time, even in different processes, out of
// each other's folders.
std::filesystem::path MakeFolder() {
  std::random_device random;
  auto path = std::filesystem::temp_directory_path() / ("lumivane-gui-" + std::to_string(random()));
  std::filesystem::create_directories(path);
  return path;
}

}  // namespace

// Members are built in the order the class declares them: the application needs front_end, both
// forms need the application, and display needs pump. Keep that order when adding members.
DemoScreen::DemoScreen()
    : folder(MakeFolder()),
      front_end([this](QDialog& dialog) {
        // Message boxes are answered Ok here and never reach answer_dialog. A box without the
        // critical icon is stored as a fixed marker, so a comparison with the expected error text
        // fails.
        if (auto* box = dynamic_cast<QMessageBox*>(&dialog)) {
          message_boxes.push_back(
              box->icon() == QMessageBox::Critical ? box->text() : QStringLiteral("(not an error box)"));
          return static_cast<int>(QMessageBox::Ok);
        }
        return answer_dialog ? answer_dialog(dialog) : static_cast<int>(QDialog::Rejected);
      }),
      pump([this] {
        // Set before the callback runs, so the callback already sees terminated as true.
        terminated = true;
        if (also_on_terminated) also_on_terminated();
      }),
      application(front_end),
      form(application),
      second(application, "second"),
      display(pump) {
  form.picture->Picture.LoadFromFile(WriteBitmap(folder, 4, 2, 255, 0, 0));
  second.SetCaption("Second");
  second.SetBounds(0, 0, 200, 100);
  // The pump is constructed before the application, so the two can be joined only now.
  pump.Attach(application);
  front_end.SetOnFormShown([this](vcl::TForm& shown) { display.ShowForm(shown); });
  display.AddForm(form);
  display.AddForm(second);
  // Both forms have been added, but only the first is shown here.
  display.ShowForm(form);
}

DemoScreen::~DemoScreen() {
  // The callback uses display, which is destroyed before front_end, so it is removed while both
  // still exist.
  front_end.SetOnFormShown({});
  std::error_code ignored;
  // The error_code overload reports failure without a filesystem exception, which would end the
  // program if it left a destructor.
  std::filesystem::remove_all(folder, ignored);
}

// Throws when the control has no widget, so callers, As included, can use the reference without a
// null check.
QWidget& DemoScreen::WidgetOf(const vcl::TControl& control) {
  QWidget* widget = display.WidgetOf(control);
  if (widget == nullptr) throw std::runtime_error("no view for " + control.Name());
  return *widget;
}

// Relies on the constructor having added both forms to display; the view is used without a check.
QWidget& DemoScreen::Window() const { return display.ViewOf(form)->Widget(); }
QWidget& DemoScreen::SecondWindow() const { return display.ViewOf(second)->Widget(); }

}  // namespace lumivane::gui::testing
