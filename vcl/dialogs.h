// File dialogs: the front end runs them; the program reads back what the user chose.
#pragma once

#include <string>
#include <vector>

#include "vcl/component.h"

namespace vcl {

class TFileDialog : public TComponent {
 public:
  using TComponent::TComponent;
  std::string Filter;      // "description|pattern;pattern|..."
  std::string DefaultExt;  // without the dot
  std::string FileName;    // in: proposed name; out: the chosen file's full path
  std::string InitialDir;
  std::string Title;
  std::vector<std::string> Files;  // every chosen file (open dialogs may allow several)
  // Runs the dialog through the front end; false when the user cancels.
  virtual bool Execute() = 0;
};

class TOpenDialog : public TFileDialog {
 public:
  using TFileDialog::TFileDialog;
  std::string_view ClassName() const override { return "TOpenDialog"; }
  bool Execute() override;
};

class TSaveDialog : public TFileDialog {
 public:
  using TFileDialog::TFileDialog;
  std::string_view ClassName() const override { return "TSaveDialog"; }
  bool Execute() override;
};

}  // namespace vcl
