#include "gui/app_windows.h"

#include <functional>
#include <utility>

#include "app/Unit1.h"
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
  display_ = std::make_unique<Display>(pump);
  front_end_.SetOnFormShown([this](vcl::TForm& form) { display_->ShowForm(form); });
  display_->AddForm(runtime_.GetProgram().Form1());
  display_->AddForm(runtime_.GetProgram().Form2());
  display_->ShowForm(runtime_.GetProgram().Form1());
}

AppWindows::~AppWindows() {
  front_end_.SetOnFormShown({});
  display_.reset();
}

}  // namespace lumivane::gui
