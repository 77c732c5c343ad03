// The two settings kept between runs in config.cfg (its folder: platform/program_folders.h).
#include <system_error>

#include "app/Unit1.h"
#include "vcl/inifiles.h"

namespace lumivane {

namespace {
constexpr const char* kSettingsFileName = "config.cfg";
}  // namespace

std::filesystem::path TForm1::SettingsPath() const {
  return (services_.settings_dir.empty() ? services_.data_dir : services_.settings_dir) / kSettingsFileName;
}

void TForm1::MakeSettingsFolder() const {
  // The settings folder of a user (~/.config/lumivane) may not exist yet. A folder that cannot be made
  // is reported by the write that follows, with its reason.
  std::error_code ignored;
  std::filesystem::create_directories(SettingsPath().parent_path(), ignored);
}

void TForm1::ReadInterfaceIndex() {
  const std::filesystem::path path = SettingsPath();
  if (!std::filesystem::exists(path)) return;
  Settings.SelectedInterfaceIndex = vcl::TIniFile(path).ReadInteger("General", "IP", 0);
}

void TForm1::WriteInterfaceIndex() {
  MakeSettingsFolder();
  vcl::TIniFile(SettingsPath()).WriteInteger("General", "IP", Settings.SelectedInterfaceIndex);
}

std::string TForm1::ReadLanguageCode() {
  return vcl::TIniFile(SettingsPath()).ReadString("Form1", "Language", "CHS");
}

void TForm1::WriteLanguageCode() {
  MakeSettingsFolder();
  vcl::TIniFile(SettingsPath()).WriteString("Form1", "Language", Settings.LanguageCode);
}

}  // namespace lumivane
