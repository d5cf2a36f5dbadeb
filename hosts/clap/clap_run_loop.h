// The main-thread services a host offers a plug-in in place of threads of
// its own: periodic timers and watched file descriptors, run from the host's
// loop. Main thread only.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

#include "formats/clap/abi/events.h"

class ClapRunLoop {
 public:
  using Clock = std::chrono::steady_clock;
  using TimerHandler = std::function<void(clap::Id timerId)>;
  using FdHandler = std::function<void(int fd, uint32_t flags)>;

  // Periods below the shortest one are stretched to it, as the interface
  // allows hosts to.
  static constexpr uint32_t kShortestPeriodMs = 5;

  bool registerTimer(uint32_t periodMs, clap::Id* timerId);
  bool unregisterTimer(clap::Id timerId);
  // flags: clap::PosixFdFlags to watch for; one registration per descriptor.
  bool registerFd(int fd, uint32_t flags);
  bool modifyFd(int fd, uint32_t flags);
  bool unregisterFd(int fd);

  std::size_t timerCount() const { return timers.size(); }
  std::size_t fdCount() const { return fds.size(); }

  // Waits until a timer is due or a descriptor is ready, at most `wait`, and
  // calls the handlers for everything due or ready then. Handlers may
  // register and unregister.
  void runOnce(std::chrono::milliseconds wait, const TimerHandler& onTimer, const FdHandler& onFd);

 private:
  struct Timer {
    clap::Id id;
    Clock::duration period;
    Clock::time_point due;
  };
  struct WatchedFd {
    int fd;
    uint32_t flags;
  };

  WatchedFd* findFd(int fd);

  std::vector<Timer> timers;
  std::vector<WatchedFd> fds;
  clap::Id nextTimerId = 1;
};
