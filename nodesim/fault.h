// The ways a simulated node can misbehave, each named for its fault, so that the tool can be tried
// against nodes that do not answer as they should.
#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace nodesim {

enum class Fault {
  kNone,       // answers as the standard says
  kSilent,     // takes every packet, answers none
  kTwice,      // sends every answer twice
  kLate,       // answers ArtPoll only after the late delay, well past a controller's 50 ms
  kTruncated,  // every ArtPollReply cut short, before the MAC and BindIndex
};

struct FaultInfo {
  Fault fault;
  std::string_view name;
  std::string_view description;
};

std::span<const FaultInfo> Faults();
std::optional<Fault> ParseFault(std::string_view name);
std::string_view FaultName(Fault fault);

}  // namespace nodesim
