// The playback arithmetic without a window: the levels of each tick of a fade, the number of ticks a
// step takes, and the bounds that keep the arithmetic whole.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "console/fade.h"
#include "console/scene_playback.h"

namespace {

using lumivane::PlaybackStepOutcome;
using lumivane::ScenePlaybackState;
using lumivane::StepPlayback;
using Levels = std::array<std::uint8_t, 512>;

// Two rows: entry 0 with channel 1 at `from`, entry 1 with it at `to`; entry 0 has the fade and hold.
ScenePlaybackState TwoScenes(std::uint8_t from, std::uint8_t to, std::uint32_t fade, std::uint32_t hold) {
  ScenePlaybackState s;
  s.SceneTable[0].Levels[0] = from;
  s.SceneTable[0].Fade = fade;
  s.SceneTable[0].Hold = hold;
  s.SceneTable[1].Levels[0] = to;
  s.SceneTable[1].Fade = 100;
  s.SceneTable[1].Hold = 100;
  return s;
}

TEST(SceneFade, ChannelOneTickByTickFollowsTheWorkedExamples) {
  struct Case {
    std::uint8_t from, to;
    std::uint32_t fade;
    std::vector<std::uint8_t> ticks;  // channel 1 after each step, the landing last
  };
  const Case cases[] = {
      {200, 0, 100, {200, 120, 40, 0}},
      {0, 200, 100, {0, 80, 160, 200}},
      // 255 - floor(255 * 960 / 1000) = 11 on the second tick: the levels lean towards the target.
      {0, 255, 1000, {0, 11, 21, 31}},
      {255, 0, 40, {255, 0, 0}},  // 40 ms: R = 40, then R = 0 gives the target exactly, then the landing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to) + " over " + std::to_string(c.fade));
    ScenePlaybackState s = TwoScenes(c.from, c.to, c.fade, 1000);
    Levels buffer{};
    std::vector<std::uint8_t> seen;
    for (std::size_t i = 0; i < c.ticks.size(); ++i) {
      StepPlayback(s, 2, buffer);
      seen.push_back(buffer[0]);
    }
    EXPECT_EQ(seen, c.ticks);
  }
}

TEST(SceneFade, LevelsNeverOvershootAndEndsAreExactForEveryPairOverTheLongestFade) {
  for (int a = 0; a < 256; a += 15) {
    for (int b = 0; b < 256; b += 17) {
      const auto la = static_cast<std::uint8_t>(a);
      const auto lb = static_cast<std::uint8_t>(b);
      EXPECT_EQ(lumivane::fade::FadeLevel(la, lb, 65535, 65535), a);
      EXPECT_EQ(lumivane::fade::FadeLevel(la, lb, 0, 65535), b);
      const int mid = lumivane::fade::FadeLevel(la, lb, 40, 65535);
      EXPECT_TRUE(a > b ? mid >= b && mid <= a : mid <= b && mid >= a) << a << " " << b << " " << mid;
    }
  }
  // The largest time a scene can hold times the largest difference stays exact: no wrap in 32 bits.
  EXPECT_EQ(lumivane::fade::FadeLevel(255, 0, 4'294'967'295u, 4'294'967'295u), 255);
  EXPECT_EQ(lumivane::fade::FadeLevel(0, 255, 2'147'483'648u, 4'294'967'295u), 128);
}

// Steps until CurrentScene moves on; the number of steps it took.
int StepsUntilAdvance(ScenePlaybackState& s, std::size_t rows) {
  Levels buffer{};
  for (int step = 1; step < 10000; ++step) {
    if (StepPlayback(s, rows, buffer).advanced) return step;
  }
  return -1;
}

TEST(SceneFade, AStepTakesFadeOver40PlusHoldOver40PlusThreeTicks) {
  struct Case {
    std::uint32_t fade, hold;
    int ticks;
  };
  const Case cases[] = {
      {1000, 1000, 53}, {0, 0, 3}, {100, 500, 2 + 12 + 3}, {39, 40, 0 + 1 + 3}, {65535, 0, 1638 + 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE("fade " + std::to_string(c.fade) + " hold " + std::to_string(c.hold));
    ScenePlaybackState s = TwoScenes(0, 255, c.fade, c.hold);
    EXPECT_EQ(StepsUntilAdvance(s, 2), c.ticks);
    EXPECT_EQ(s.CurrentScene, 1u);
    EXPECT_EQ(s.PlaybackPhase, lumivane::phase::kStart);
  }
}

TEST(SceneFade, AZeroFadeIsStoredAsOneMillisecondAtTheStartOfItsStep) {
  ScenePlaybackState s = TwoScenes(0, 255, 0, 0);
  Levels buffer{};
  StepPlayback(s, 2, buffer);
  EXPECT_EQ(s.SceneTable[0].Fade, 1u);
  EXPECT_EQ(buffer[0], 0);  // R = F reproduces the scene faded from
}

TEST(SceneFade, NoRowsMeansNoStepAndNoFaderRefresh) {
  ScenePlaybackState s = TwoScenes(0, 255, 100, 100);
  Levels buffer{};
  buffer[0] = 7;
  for (int i = 0; i < 3; ++i) {
    const PlaybackStepOutcome outcome = StepPlayback(s, 0, buffer);
    EXPECT_FALSE(outcome.refresh_faders);
    EXPECT_FALSE(outcome.advanced);
  }
  EXPECT_EQ(buffer[0], 7);
  EXPECT_EQ(s.PlaybackPhase, lumivane::phase::kStart);
}

TEST(SceneFade, TheFadersAreRefreshedOnEverySecondStep) {
  ScenePlaybackState s = TwoScenes(0, 255, 1000, 1000);
  Levels buffer{};
  std::vector<bool> refreshes;
  for (int i = 0; i < 6; ++i) refreshes.push_back(StepPlayback(s, 2, buffer).refresh_faders);
  EXPECT_EQ(refreshes, (std::vector<bool>{false, true, false, true, false, true}));
}

TEST(SceneFade, AllTwoHundredFiftySixRowsPlayAndTheLastWrapsToTheFirst) {
  ScenePlaybackState s;
  for (auto& scene : s.SceneTable) scene = {{}, 0, 0};
  s.CurrentScene = 255;
  EXPECT_EQ(StepsUntilAdvance(s, 256), 3);
  EXPECT_EQ(s.SceneCount, 256u);
  EXPECT_EQ(s.CurrentScene, 0u);
  s.CurrentScene = 254;
  EXPECT_EQ(StepsUntilAdvance(s, 256), 3);
  EXPECT_EQ(s.CurrentScene, 255u);
}

TEST(SceneFade, ACurrentScenePastTheLastRowFadesToEntryZeroAndWraps) {
  ScenePlaybackState s;
  s.SceneTable[0].Levels[0] = 100;
  s.SceneTable[5].Levels[0] = 200;
  s.CurrentScene = 5;  // rows were removed after it played
  Levels buffer{};
  StepPlayback(s, 2, buffer);
  EXPECT_EQ(buffer[0], 200);
  EXPECT_EQ(StepsUntilAdvance(s, 2), 2);
  EXPECT_EQ(s.CurrentScene, 0u);
}

}  // namespace
