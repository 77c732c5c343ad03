#include "platform/record_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>

namespace platform {

namespace {

std::string WhatFailed(RecordFileStep step, const std::filesystem::path& path) {
  switch (step) {
    case RecordFileStep::Create:
      return "Cannot create " + path.string();
    case RecordFileStep::Write:
      break;
    case RecordFileStep::WriteNotCut:
      return "Cannot write to " + path.string() + " nor cut its last part record off";
    case RecordFileStep::Close:
      return "Cannot close " + path.string();
  }
  return "Cannot write to " + path.string();
}

}  // namespace

RecordFileError::RecordFileError(RecordFileStep step, int error, const std::filesystem::path& path)
    : std::system_error(error, std::generic_category(), WhatFailed(step, path)), step_(step), path_(path) {}

RecordFile::RecordFile(const std::filesystem::path& path) : path_(path) {
  int fd = -1;
  do {
    fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) throw RecordFileError(RecordFileStep::Create, errno, path);
  fd_.Reset(fd);
}

void RecordFile::Append(std::span<const std::uint8_t> record) {
  if (!fd_.IsValid()) throw RecordFileError(RecordFileStep::Write, EBADF, path_);
  ssize_t written = -1;
  do {
    written = ::write(fd_.Get(), record.data(), record.size());
  } while (written < 0 && errno == EINTR);
  if (written < 0) throw RecordFileError(RecordFileStep::Write, errno, path_);
  // A regular file takes a whole small record or reports why not; a short count means the disk is full.
  if (static_cast<std::size_t>(written) != record.size()) {
    // A part record would shift every later byte off the record grid for whoever reads the file.
    const auto whole = static_cast<off_t>(whole_bytes_);
    if (::ftruncate(fd_.Get(), whole) != 0 || ::lseek(fd_.Get(), whole, SEEK_SET) != whole)
      throw RecordFileError(RecordFileStep::WriteNotCut, errno, path_);
    throw RecordFileError(RecordFileStep::Write, ENOSPC, path_);
  }
  whole_bytes_ += record.size();
}

void RecordFile::Close() {
  if (!fd_.IsValid()) return;
  // The descriptor is gone whatever close says (a retry could close another file's); EINTR is no failure.
  if (::close(fd_.Release()) != 0 && errno != EINTR)
    throw RecordFileError(RecordFileStep::Close, errno, path_);
}

}  // namespace platform
