/*
 * Keeps one table of faults that both lookups search, ParseFault by name and FaultName by value. A
 * new fault needs a row here, and the array size raised, before either can find it.
 */
#include "nodesim/fault.h"

#include <array>

namespace nodesim {
namespace {

constexpr std::array<FaultInfo, 5> kFaults{{
    {Fault::kNone, "none", "answers as the standard says"},
    {Fault::kSilent, "silent", "takes every packet, never answers"},
    {Fault::kTwice, "twice", "answers every request twice"},
    {Fault::kLate, "late", "answers ArtPoll only after --late-ms"},
    {Fault::kTruncated, "truncated", "ArtPollReply cut to --truncate-to bytes"},
}};

}  // namespace

std::span<const FaultInfo> Faults() { return kFaults; }

std::optional<Fault> ParseFault(std::string_view name) {
  for (const FaultInfo& info : kFaults) {
    if (info.name == name) return info.fault;
  }
  // The match is exact, including case.
  return std::nullopt;
}

std::string_view FaultName(Fault fault) {
  for (const FaultInfo& info : kFaults) {
    if (info.fault == fault) return info.name;
  }
  return "?";
}

}  // namespace nodesim
