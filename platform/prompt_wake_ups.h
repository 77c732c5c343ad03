// Asking the scheduler to run a thread soon after it wakes, without privileges: the thread keeps its
// share of the processor (nice 0), but in short turns, and a thread with short turns that wakes takes
// the processor from one with long turns. For the threads whose wake-ups are the ArtDmx stream's timing.
#pragma once

#include <chrono>
#include <optional>

namespace platform {

inline constexpr std::chrono::microseconds kPromptWakeUpSlice{100};

// Gives the calling thread turns of `slice` (the system keeps it within its own bounds). False where the
// system does not offer it (then nothing changed).
bool AskForPromptWakeUps(std::chrono::microseconds slice = kPromptWakeUpSlice);

// The calling thread's turn as the system keeps it; nullopt where it cannot be read.
std::optional<std::chrono::nanoseconds> OwnTimeSlice();

}  // namespace platform
