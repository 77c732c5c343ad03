#include "console/scene_playback.h"

#include <algorithm>

#include "console/fade.h"

namespace lumivane {

namespace {

// Whether `ticks` ticks of 40 ms have gone past `ms`.
bool TicksPast(std::uint32_t ticks, std::uint32_t ms) {
  return static_cast<std::uint64_t>(kTickMs) * ticks > ms;
}

}  // namespace

PlaybackStepOutcome StepPlayback(ScenePlaybackState& s, std::size_t rows, std::span<std::uint8_t> buffer) {
  PlaybackStepOutcome outcome;
  s.SceneCount = std::min(rows, kSceneTableSize);
  if (s.SceneCount == 0) return outcome;
  // After rows were removed CurrentScene may stand past the last row: it fades from its stored entry to
  // entry 0, and the advance wraps to 0.
  const std::size_t next = s.CurrentScene + 1 < s.SceneCount ? s.CurrentScene + 1 : 0;
  Scene& current = s.SceneTable[s.CurrentScene % kSceneTableSize];
  const Scene& target = s.SceneTable[next];

  if (s.PlaybackPhase == phase::kStart) {
    s.FadeTicks = 0;
    s.HoldTicks = 0;
    s.PlaybackPhase = phase::kFading;
    if (current.Fade == 0) current.Fade = 1;  // no division by zero; the entry keeps the 1
  }
  if (s.PlaybackPhase == phase::kFading) {
    if (TicksPast(s.FadeTicks, current.Fade)) {
      s.FadeTicks = 0;
      s.PlaybackPhase = phase::kHolding;
      std::copy_n(target.Levels.begin(), std::min(buffer.size(), target.Levels.size()), buffer.begin());
    } else {
      const std::uint32_t remaining = current.Fade - kTickMs * s.FadeTicks;
      fade::FadeScene(current.Levels, target.Levels, remaining, current.Fade, buffer);
      ++s.FadeTicks;
    }
  } else if (s.PlaybackPhase == phase::kHolding) {
    ++s.HoldTicks;
    if (TicksPast(s.HoldTicks, current.Hold)) s.PlaybackPhase = phase::kAdvance;
  }
  if (s.PlaybackPhase == phase::kAdvance) {
    s.CurrentScene = next;
    s.PlaybackPhase = phase::kStart;
    outcome.advanced = true;
  }

  outcome.refresh_faders = s.RefreshToggle;
  s.RefreshToggle = !s.RefreshToggle;
  return outcome;
}

}  // namespace lumivane
