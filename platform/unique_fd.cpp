/*
 * Keeps one owner per descriptor: moving or releasing leaves -1 behind, which Reset does not
 * close, so the former owner's destructor does nothing.
 */
#include "platform/unique_fd.h"

#include <unistd.h>

#include <utility>

namespace platform {

UniqueFd::~UniqueFd() { Reset(); }

UniqueFd::UniqueFd(UniqueFd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept {
  if (this != &other) Reset(std::exchange(other.fd_, -1));
  return *this;
}

void UniqueFd::Reset(int fd) noexcept {
  if (fd_ >= 0) ::close(fd_);
  fd_ = fd;
}

int UniqueFd::Release() noexcept { return std::exchange(fd_, -1); }

}  // namespace platform
