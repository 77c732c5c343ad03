/*
 * Builds the whole program on fakes, puts its windows on Qt's screen and takes it down again.
 * Construction runs from the front end to the application, the program and then the display, which
 * needs the program's forms. After that a dialog raised by the program is answered at once, a form
 * shown for the first time gets its view, and a handler's progress calls redraw the screen.
 * CloseProgram cuts those links before the objects behind them go.
 */
#include "tests/gui/on_screen_program.h"

#include <gtest/gtest.h>

#include <QMessageBox>
#include <QWidget>
#include <cstdlib>
#include <stdexcept>
#include <system_error>

#include "app/Unit1.h"
#include "rdm/Unit2.h"

namespace lumivane::gui::testing {

void RecordingSender::SendTo(const std::string& host, std::uint16_t port,
                             std::span<const std::uint8_t> bytes) {
  sent.push_back({host, port, std::vector<std::uint8_t>(bytes.begin(), bytes.end())});
}

OnScreenProgram::OnScreenProgram(std::filesystem::path folder, ProgramOptions options,
                                 std::vector<std::string> ports)
    : exe_dir(std::move(folder)),
      front_end([this](QDialog& dialog) {
        // Rejected goes back at once for a dialog of either kind, so no test waits for a person; a
        // QMessageBox also leaves its text in boxes.
        if (auto* box = dynamic_cast<QMessageBox*>(&dialog)) boxes.push_back(box->text().toStdString());
        return static_cast<int>(QDialog::Rejected);
      }),
      pump([] {}),
      application(front_end),
      interfaces(std::vector<platform::InterfaceAddress>{{"192.0.2.10", "255.255.255.0"}}),
      serial_ports(std::move(ports)) {
  pump.Attach(application);
  program = std::make_unique<Program>(SystemServices{application, udp, timers, clock, interfaces,
                                                     serial_ports, serial_port, exe_dir, std::move(options)});
  display = std::make_unique<Display>(pump);
  // Windows other than these two get their views when first shown, as in the program.
  front_end.SetOnFormShown([this](vcl::TForm& form) {
    if (display->ViewOf(form) == nullptr) display->AddForm(form);
    display->ShowForm(form);
  });
  // As the program's own windows do: a handler's waits redraw what changed.
  front_end.SetOnShowProgress([this] { display->RedrawDirty(); });
  display->AddForm(program->Form1());
  display->AddForm(program->Form2());
  display->ShowForm(program->Form1());
}

OnScreenProgram::~OnScreenProgram() {
  CloseProgram();
  // With an error code remove_all reports a failure there instead of throwing out of the
  // destructor.
  std::error_code ignored;
  std::filesystem::remove_all(exe_dir, ignored);
}

void OnScreenProgram::CloseProgram() {
  // The hooks go first because they use display, which is reset next. A second call does no harm:
  // resetting an empty pointer does nothing, so the destructor can follow a test that closed the
  // program itself.
  front_end.SetOnFormShown({});
  front_end.SetOnShowProgress({});
  display.reset();
  program.reset();
}

QWidget& OnScreenProgram::WidgetOf(const vcl::TControl& control) {
  QWidget* widget = display->WidgetOf(control);
  if (widget == nullptr) throw std::runtime_error("no view for " + control.Name());
  return *widget;
}

QWidget& OnScreenProgram::WindowOf(vcl::TForm& form) { return display->ViewOf(form)->Widget(); }

void OnScreenProgram::Save(QWidget& window, const std::string& name) {
  const char* folder = std::getenv("LUMIVANE_SCREENSHOT_DIR");
  if (folder == nullptr) return;
  EXPECT_TRUE(
      window.grab().save(QString::fromLocal8Bit(folder) + QLatin1Char('/') + QString::fromStdString(name)));
}

}  // namespace lumivane::gui::testing
