// Keys as the windows' key handlers know them: the platform's virtual-key codes.
#pragma once

namespace lumivane::gui {

// The virtual-key code of a Qt key (VK_UP is 38, 'A' is 65, ...); 0 for a key the handlers never see.
int VirtualKeyOf(int qt_key);

}  // namespace lumivane::gui
