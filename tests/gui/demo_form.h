// A window of our own with a few controls of every kind, whose handlers write down what they saw, and
// the views of it on Qt's offscreen platform: what the view tests drive.
#pragma once

#include <QDialog>
#include <QString>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "gui/display.h"
#include "gui/event_pump.h"
#include "gui/qt_front_end.h"
#include "vcl/comctrls.h"
#include "vcl/dialogs.h"
#include "vcl/forms.h"
#include "vcl/stdctrls.h"

namespace lumivane::gui::testing {

class DemoForm : public vcl::TForm {
 public:
  explicit DemoForm(vcl::TApplication& application);

  vcl::TPanel* panel = nullptr;
  vcl::TSpeedButton* clear_button = nullptr;  // on the panel
  vcl::TBitBtn* bit_button = nullptr;
  vcl::TGroupBox* group = nullptr;
  vcl::TLabel* switch_label = nullptr;  // in the group box
  vcl::TEdit* digits = nullptr;         // lets only digits and Backspace through
  vcl::TComboBox* picker = nullptr;     // drop-down list
  vcl::TComboBox* typed = nullptr;      // editable, drops 'x'
  vcl::TUpDown* arrows = nullptr;       // vertical
  vcl::TUpDown* side_arrows = nullptr;  // horizontal
  vcl::TScrollBar* fader = nullptr;
  vcl::TTreeView* tree = nullptr;
  vcl::TPageControl* pages = nullptr;
  vcl::TTabSheet* page_a = nullptr;
  vcl::TTabSheet* page_b = nullptr;
  vcl::TTabSheet* page_hidden = nullptr;
  vcl::TListView* list = nullptr;     // on page_a
  vcl::TStringGrid* grid = nullptr;   // on page_b
  vcl::TEdit* hidden_edit = nullptr;  // on page_hidden
  vcl::TMemo* log = nullptr;
  vcl::TProgressBar* progress = nullptr;
  vcl::TPaintBox* map = nullptr;
  vcl::TImage* picture = nullptr;
  vcl::TImageList* icons = nullptr;
  vcl::TOpenDialog* open_dialog = nullptr;

  std::vector<std::string> seen;  // one line per handler run, in order
  int paints = 0;
};

// Writes a 24-bit bitmap of one colour (r, g, b) and returns its path.
std::filesystem::path WriteBitmap(const std::filesystem::path& folder, int width, int height, int r, int g,
                                  int b);

// The demo window and a plain second window, their views, and a front end whose dialogs answer at once.
class DemoScreen {
 public:
  DemoScreen();
  ~DemoScreen();

  QWidget& WidgetOf(const vcl::TControl& control);
  template <class W>
  W& As(const vcl::TControl& control) {
    auto* widget = dynamic_cast<W*>(&WidgetOf(control));
    if (widget == nullptr) throw std::runtime_error("unexpected widget kind for " + control.Name());
    return *widget;
  }
  QWidget& Window() const;
  QWidget& SecondWindow() const;

  std::vector<QString> message_boxes;  // text of every box shown, with its icon checked to be an error's
  std::function<int(QDialog&)> answer_dialog;  // what the next dialog answers; empty: cancel
  bool terminated = false;
  std::function<void()> also_on_terminated;  // what the program's main would do besides

  std::filesystem::path folder;
  QtFrontEnd front_end;
  EventPump pump;
  vcl::TApplication application;
  DemoForm form;
  vcl::TForm second;
  Display display;
};

}  // namespace lumivane::gui::testing
