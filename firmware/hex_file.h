// Intel HEX: the record checker with the log lines it writes, and the conversion of a file that passes
// into image bytes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/text_table.h"
#include "firmware/firmware_image.h"

namespace lumivane::firmware {

namespace hex_record {
inline constexpr char kMark = ':';
inline constexpr std::uint8_t kData = 0;
inline constexpr std::uint8_t kEndOfFile = 1;
inline constexpr std::uint8_t kExtendedSegmentAddress = 2;  // base = value x 16
inline constexpr std::uint8_t kStartSegmentAddress = 3;
inline constexpr std::uint8_t kExtendedLinearAddress = 4;  // base = value x 65,536
inline constexpr std::uint8_t kStartLinearAddress = 5;
inline constexpr std::uint8_t kFillByte = 0xFF;  // gaps between records and the tail to a multiple of 4
}  // namespace hex_record

struct HexCheck {
  bool ok = false;                  // every record sound and an end-of-file record reached
  std::vector<std::string> log;     // the checker's lines, in order
  std::uint32_t first_address = 0;  // the lowest data address: image offset 0
  std::size_t image_length = 0;     // the span of the data, padded to a multiple of 4
};

// Checks every record up to the end-of-file record. Lines that do not start with ':' are skipped; every
// record's checksum is checked; a malformed record, an unknown type or a missing end-of-file record
// fails. Each data byte logs its value and the running sum, each data record "文件校验" and its sum.
// When the file passes and its data spans at most max_length bytes, the data is placed into `image`
// from the lowest address, gaps and tail filled with 0xFF, a later record taking the bytes of an earlier
// one it overlaps (each such record logged, up to ten, then their count); otherwise ok is false and
// `image` is not touched beyond what a passing file would write. The lines are in the language of `texts`
// (the built-in forms with an empty table); the data bytes' lines are numbers in any language.
HexCheck ConvertHexText(std::string_view text, std::span<std::uint8_t> image, std::size_t max_length,
                        const TextTable& texts = {});

}  // namespace lumivane::firmware
