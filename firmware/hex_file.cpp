/*
 * Turns Intel HEX text into a flat image in two passes, so a bad record is found before any byte
 * of the image is written. ConvertHexText cuts the text into lines and hands the marked ones in
 * file order to one HexChecker, which checks and logs them and carries the address base from
 * record to record. Data records are kept as views into the text with their absolute address. Once
 * the end-of-file record is reached, their addresses give the span, and PlaceData decodes them
 * into it.
 */
#include "firmware/hex_file.h"

#include <algorithm>
#include <array>
#include <optional>

#include "firmware/hex_text.h"

namespace lumivane::firmware {

namespace {

// In ":0100000041BE" the count 01 stands at 1, the address 0000 at 3, the type 00 at 7, the data
// byte 41 at 9 and the checksum BE at 11.
constexpr std::size_t kHeaderDigits = 1 + 2 + 4 + 2;  // mark, count, address, type
constexpr std::size_t kCountAt = 1;
constexpr std::size_t kAddressAt = 3;
constexpr std::size_t kTypeAt = 7;
constexpr std::size_t kDataAt = 9;

int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Empty both past the end of the line and for a character that is no digit, so Record may ask for
// fields before it knows the line's length. "7F" gives 7 << 4 | 15 = 127.
std::optional<std::uint8_t> ByteAt(std::string_view line, std::size_t at) {
  if (at + 2 > line.size()) return std::nullopt;
  const int high = DigitValue(line[at]);
  const int low = DigitValue(line[at + 1]);
  if (high < 0 || low < 0) return std::nullopt;
  return static_cast<std::uint8_t>(high << 4 | low);
}

// The payload size each type other than data must have.
std::optional<std::size_t> FixedCount(std::uint8_t type) {
  switch (type) {
    case hex_record::kEndOfFile:
      return 0;
    case hex_record::kExtendedSegmentAddress:
    case hex_record::kExtendedLinearAddress:
      return 2;
    case hex_record::kStartSegmentAddress:
    case hex_record::kStartLinearAddress:
      return 4;
    // Data records, whose count is free, and unknown types both end here; Record tells them apart
    // by kData.
    default:
      return std::nullopt;
  }
}

struct DataRecord {
  std::uint64_t address;
  // A view into the text being converted, which must outlive the record. Record has decoded each
  // digit once before keeping it, so PlaceData does not test them again.
  std::string_view digits;  // 2 per byte
  std::size_t line_number;
};

// Records that write bytes an earlier record wrote are each named, up to this many, then counted.
constexpr std::size_t kOverwriteLinesShown = 10;

std::string AddressText(std::uint64_t address) {
  const auto a = static_cast<std::uint32_t>(address);
  return HexByteText(static_cast<std::uint8_t>(a >> 24)) + HexByteText(static_cast<std::uint8_t>(a >> 16)) +
         HexByteText(static_cast<std::uint8_t>(a >> 8)) + HexByteText(static_cast<std::uint8_t>(a));
}

std::string_view TrimEnd(std::string_view line) {
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) {
    line.remove_suffix(1);
  }
  return line;
}

// One instance serves one file, fed in file order, because an address record moves the data
// records after it.
class HexChecker {
 public:
  HexChecker(HexCheck& result, const TextTable& texts) : result_(result), texts_(texts) {}

  // False once checking must stop; `ended` tells whether that was the end-of-file record.
  bool Record(std::string_view line, std::size_t line_number, bool& ended) {
    const auto count = ByteAt(line, kCountAt);
    const auto address_high = ByteAt(line, kAddressAt);
    const auto address_low = ByteAt(line, kAddressAt + 2);
    const auto type = ByteAt(line, kTypeAt);
    // The count fixes the exact length: 13 characters for one data byte, 11 for none. It is read
    // only after the test that it holds a value.
    if (line.size() < kHeaderDigits || !count || !address_high || !address_low || !type ||
        line.size() != kDataAt + 2 * (*count + 1u)) {
      return Fail(texts_.Tr("HEX line %1: not a record", line_number));
    }
    const std::optional<std::size_t> fixed = FixedCount(*type);
    if (*type != hex_record::kData && !fixed)
      return Fail(texts_.Tr("HEX line %1: record type %2 unknown", line_number, HexByteText(*type)));
    if (fixed && *count != *fixed)
      return Fail(
          texts_.Tr("HEX line %1: record type %2 with a wrong count", line_number, HexByteText(*type)));
    // Decoded in full before the logging loop, so a bad digit leaves no byte lines of its record
    // in the log. A one-byte count is at most 255 and fits.
    std::array<std::uint8_t, 256> payload{};
    for (std::size_t i = 0; i < *count; ++i) {
      const auto b = ByteAt(line, kDataAt + 2 * i);
      if (!b) return Fail(texts_.Tr("HEX line %1: not a record", line_number));
      payload[i] = *b;
    }
    const auto checksum = ByteAt(line, kDataAt + 2 * *count);
    if (!checksum) return Fail(texts_.Tr("HEX line %1: not a record", line_number));
    // The sum runs modulo 256 over the bytes between mark and checksum. For ":0100000041BE" it
    // starts at 01, the byte 41 makes it 42 and logs "4142", and BE + 42 = 100 hex leaves 0.
    std::uint8_t sum = static_cast<std::uint8_t>(*count + *address_high + *address_low + *type);
    const bool logs = *type == hex_record::kData && *count > 0;
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < *count; ++i) {
      sum = static_cast<std::uint8_t>(sum + payload[i]);
      // High byte first. Only the two-byte address records use the result; in a long data record
      // the upper bytes just shift out.
      value = value << 8 | payload[i];
      if (logs) result_.log.push_back(HexByteText(payload[i]) + HexByteText(sum));
    }
    if (logs) result_.log.push_back(texts_.Tr("文件校验%1", HexByteText(sum)));
    if (static_cast<std::uint8_t>(*checksum + sum) != 0) {
      return Fail(texts_.Tr("文件校验错误%1", HexByteText(*checksum) + HexByteText(sum)));
    }
    const std::uint32_t address = static_cast<std::uint32_t>(*address_high) << 8 | *address_low;
    switch (*type) {
      case hex_record::kData:
        // An empty data record is dropped, so its address cannot widen the span.
        if (*count > 0) data_.push_back({base_ + address, line.substr(kDataAt, 2 * *count), line_number});
        return true;
      case hex_record::kEndOfFile:
        ended = true;
        return false;
      case hex_record::kExtendedSegmentAddress:
        base_ = static_cast<std::uint64_t>(value) * 16;
        return true;
      case hex_record::kExtendedLinearAddress:
        // Replaces the base whichever type set it, until the next address record. A value of
        // 0x0800 puts address 0x0100 at 0x08000100.
        base_ = static_cast<std::uint64_t>(value) * 65'536;
        return true;
      default:
        return true;  // start addresses mean nothing to an image
    }
  }

  bool Fail(std::string line) {
    result_.log.push_back(std::move(line));
    return false;
  }

  const std::vector<DataRecord>& Data() const { return data_; }

 private:
  HexCheck& result_;
  const TextTable& texts_;
  std::uint64_t base_ = 0;
  std::vector<DataRecord> data_;
};

// Later records win where records overlap, as a programmer writing them in order would leave it; each
// record that overwrites an earlier one is said, with the first address it takes over.
void PlaceData(const std::vector<DataRecord>& data, std::uint64_t first, std::span<std::uint8_t> image,
               std::size_t length, const TextTable& texts, std::vector<std::string>& log) {
  std::vector<bool> written(length, false);
  std::size_t overwriting = 0;
  for (const DataRecord& record : data) {
    // Needs `first` to be the lowest address of all records and `length` to reach past the highest
    // byte, as ConvertHexText works them out.
    const std::size_t at = static_cast<std::size_t>(record.address - first);
    std::optional<std::size_t> first_overwritten;
    for (std::size_t i = 0; 2 * i < record.digits.size(); ++i) {
      // Tested before the byte is marked. With 8 bytes at 0x100 and a later 8 at 0xFC, the first
      // hit is i = 4, logged as 0x00000100.
      if (written[at + i] && !first_overwritten) first_overwritten = at + i;
      written[at + i] = true;
      image[at + i] = static_cast<std::uint8_t>(DigitValue(record.digits[2 * i]) << 4 |
                                                DigitValue(record.digits[2 * i + 1]));
    }
    if (!first_overwritten) continue;
    // Counting goes on past the limit, so the closing line gives the total, the named records
    // included.
    if (++overwriting <= kOverwriteLinesShown) {
      log.push_back(texts.Tr("HEX line %1 overwrites 0x%2", record.line_number,
                             AddressText(first + *first_overwritten)));
    }
  }
  if (overwriting > kOverwriteLinesShown)
    log.push_back(texts.Tr("HEX: %1 records overwrite earlier ones in all", overwriting));
}

}  // namespace

HexCheck ConvertHexText(std::string_view text, std::span<std::uint8_t> image, std::size_t max_length,
                        const TextTable& texts) {
  HexCheck result;
  HexChecker checker(result, texts);
  bool ended = false;
  std::size_t line_number = 0;
  for (std::size_t start = 0; start < text.size() && !ended;) {
    // A last line without a line feed ends at the end of the text.
    const std::size_t end = std::min(text.find('\n', start), text.size());
    const std::string_view line = TrimEnd(text.substr(start, end - start));
    start = end + 1;
    // Skipped lines count too, so the logged numbers match the lines of the file.
    ++line_number;
    if (line.empty() || line.front() != hex_record::kMark) continue;
    if (!checker.Record(line, line_number, ended) && !ended) return result;
  }
  if (!ended) {
    result.log.push_back(texts.Tr("HEX: no end-of-file record"));
    return result;
  }
  const std::vector<DataRecord>& data = checker.Data();
  if (data.empty()) {
    result.ok = true;
    return result;
  }
  std::uint64_t first = UINT64_MAX;
  std::uint64_t last = 0;
  for (const DataRecord& record : data) {
    first = std::min(first, record.address);
    // One past the record's last byte, so last - first is the span in bytes.
    last = std::max(last, record.address + record.digits.size() / 2);
  }
  // Rounds up to a multiple of 4: a span of 5 takes 8, a span of 8 stays 8.
  const std::uint64_t padded = (last - first + 3) / 4 * 4;
  if (padded > max_length || padded > image.size()) {
    result.log.push_back(
        texts.Tr("HEX data spans %1 bytes, more than the %2 an image can hold", last - first, max_length));
    return result;
  }
  // Must come before PlaceData, which writes only the bytes that records name.
  std::fill_n(image.begin(), padded, hex_record::kFillByte);
  PlaceData(data, first, image, static_cast<std::size_t>(padded), texts, result.log);
  result.ok = true;
  result.first_address = static_cast<std::uint32_t>(first);
  result.image_length = static_cast<std::size_t>(padded);
  return result;
}

}  // namespace lumivane::firmware
