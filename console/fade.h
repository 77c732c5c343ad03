// The cross-fade of scene playback in integer arithmetic: every intermediate level lies on the side of
// the target, and the first and last ticks give the two scenes exactly.
#pragma once

#include <cstdint>
#include <span>

namespace lumivane::fade {

// Level of one channel while fading from a to b with remaining_ms of fade_ms still to go:
// b + (a - b) * remaining / fade, the quotient cut towards b. remaining_ms = fade_ms gives a, 0 gives b.
// fade_ms must not be 0; remaining_ms must not exceed it. Computed in 64 bits, so no fade overflows.
std::uint8_t FadeLevel(std::uint8_t a, std::uint8_t b, std::uint32_t remaining_ms, std::uint32_t fade_ms);

// One tick of the fade over a whole universe: channels that differ between the two scenes get their
// faded level in out; channels equal in both are left as out has them.
void FadeScene(std::span<const std::uint8_t> from, std::span<const std::uint8_t> to,
               std::uint32_t remaining_ms, std::uint32_t fade_ms, std::span<std::uint8_t> out);

}  // namespace lumivane::fade
