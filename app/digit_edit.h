// The numeric edits of both windows (every universe edit, the RDM start address) share three rules: typing
// lets only digits and Backspace through, the change handler puts a value outside the edit's range back
// to the nearer bound, and the arrows step the value by one within the range.
#pragma once

#include <cstdint>

#include "artnet/artnet_protocol.h"
#include "vcl/comctrls.h"
#include "vcl/stdctrls.h"

namespace lumivane {

struct DigitRange {
  int lowest = 0;
  int highest = 0;
};

// A universe edit holds a 15-bit Port-Address.
inline constexpr DigitRange kUniverseRange{0, artnet::kMaxPortAddress};

// The key handler of a numeric edit: a typed character other than "0".."9" and Backspace is dropped.
void FilterDigitKey(char32_t& key);

// KeepEditInRange and StepEdit read the edit's value as that of "0" followed by its text, so an empty edit
// reads 0; text that is no number (only pasting gets it into a filtered edit) throws vcl::EConvertError and
// changes nothing.

// The change handler's bound: a value outside the range has the edit's text replaced by the nearer bound,
// which runs the edit's change handler once more; a value within leaves the text alone. Returns the value,
// bounded.
int KeepEditInRange(vcl::TEdit& edit, DigitRange range);

// An arrow of a numeric edit: its value one down (btPrev) or up (btNext), bounded, written into the edit's
// text (which runs its change handler) and then into the arrows' position. Returns the new value.
int StepEdit(vcl::TEdit& edit, vcl::TUpDown& arrows, vcl::TUDBtnType button, DigitRange range);
// The same step from `value` instead of the edit's text, for an edit that shows a value in words.
int StepEditFrom(std::int64_t value, vcl::TEdit& edit, vcl::TUpDown& arrows, vcl::TUDBtnType button,
                 DigitRange range);

}  // namespace lumivane
