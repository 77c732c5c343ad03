// The two settings kept between runs in config.cfg: beside the executable in the ready folder, else in
// the user's settings folder (platform/program_folders.h).
#pragma once

#include <cstdint>
#include <string>

namespace lumivane {

inline constexpr const char* kDefaultLanguageCode = "CHS";

struct SettingsState {
  std::int32_t SelectedInterfaceIndex = 0;
  std::string LanguageCode = kDefaultLanguageCode;
};

}  // namespace lumivane
