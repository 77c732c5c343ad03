/*
 * Turns blocked signals into calls on an ordinary thread, where the callback is free of the limits
 * on signal handlers. The watcher sleeps in poll on a signalfd and a pipe; the destructor writes
 * to the pipe to end it, then joins it. Block has to come first, since a signal that is not
 * blocked takes its default action instead of waiting for the signalfd.
 */
#include "platform/termination_signals.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <utility>

namespace platform {

namespace {

sigset_t TerminationSet() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGINT);
  return set;
}

}  // namespace

void TerminationSignals::Block() {
  const sigset_t set = TerminationSet();
  ::pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

TerminationSignals::TerminationSignals(std::function<void(int)> on_signal)
    : on_signal_(std::move(on_signal)) {
  const sigset_t set = TerminationSet();
  signals_.Reset(::signalfd(-1, &set, SFD_CLOEXEC | SFD_NONBLOCK));
  if (!signals_.IsValid()) return;
  std::array<int, 2> pipe_fds{-1, -1};
  if (::pipe2(pipe_fds.data(), O_CLOEXEC | O_NONBLOCK) != 0) return;
  wake_read_.Reset(pipe_fds[0]);
  wake_write_.Reset(pipe_fds[1]);
  // Started last, when the descriptors Watch polls are in place.
  watcher_ = std::thread([this] { Watch(); });
}

TerminationSignals::~TerminationSignals() {
  if (!watcher_.joinable()) return;
  const char stop = 1;
  while (::write(wake_write_.Get(), &stop, 1) < 0 && errno == EINTR) {
  }
  watcher_.join();
}

void TerminationSignals::Watch() {
  std::array<pollfd, 2> watched{};
  watched[0] = pollfd{signals_.Get(), POLLIN, 0};
  watched[1] = pollfd{wake_read_.Get(), POLLIN, 0};
  while (true) {
    if (::poll(watched.data(), watched.size(), -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (watched[1].revents != 0) return;
    signalfd_siginfo info{};
    // The descriptor is non-blocking, so the read fails once no signal is pending and control
    // returns to poll.
    while (::read(signals_.Get(), &info, sizeof info) == static_cast<ssize_t>(sizeof info)) {
      if (on_signal_) on_signal_(static_cast<int>(info.ssi_signo));
    }
  }
}

}  // namespace platform
