// The boot loader's start command, which the IAP page's marker edit starts with.
#pragma once

#include <string_view>

namespace lumivane {

inline constexpr std::string_view kIapStartMarkerText = "LUMIVANE_IAP_BOOTLOADER_1";

}  // namespace lumivane
