// Parameter data as typed on the command line and as shown: typed values for the E1.20 parameters whose
// layout is known, hexadecimal bytes for the rest.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "cli/output.h"
#include "rdm/e120_replies.h"

namespace lumivane::cli {

// The request's parameter data for `pid`. `set` picks the SET layout, else the GET one. nullopt, with
// the line in `error`, for values that do not fit.
std::optional<std::vector<std::uint8_t>> EncodeValues(std::uint16_t pid, bool set,
                                                      const std::vector<std::string>& values,
                                                      std::string& error);

// "01 02 ff".
std::string HexBytes(std::span<const std::uint8_t> data);

// A GET answer as text (a label, a number, a list) and as JSON; hex bytes where the layout is unknown
// or the data does not fit it.
std::string DescribeAnswer(std::uint16_t pid, std::span<const std::uint8_t> data);
Json AnswerJson(std::uint16_t pid, std::span<const std::uint8_t> data);

// Every DEVICE_INFO field as one JSON object (rdm get device_info, rdm info's "device_info").
Json DeviceInfoJson(const rdm::DeviceInfo& info);

}  // namespace lumivane::cli
