#include "shell/stop_signals.hpp"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>

namespace korvane::shell {
namespace {

std::atomic<int> came{0};  // the last stop signal the main thread took, 0 for none
static_assert(std::atomic<int>::is_always_lock_free);
pthread_t main_thread;
// The wake-up pipe, made once and kept: a handler on another thread may still be
// writing to it as a StopSignals ends.
int wake[2] = {-1, -1};

void on_stop_signal(int signal) {
  const int saved = errno;
  if (!pthread_equal(pthread_self(), main_thread)) {
    pthread_kill(main_thread, signal);
  } else {
    came.store(signal);
    [[maybe_unused]] ssize_t written = write(wake[1], "", 1);
  }
  errno = saved;
}

bool ignored(int signal) {
  struct sigaction now = {};
  return sigaction(signal, nullptr, &now) == 0 && now.sa_handler == SIG_IGN;
}

}  // namespace

sigset_t stop_signal_set() {
  sigset_t set;
  sigemptyset(&set);
  for (int signal : kStopSignals) sigaddset(&set, signal);
  return set;
}

bool stop_signal_came() {
  if (came.load() != 0) return true;
  sigset_t pending;
  if (sigpending(&pending) != 0) return false;
  // A held-back signal stays pending even where it is ignored (SIGHUP under nohup).
  return std::any_of(std::begin(kStopSignals), std::end(kStopSignals),
                     [&](int signal) { return sigismember(&pending, signal) == 1 && !ignored(signal); });
}

Result<std::unique_ptr<StopSignals>> StopSignals::take() {
  if (wake[0] == -1 && pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0) {
    return Error{std::string("cannot take the stop signals: ") + std::strerror(errno)};
  }
  return std::unique_ptr<StopSignals>(new StopSignals());
}

StopSignals::StopSignals() {
  char drained[64];
  while (read(wake[0], drained, sizeof drained) > 0) {}
  came.store(0);
  main_thread = pthread_self();
  struct sigaction handler = {};
  handler.sa_handler = on_stop_signal;
  handler.sa_flags = SA_RESTART;
  sigemptyset(&handler.sa_mask);
  for (std::size_t i = 0; i < std::size(kStopSignals); ++i) {
    const int signal = kStopSignals[i];
    if (sigaction(signal, nullptr, &before_[i]) != 0) continue;
    // SIGTERM and SIGINT always end the program through its exit, as they always did.
    if (signal == SIGHUP && before_[i].sa_handler == SIG_IGN) continue;
    taken_[i] = sigaction(signal, &handler, nullptr) == 0;
  }
  const sigset_t stops = stop_signal_set();
  pthread_sigmask(SIG_UNBLOCK, &stops, nullptr);
}

StopSignals::~StopSignals() {
  for (std::size_t i = 0; i < std::size(kStopSignals); ++i) {
    if (taken_[i]) sigaction(kStopSignals[i], &before_[i], nullptr);
  }
}

int StopSignals::wake_fd() const {
  return wake[0];
}

bool StopSignals::wait(std::chrono::milliseconds limit) const {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  pollfd woken = {wake[0], POLLIN, 0};
  while (came.load() == 0) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    // Interrupted by a signal: the loop looks again.
    poll(&woken, 1, static_cast<int>(std::min<std::chrono::milliseconds::rep>(left.count(), INT_MAX)));
  }
  return came.load() != 0;
}

}  // namespace korvane::shell
