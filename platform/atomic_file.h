// Writing a whole file so that a failure, a kill or a power cut leaves either the old file or the new
// one, never a mixture: through a temporary file beside the target, synced, renamed into place.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>

namespace platform {

// The system calls the writer makes, each as its POSIX namesake (-1 and errno on failure), so that a
// test can make any one of them fail.
class FileCalls {
 public:
  virtual ~FileCalls() = default;
  virtual int Open(const char* path, int flags, mode_t mode) = 0;
  virtual ssize_t Write(int fd, const void* bytes, std::size_t count) = 0;
  virtual int Fsync(int fd) = 0;
  virtual int Close(int fd) = 0;
  virtual int Rename(const char* from, const char* to) = 0;
  virtual int Unlink(const char* path) = 0;
};

class SystemFileCalls : public FileCalls {
 public:
  int Open(const char* path, int flags, mode_t mode) override;
  ssize_t Write(int fd, const void* bytes, std::size_t count) override;
  int Fsync(int fd) override;
  int Close(int fd) override;
  int Rename(const char* from, const char* to) override;
  int Unlink(const char* path) override;
};

// Writes bytes to target through a temporary file beside it: every write and the close checked,
// fsync'ed, renamed into place, folder fsync'ed. A symbolic link is written through to its
// target; a target that exists read-only is refused. Throws std::system_error whose what() names
// the path and the system's reason; the old file is left whole on any failure. An existing file keeps
// its permissions (and its owner, where the writer may give it).
void WriteFileAtomically(const std::filesystem::path& target, std::span<const std::uint8_t> bytes);
void WriteFileAtomically(const std::filesystem::path& target, std::span<const std::uint8_t> bytes,
                         FileCalls& calls);

}  // namespace platform

// The name the team's shared notes give it: lumivane::platform::WriteFileAtomically.
namespace lumivane {
namespace platform = ::platform;
}  // namespace lumivane
