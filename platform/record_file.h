// A file written in place, one record at a time, for a recording that runs while frames arrive: each
// record goes to the system with one write and no buffer of the program's own, so a kill loses at most
// the record being written. Every other file the program writes is replaced whole instead.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <system_error>

#include "platform/unique_fd.h"

namespace platform {

// What the file was doing when it failed, for a window that says so in its own words; what() says it
// in English, with the path and the system's reason: "Cannot write to korvelan.dmx: File too large".
enum class RecordFileStep { Create, Write, WriteNotCut, Close };

class RecordFileError : public std::system_error {
 public:
  RecordFileError(RecordFileStep step, int error, const std::filesystem::path& path);
  RecordFileStep Step() const { return step_; }
  const std::filesystem::path& Path() const { return path_; }

 private:
  RecordFileStep step_;
  std::filesystem::path path_;
};

class RecordFile {
 public:
  // Creates the file, or empties one that exists (a symbolic link is written through to its target).
  // Throws RecordFileError naming the path and the system's reason.
  explicit RecordFile(const std::filesystem::path& path);

  // One record, whole: a write that fails or stops short throws RecordFileError. A record that went
  // out only in part (a full disk) is cut off again first, so the file ends on its last whole record.
  void Append(std::span<const std::uint8_t> record);
  // Closes the file and reports a failed close; the destructor closes without a word.
  void Close();

  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
  UniqueFd fd_;
  std::uint64_t whole_bytes_ = 0;  // the bytes of the records written whole
};

}  // namespace platform
