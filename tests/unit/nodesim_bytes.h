// Helpers for the simulator's packet tests: literal byte strings and a comparison that lists every
// differing offset.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/packet_bytes.h"

namespace nodesim_test {

using lumivane::testing::Bytes;
using lumivane::testing::Cat;

// `text` then zeros up to `size` bytes: a zero-terminated text field as it stands in a packet.
inline Bytes Text(std::string_view text, std::size_t size) {
  // Longer text is cut at `size` and then has no zero behind it; callers that need a terminator
  // must leave room for one.
  Bytes field(size, 0);
  for (std::size_t i = 0; i < text.size() && i < size; ++i) field[i] = static_cast<std::uint8_t>(text[i]);
  return field;
}

// The parentheses matter: braces would mean a list of two bytes.
inline Bytes Zeros(std::size_t size) { return Bytes(size, 0); }

// Returns an AssertionResult so that EXPECT_TRUE prints the whole report on failure.
inline ::testing::AssertionResult SameBytes(std::span<const std::uint8_t> actual,
                                            std::span<const std::uint8_t> expected) {
  std::string report;
  // Going up to the longer length makes missing or extra bytes at the end count as differences,
  // shown as "none" on the side that lacks them.
  const std::size_t size = std::max(actual.size(), expected.size());
  int differences = 0;
  for (std::size_t i = 0; i < size; ++i) {
    const bool has_actual = i < actual.size();
    const bool has_expected = i < expected.size();
    if (has_actual && has_expected && actual[i] == expected[i]) continue;
    // Past 40 differences the listing stops but the count goes on, so the total in the report
    // stays right.
    if (++differences > 40) continue;
    std::string expected_text = "none";
    std::string actual_text = "none";
    char hex[8];
    if (has_expected) {
      std::snprintf(hex, sizeof hex, "0x%02X", expected[i]);
      expected_text = hex;
    }
    if (has_actual) {
      std::snprintf(hex, sizeof hex, "0x%02X", actual[i]);
      actual_text = hex;
    }
    char line[80];
    std::snprintf(line, sizeof line, "  offset %3zu: expected %-4s actual %-4s <--\n", i,
                  expected_text.c_str(), actual_text.c_str());
    report += line;
  }
  // Equal sizes need no check of their own, since each surplus byte has already been counted; two
  // empty spans are equal.
  if (differences == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << differences << " byte(s) differ (sizes: actual " << actual.size()
                                       << ", expected " << expected.size() << "):\n"
                                       << report;
}

}  // namespace nodesim_test
