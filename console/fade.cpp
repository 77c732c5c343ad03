#include "console/fade.h"

#include <algorithm>

namespace lumivane::fade {

std::uint8_t FadeLevel(std::uint8_t a, std::uint8_t b, std::uint32_t remaining_ms, std::uint32_t fade_ms) {
  const std::uint64_t remaining = remaining_ms;
  const std::uint64_t fade = fade_ms;
  if (a > b) return static_cast<std::uint8_t>(b + (static_cast<std::uint64_t>(a - b) * remaining) / fade);
  if (a < b) return static_cast<std::uint8_t>(b - (static_cast<std::uint64_t>(b - a) * remaining) / fade);
  return b;
}

void FadeScene(std::span<const std::uint8_t> from, std::span<const std::uint8_t> to,
               std::uint32_t remaining_ms, std::uint32_t fade_ms, std::span<std::uint8_t> out) {
  const std::size_t n = std::min({from.size(), to.size(), out.size()});
  for (std::size_t j = 0; j < n; ++j) {
    // Channels equal in both scenes keep whatever the buffer holds (a fader move, say) until the landing.
    if (from[j] != to[j]) out[j] = FadeLevel(from[j], to[j], remaining_ms, fade_ms);
  }
}

}  // namespace lumivane::fade
