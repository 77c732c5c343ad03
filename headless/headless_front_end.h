// The services of a front end with no display: message boxes become error lines, file dialogs answer
// from paths the script queued beforehand.
#pragma once

#include <deque>
#include <ostream>
#include <string>

#include "vcl/forms.h"

namespace lumivane::headless {

class HeadlessFrontEnd final : public vcl::FrontEnd {
 public:
  // Error lines go to errors, one per message box, flushed at once.
  explicit HeadlessFrontEnd(std::ostream& errors) : errors_(errors) {}

  void ShowMessageBox(const std::string& text) override;
  // A dialog takes the oldest path queued for its kind; with none waiting it is cancelled.
  bool ExecuteOpenDialog(vcl::TOpenDialog& dialog) override;
  bool ExecuteSaveDialog(vcl::TSaveDialog& dialog) override;
  vcl::TScreenSize ScreenSize() const override { return {}; }

  void QueueOpenAnswer(std::string path) { open_answers_.push_back(std::move(path)); }
  void QueueSaveAnswer(std::string path) { save_answers_.push_back(std::move(path)); }

 private:
  std::ostream& errors_;
  std::deque<std::string> open_answers_;
  std::deque<std::string> save_answers_;
};

}  // namespace lumivane::headless
