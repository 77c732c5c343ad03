// The two settings kept between runs in config.cfg beside the executable.
#include "app/Unit1.h"
#include "vcl/inifiles.h"

namespace lumivane {

namespace {
constexpr const char* kSettingsFileName = "config.cfg";
}  // namespace

std::filesystem::path TForm1::SettingsPath() const { return services_.executable_dir / kSettingsFileName; }

void TForm1::ReadInterfaceIndex() {
  const std::filesystem::path path = SettingsPath();
  if (!std::filesystem::exists(path)) return;
  Settings.SelectedInterfaceIndex = vcl::TIniFile(path).ReadInteger("General", "IP", 0);
}

void TForm1::WriteInterfaceIndex() {
  vcl::TIniFile(SettingsPath()).WriteInteger("General", "IP", Settings.SelectedInterfaceIndex);
}

std::string TForm1::ReadLanguageCode() {
  return vcl::TIniFile(SettingsPath()).ReadString("Form1", "Language", "CHS");
}

void TForm1::WriteLanguageCode() {
  vcl::TIniFile(SettingsPath()).WriteString("Form1", "Language", Settings.LanguageCode);
}

}  // namespace lumivane
