#include "platform/record_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>

namespace platform {

namespace {

[[noreturn]] void Fail(int error, const std::string& what) {
  throw std::system_error(error, std::generic_category(), what);
}

}  // namespace

RecordFile::RecordFile(const std::filesystem::path& path) : path_(path) {
  int fd = -1;
  do {
    fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) Fail(errno, "Cannot create " + path.string());
  fd_.Reset(fd);
}

void RecordFile::Append(std::span<const std::uint8_t> record) {
  if (!fd_.IsValid()) Fail(EBADF, "Cannot write to " + path_.string());
  ssize_t written = -1;
  do {
    written = ::write(fd_.Get(), record.data(), record.size());
  } while (written < 0 && errno == EINTR);
  if (written < 0) Fail(errno, "Cannot write to " + path_.string());
  // A regular file takes a whole small record or reports why not; a short count means the disk is full.
  if (static_cast<std::size_t>(written) != record.size()) {
    // A part record would shift every later byte off the record grid for whoever reads the file.
    const auto whole = static_cast<off_t>(whole_bytes_);
    if (::ftruncate(fd_.Get(), whole) != 0 || ::lseek(fd_.Get(), whole, SEEK_SET) != whole)
      Fail(errno, "Cannot write to " + path_.string() + " nor cut its last part record off");
    Fail(ENOSPC, "Cannot write to " + path_.string());
  }
  whole_bytes_ += record.size();
}

void RecordFile::Close() {
  if (!fd_.IsValid()) return;
  // The descriptor is gone whatever close says (a retry could close another file's); EINTR is no failure.
  if (::close(fd_.Release()) != 0 && errno != EINTR) Fail(errno, "Cannot close " + path_.string());
}

}  // namespace platform
