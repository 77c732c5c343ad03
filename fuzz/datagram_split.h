// The input format the datagram targets share: one or more datagrams, each "Art-Net" header after the
// first byte starting the next one, so a seed is simply the bytes of a packet or of several in a row.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace lumivane::fuzz {

inline constexpr std::string_view kArtNetHeader{"Art-Net\0", 8};
inline constexpr std::size_t kMaxDatagramsPerInput = 16;

inline std::vector<std::span<const std::uint8_t>> SplitIntoDatagrams(std::span<const std::uint8_t> input) {
  std::vector<std::span<const std::uint8_t>> datagrams;
  std::size_t start = 0;
  while (start < input.size() && datagrams.size() + 1 < kMaxDatagramsPerInput) {
    const auto rest = input.subspan(start + 1);
    const auto next = std::search(rest.begin(), rest.end(), kArtNetHeader.begin(), kArtNetHeader.end());
    if (next == rest.end()) break;
    const auto end = static_cast<std::size_t>(next - input.begin());
    datagrams.push_back(input.subspan(start, end - start));
    start = end;
  }
  datagrams.push_back(input.subspan(std::min(start, input.size())));
  return datagrams;
}

}  // namespace lumivane::fuzz
