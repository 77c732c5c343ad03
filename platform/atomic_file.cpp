#include "platform/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>
#include <string>
#include <system_error>
#include <utility>

namespace platform {

int SystemFileCalls::Open(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }
ssize_t SystemFileCalls::Write(int fd, const void* bytes, std::size_t count) {
  return ::write(fd, bytes, count);
}
int SystemFileCalls::Fsync(int fd) { return ::fsync(fd); }
int SystemFileCalls::Close(int fd) { return ::close(fd); }
int SystemFileCalls::Rename(const char* from, const char* to) { return ::rename(from, to); }
int SystemFileCalls::Unlink(const char* path) { return ::unlink(path); }

namespace {

constexpr int kMaxLinkHops = 40;         // as the kernel allows in one path
constexpr int kTemporaryNameTries = 16;  // names already taken by another writer are skipped
constexpr mode_t kNewFileMode = 0666;    // less the user's umask, as any new file

[[noreturn]] void Fail(const std::filesystem::path& target, int error) {
  throw std::system_error(error, std::generic_category(), target.string());
}

// The file a chain of symbolic links ends at (which need not exist yet); target itself otherwise.
std::filesystem::path FollowLinks(const std::filesystem::path& target) {
  std::filesystem::path path = target;
  for (int hops = 0;; ++hops) {
    std::error_code ec;
    if (!std::filesystem::is_symlink(std::filesystem::symlink_status(path, ec))) return path;
    if (hops == kMaxLinkHops) Fail(target, ELOOP);
    const std::filesystem::path link = std::filesystem::read_symlink(path, ec);
    if (ec) Fail(target, ec.value());
    path = link.is_absolute() ? link : path.parent_path() / link;
  }
}

struct ExistingFile {
  bool exists = false;
  struct stat status {};
};

// Refuses what must not be replaced: a read-only file (the rename would replace it all the same, since
// it needs only the folder's permission), or something that is not a plain file.
ExistingFile CheckReplaceable(const std::filesystem::path& target, const std::filesystem::path& file) {
  ExistingFile existing;
  if (::stat(file.c_str(), &existing.status) != 0) {
    if (errno != ENOENT) Fail(target, errno);
    return existing;
  }
  existing.exists = true;
  if (S_ISDIR(existing.status.st_mode)) Fail(target, EISDIR);
  if (!S_ISREG(existing.status.st_mode)) Fail(target, EINVAL);
  // The mode bits too: for the superuser access() grants writing to any file.
  if ((existing.status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) Fail(target, EACCES);
  // The system's own reason: on a read-only file system that is EROFS, not a permission.
  if (::access(file.c_str(), W_OK) != 0) Fail(target, errno);
  return existing;
}

// The temporary file beside the target: removed again unless it was renamed into place.
class TemporaryFile {
 public:
  TemporaryFile(FileCalls& calls, const std::filesystem::path& target, const std::filesystem::path& file)
      : calls_(calls) {
    std::random_device random;
    for (int attempt = 0; attempt < kTemporaryNameTries; ++attempt) {
      path_ = file;
      path_.replace_filename("." + file.filename().string() + ".tmp-" + std::to_string(random()));
      fd_ = calls_.Open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kNewFileMode);
      if (fd_ >= 0) return;
      if (errno != EEXIST) Fail(target, errno);
    }
    Fail(target, EEXIST);
  }
  ~TemporaryFile() {
    if (fd_ >= 0) calls_.Close(fd_);
    if (!renamed_) calls_.Unlink(path_.c_str());
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  int Fd() const { return fd_; }
  const std::filesystem::path& Path() const { return path_; }
  // Closes the descriptor (it is gone whatever close answers); false when close reported an error.
  bool Close() { return calls_.Close(std::exchange(fd_, -1)) == 0; }
  void Renamed() { renamed_ = true; }

 private:
  FileCalls& calls_;
  std::filesystem::path path_;
  int fd_ = -1;
  bool renamed_ = false;
};

void WriteAll(FileCalls& calls, const std::filesystem::path& target, int fd,
              std::span<const std::uint8_t> bytes) {
  while (!bytes.empty()) {
    const ssize_t written = calls.Write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) Fail(target, errno);
    if (written == 0) Fail(target, EIO);
    bytes = bytes.subspan(static_cast<std::size_t>(written));
  }
}

// The rename is only lasting once the folder that holds the name is on disk too.
void SyncFolder(FileCalls& calls, const std::filesystem::path& target, const std::filesystem::path& folder) {
  const int fd = calls.Open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
  if (fd < 0) Fail(target, errno);
  const int synced = calls.Fsync(fd);
  const int error = errno;
  calls.Close(fd);
  if (synced != 0) Fail(target, error);
}

}  // namespace

void WriteFileAtomically(const std::filesystem::path& target, std::span<const std::uint8_t> bytes) {
  SystemFileCalls calls;
  WriteFileAtomically(target, bytes, calls);
}

void WriteFileAtomically(const std::filesystem::path& target, std::span<const std::uint8_t> bytes,
                         FileCalls& calls) {
  const std::filesystem::path file = FollowLinks(target);
  const ExistingFile existing = CheckReplaceable(target, file);

  TemporaryFile temporary(calls, target, file);
  if (existing.exists) {
    // Best effort for the owner: only the superuser may hand a file to someone else.
    (void)::fchown(temporary.Fd(), existing.status.st_uid, existing.status.st_gid);
    if (::fchmod(temporary.Fd(), existing.status.st_mode & 07777) != 0) Fail(target, errno);
  }
  WriteAll(calls, target, temporary.Fd(), bytes);
  if (calls.Fsync(temporary.Fd()) != 0) Fail(target, errno);
  if (!temporary.Close()) Fail(target, errno);
  if (calls.Rename(temporary.Path().c_str(), file.c_str()) != 0) Fail(target, errno);
  temporary.Renamed();

  const std::filesystem::path folder = file.parent_path().empty() ? "." : file.parent_path();
  SyncFolder(calls, target, folder);
}

}  // namespace platform
