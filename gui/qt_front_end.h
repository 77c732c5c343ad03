// The services the program asks of whatever shows it, done with Qt: the error message box, the file
// dialogs, the screen's size, and showing a window the program brings to the front.
#pragma once

#include <QDialog>
#include <QString>
#include <QTranslator>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "vcl/dialogs.h"
#include "vcl/forms.h"

class QFileDialog;

namespace lumivane::gui {

class QtFrontEnd final : public vcl::FrontEnd {
 public:
  // Runs a prepared dialog and returns its result code (QDialog::Accepted or not).
  using DialogRunner = std::function<int(QDialog&)>;
  // By default dialogs run modally; tests answer them without a user.
  explicit QtFrontEnd(DialogRunner run_dialog = {});

  void ShowMessageBox(const std::string& text) override;
  bool ExecuteOpenDialog(vcl::TOpenDialog& dialog) override;
  bool ExecuteSaveDialog(vcl::TSaveDialog& dialog) override;
  vcl::TScreenSize ScreenSize() const override;
  // The screen's available area less a window frame: the margins of a window already shown, or the
  // style's title bar and frame before any is.
  vcl::TWorkArea WorkArea() const override;
  void FormShown(vcl::TForm& form) override;
  // The redraw of the dirty controls, then only the paints it asks for: input, timers and queued calls
  // wait in Qt's queue until the handler is over.
  void ShowProgress() override;
  // Qt's wait cursor over every window of the program.
  void SetBusy(bool busy) override;
  // Qt's own texts (the buttons of the standard dialogs) in Chinese unless the windows show English.
  void LanguageShown(std::string_view language_code) override;
  bool QtTextsInChinese() const { return qt_chinese_ != nullptr; }
  void SetClipboardText(const std::string& text) override;

  // What FormShown does: the display that shows the windows sets it, and clears it before it goes.
  void SetOnFormShown(std::function<void(vcl::TForm&)> on_form_shown) {
    on_form_shown_ = std::move(on_form_shown);
  }
  // What ShowProgress redraws first: the display sets it, and clears it before it goes.
  void SetOnShowProgress(std::function<void()> redraw) { on_show_progress_ = std::move(redraw); }

 private:
  bool RunFileDialog(vcl::TFileDialog& model, QFileDialog& dialog);

  DialogRunner run_dialog_;
  std::function<void(vcl::TForm&)> on_form_shown_;
  QString last_folder_;  // of the last file chosen in any dialog; empty: none chosen yet
  std::function<void()> on_show_progress_;
  bool busy_ = false;
  std::unique_ptr<QTranslator> qt_chinese_;  // installed while the windows show Chinese
};

}  // namespace lumivane::gui
