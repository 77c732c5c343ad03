// Scenes on the "DMX" page: the scene table, the selection, and the looped playback with cross-fades
// that the 40 ms tick steps while the page is shown.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "artnet/artnet_protocol.h"

namespace lumivane {

inline constexpr std::size_t kSceneTableSize = 256;
inline constexpr std::uint32_t kTickMs = 40;
// The show file keeps fade and hold in 16 bits: a longer time could not come back as it was saved.
inline constexpr std::uint32_t kMaxSceneTimeMs = 65535;

struct Scene {
  std::array<std::uint8_t, artnet::dmx::kSlots> Levels{};
  std::uint32_t Fade = 0;  // ms
  std::uint32_t Hold = 0;  // ms
};

// The phases of one playback step.
namespace phase {
inline constexpr std::uint8_t kStart = 0;
inline constexpr std::uint8_t kFading = 1;
inline constexpr std::uint8_t kHolding = 2;
inline constexpr std::uint8_t kAdvance = 3;
}  // namespace phase

struct ScenePlaybackState {
  // Row i of the scene list stands for entry i; removing a row leaves its entry, a later add overwrites it.
  std::array<Scene, kSceneTableSize> SceneTable{};
  // The row the user last chose in the list, whose fade and hold the edits change. None at start, after a
  // click that found no row, and after Add, Delete, Clear or loading a show: the edits then only set the
  // texts the next Add stores, and never rewrite a row the user did not choose.
  std::optional<std::size_t> SelectedScene;
  std::uint8_t PlaybackRunning = 0;
  std::uint8_t PlaybackPhase = phase::kStart;
  std::size_t CurrentScene = 0;  // the entry the current step fades from; only the advance moves it
  std::size_t SceneCount = 0;    // the rows of the list, taken afresh at every step
  std::uint32_t FadeTicks = 0;
  std::uint32_t HoldTicks = 0;
  bool RefreshToggle = false;  // the faders follow the playback on every second step
};

struct PlaybackStepOutcome {
  bool advanced = false;        // CurrentScene moved on: select its row and log it
  bool refresh_faders = false;  // this is a second step: the faders show the buffer
};

// One playback step over `rows` rows of the scene list, writing the levels into buffer.
PlaybackStepOutcome StepPlayback(ScenePlaybackState& state, std::size_t rows, std::span<std::uint8_t> buffer);

}  // namespace lumivane
