/*
 * Builds a strip of twelve faders with their labels and window bar, and shows channel levels on
 * it. CreateStrip has to run first, since the other functions use the control pointers it stores.
 * Those functions keep no state: the caller passes the window start and the levels, and SlotOf
 * maps each fader to its element.
 */
#include "console/fader_strip.h"

#include <string>

#include "app/form_builder.h"

namespace lumivane::faders {

// Strip holds references to the window's own members, so the pointers assigned here land in that
// window although strip is const.
void CreateStrip(vcl::TComponent& owner, vcl::TWinControl* parent, const StripLayout& layout,
                 const Strip& strip) {
  constexpr int kLabelWidth = 40;
  constexpr int kFaderInset = 8;
  for (std::size_t i = 0; i < kFaderCount; ++i) {
    const std::string n = std::to_string(i + 1);
    const int x = layout.left + layout.pitch * static_cast<int>(i);
    strip.levels[i] =
        form::FieldLabel(owner, parent, "Label_D" + n,
                         {x, layout.level_top, kLabelWidth, layout.label_height}, "0", vcl::clLime);
    strip.faders[i] = form::Bar(owner, parent, "ScrollBar" + n,
                                {x + kFaderInset, layout.fader_top, layout.fader_width, layout.fader_height},
                                kTopPosition, kBottomPosition, vcl::TOrientation::Vertical);
    strip.faders[i]->LargeChange = kFaderPageSteps;
    strip.channels[i] =
        form::FieldLabel(owner, parent, "Label_C" + n,
                         {x, layout.channel_top, kLabelWidth, layout.label_height}, n, vcl::clWhite);
  }
  strip.window = form::Bar(owner, parent, "ScrollBarDMX",
                           {layout.left, layout.window_top, layout.window_width, layout.window_height}, 0,
                           kLastWindowStart, vcl::TOrientation::Horizontal);
  // A page of the channel window is one window of channels.
  strip.window->LargeChange = static_cast<int>(kFaderCount);
}

// At the last start, 500, the twelve faders cover channels 501 to 512.
int WindowStart(const Strip& strip) { return std::clamp(strip.window->Position(), 0, kLastWindowStart); }

void ShowChannels(const Strip& strip, int window_start) {
  for (std::size_t i = 0; i < kFaderCount; ++i) {
    strip.channels[i]->SetCaption(std::to_string(SlotOf(window_start, i) + 1));
  }
}

// Moving a fader runs the window's change handler, which may write to the buffer that levels
// views. The main window therefore stores the new window start first; with the old one, the
// handler would write the levels into the wrong slots.
void ShowPositions(const Strip& strip, int window_start, Levels levels) {
  for (std::size_t i = 0; i < kFaderCount; ++i) {
    strip.faders[i]->SetPosition(PositionOfLevel(levels[SlotOf(window_start, i)]));
  }
}

void ShowLabels(const Strip& strip, int window_start, Levels levels) {
  ShowChannels(strip, window_start);
  for (std::size_t i = 0; i < kFaderCount; ++i) {
    strip.levels[i]->SetCaption(std::to_string(levels[SlotOf(window_start, i)]));
  }
}

void ShowAll(const Strip& strip, std::uint8_t level) {
  for (std::size_t i = 0; i < kFaderCount; ++i) {
    strip.faders[i]->SetPosition(PositionOfLevel(level));
    // Set here as well, because a fader already at that position does not run its handler and
    // could keep an outdated label.
    strip.levels[i]->SetCaption(std::to_string(level));
  }
}

}  // namespace lumivane::faders
