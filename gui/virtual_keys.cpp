/*
 * Translates Qt key codes into virtual-key codes: a table scan covers the keys with irregular
 * numbering, then digits, letters and function keys are computed by offset.
 */
#include "gui/virtual_keys.h"

#include <Qt>
#include <array>

namespace lumivane::gui {
namespace {

struct KeyCode {
  int qt_key;
  int virtual_key;
};

// Return and Enter share 13, so a code cannot be mapped back to one Qt key.
constexpr std::array kKeys{
    KeyCode{Qt::Key_Backspace, 8}, KeyCode{Qt::Key_Tab, 9},     KeyCode{Qt::Key_Return, 13},
    KeyCode{Qt::Key_Enter, 13},    KeyCode{Qt::Key_Shift, 16},  KeyCode{Qt::Key_Control, 17},
    KeyCode{Qt::Key_Alt, 18},      KeyCode{Qt::Key_Pause, 19},  KeyCode{Qt::Key_Escape, 27},
    KeyCode{Qt::Key_Space, 32},    KeyCode{Qt::Key_PageUp, 33}, KeyCode{Qt::Key_PageDown, 34},
    KeyCode{Qt::Key_End, 35},      KeyCode{Qt::Key_Home, 36},   KeyCode{Qt::Key_Left, 37},
    KeyCode{Qt::Key_Up, 38},       KeyCode{Qt::Key_Right, 39},  KeyCode{Qt::Key_Down, 40},
    KeyCode{Qt::Key_Insert, 45},   KeyCode{Qt::Key_Delete, 46},
};

}  // namespace

int VirtualKeyOf(int qt_key) {
  for (const auto& key : kKeys) {
    if (key.qt_key == qt_key) return key.virtual_key;
  }
  // Both numberings run consecutively, so Key_5 gives 48 + 5 = 53.
  if (qt_key >= Qt::Key_0 && qt_key <= Qt::Key_9) return 48 + (qt_key - Qt::Key_0);
  if (qt_key >= Qt::Key_A && qt_key <= Qt::Key_Z) return 65 + (qt_key - Qt::Key_A);
  // F12 gives 112 + 11 = 123; F13 and above yield 0.
  if (qt_key >= Qt::Key_F1 && qt_key <= Qt::Key_F12) return 112 + (qt_key - Qt::Key_F1);
  return 0;
}

}  // namespace lumivane::gui
