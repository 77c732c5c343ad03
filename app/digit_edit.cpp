/*
 * The edit handlers share one path: text is read through EditTextValue, clamped by Bounded and
 * written back as decimal.
 */
#include "app/digit_edit.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "app/edit_text_value.h"
#include "artnet/port_address.h"

namespace lumivane {

namespace {

// Clamping in 64 bits comes before the narrowing, so the result fits an int; lowest must not
// exceed highest.
int Bounded(std::int64_t v, DigitRange range) {
  return static_cast<int>(std::clamp<std::int64_t>(v, range.lowest, range.highest));
}

}  // namespace

void FilterDigitKey(char32_t& key) {
  if (!((key >= U'0' && key <= U'9') || key == vcl::kKeyBackspace)) key = 0;
}

int KeepEditInRange(vcl::TEdit& edit, DigitRange range) {
  const std::int64_t v = EditTextValue(edit.Text());
  const int bounded = Bounded(v, range);
  // Writing only on a difference ends the recursion through the change handler: 40000 becomes
  // 32767 for a universe, and the second run finds nothing to change.
  if (bounded != v) edit.SetText(std::to_string(bounded));
  return bounded;
}

int StepEdit(vcl::TEdit& edit, vcl::TUpDown& arrows, vcl::TUDBtnType button, DigitRange range) {
  return StepEditFrom(EditTextValue(edit.Text()), edit, arrows, button, range);
}

int StepEditFrom(std::int64_t value, vcl::TEdit& edit, vcl::TUpDown& arrows, vcl::TUDBtnType button,
                 DigitRange range) {
  // The 64-bit value keeps the step from overflowing even at the largest 32-bit number.
  const int stepped = Bounded(button == vcl::TUDBtnType::btNext ? value + 1 : value - 1, range);
  edit.SetText(std::to_string(stepped));
  arrows.SetPosition(stepped);
  return stepped;
}

}  // namespace lumivane
