#include "gui/app_windows.h"

#include <QApplication>
#include <QIcon>
#include <functional>
#include <utility>

#include "app/Unit1.h"
#include "gui/picture_files.h"
#include "rdm/Unit2.h"

namespace lumivane::gui {
namespace {

std::function<void()> DrainOnPost(EventPump& pump) {
  return [&pump] { pump.RequestDrain(); };
}

}  // namespace

AppWindows::AppWindows(QtFrontEnd& front_end, EventPump& pump, std::filesystem::path executable_dir,
                       ProgramOptions options)
    : front_end_(front_end),
      runtime_(front_end, DrainOnPost(pump), std::move(executable_dir), std::move(options)) {
  pump.Bind(runtime_.Application());
  // Every window of the program carries the icon the desktop entry names (the desktop file's name,
  // set by main, lets the window manager match the two).
  const std::filesystem::path icon = runtime_.GetProgram().Form1().Services().data_dir / kWindowIconFile;
  QApplication::setWindowIcon(QIcon(ReadPicture(icon)));
  display_ = std::make_unique<Display>(pump);
  front_end_.SetOnFormShown([this](vcl::TForm& form) { Show(form); });
  front_end_.SetOnShowProgress([this] { display_->RedrawDirty(); });
  // Only the main window is on screen at start: the patch window's views are built when it is first
  // shown, so that building them does not hold up the main window's first paint.
  Show(runtime_.GetProgram().Form1());
}

void AppWindows::Show(vcl::TForm& form) {
  if (display_->ViewOf(form) == nullptr) display_->AddForm(form);
  display_->ShowForm(form);
}

AppWindows::~AppWindows() {
  front_end_.SetOnFormShown({});
  front_end_.SetOnShowProgress({});
  display_.reset();
}

}  // namespace lumivane::gui
