/*
 * Stores each cause it admits, so First refuses a repeat until Restart.
 */
#include "app/log_once.h"

namespace lumivane {

bool LogOnceState::First(std::string_view cause) {
  if (seen_.find(cause) != seen_.end()) return false;
  if (seen_.size() >= kMaxCauses) return false;
  seen_.emplace(cause);
  return true;
}

}  // namespace lumivane
