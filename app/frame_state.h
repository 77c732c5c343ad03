// The frame's own state: the periodic timer, the two column ratios the resize rule keeps, and the
// tick's count toward the next network-upgrade step.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

namespace lumivane {

// The ticks between two network-upgrade steps are this many times the speed index plus one.
inline constexpr std::uint32_t kTicksPerSpeedStep = 3;
// How often a handler's waits put the windows on screen: as often as the tick, so the log keeps up.
inline constexpr std::chrono::milliseconds kProgressPeriod{25};
// How far ahead of its deadline a tick reaches the user-interface thread: the time that thread may take
// to wake up and to finish the message it is running, so that the frame goes out at the deadline.
inline constexpr std::chrono::microseconds kTickLead{2000};

struct FrameState {
  std::uint32_t TimerId = 0;  // 0 while no periodic timer runs
  float GridColumnRatio = 0;
  float SceneColumnRatio = 0;
  std::uint32_t TickCounter = 0;
  // Handlers that send a sequence of requests with waits between: nested, counted, busy while above 0.
  std::int32_t BusyDepth = 0;
  // Handlers waiting between their requests (TForm1::WaitMs), nested: a tick then runs its output only.
  std::int32_t WaitDepth = 0;
  std::optional<std::chrono::nanoseconds> LastProgressAt;  // when a wait last put the windows on screen
};

}  // namespace lumivane
