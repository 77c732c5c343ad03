/*
 * Answers file dialogs from queued paths and writes message boxes to a stream; open and save
 * dialogs share one helper but use separate queues.
 */
#include "headless/headless_front_end.h"

#include "vcl/dialogs.h"

namespace lumivane::headless {

namespace {

bool Answer(std::deque<std::string>& answers, vcl::TFileDialog& dialog) {
  if (answers.empty()) return false;
  // The path is moved out before pop_front destroys the element holding it.
  dialog.FileName = std::move(answers.front());
  answers.pop_front();
  dialog.Files = {dialog.FileName};
  return true;
}

}  // namespace

void HeadlessFrontEnd::ShowMessageBox(const std::string& text) { errors_ << "error: " << text << std::endl; }

bool HeadlessFrontEnd::ExecuteOpenDialog(vcl::TOpenDialog& dialog) { return Answer(open_answers_, dialog); }

bool HeadlessFrontEnd::ExecuteSaveDialog(vcl::TSaveDialog& dialog) { return Answer(save_answers_, dialog); }

}  // namespace lumivane::headless
