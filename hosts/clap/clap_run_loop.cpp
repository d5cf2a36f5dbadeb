/*
 * Keeps timers and watched descriptors in two lists and serves both from a single poll per turn. A
 * turn sleeps until the earliest timer or the wait limit, reports ready descriptors, then fires
 * due timers. Handlers may change the lists, so a turn works from copies and looks each item up
 * again before calling its handler.
 */
#include "hosts/clap/clap_run_loop.h"

#include <poll.h>

#include <algorithm>

#include "formats/clap/abi/posix_fd_support.h"

bool ClapRunLoop::registerTimer(uint32_t periodMs, clap::Id* timerId) {
  if (timerId == nullptr) return false;
  const auto period = std::chrono::milliseconds(std::max(periodMs, kShortestPeriodMs));
  // The first call comes one full period after registration. IDs count upwards and are not handed
  // out again on unregistering, so an ID collected in runOnce does not match a timer added later.
  timers.push_back({nextTimerId, period, Clock::now() + period});
  *timerId = nextTimerId++;
  return true;
}

bool ClapRunLoop::unregisterTimer(clap::Id timerId) {
  const auto found = std::find_if(timers.begin(), timers.end(),
                                  [timerId](const Timer& timer) { return timer.id == timerId; });
  if (found == timers.end()) return false;
  timers.erase(found);
  return true;
}

// The pointer leads into the vector, so it holds only until the next registration or removal.
ClapRunLoop::WatchedFd* ClapRunLoop::findFd(int fd) {
  const auto found = std::find_if(fds.begin(), fds.end(),
                                  [fd](const WatchedFd& watched) { return watched.fd == fd; });
  return found == fds.end() ? nullptr : &*found;
}

bool ClapRunLoop::registerFd(int fd, uint32_t flags) {
  if (fd < 0 || findFd(fd) != nullptr) return false;
  fds.push_back({fd, flags});
  return true;
}

bool ClapRunLoop::modifyFd(int fd, uint32_t flags) {
  WatchedFd* watched = findFd(fd);
  if (watched == nullptr) return false;
  watched->flags = flags;
  return true;
}

bool ClapRunLoop::unregisterFd(int fd) {
  const std::size_t before = fds.size();
  std::erase_if(fds, [fd](const WatchedFd& watched) { return watched.fd == fd; });
  return fds.size() != before;
}

void ClapRunLoop::runOnce(std::chrono::milliseconds wait, const TimerHandler& onTimer,
                          const FdHandler& onFd) {
  auto deadline = Clock::now() + wait;
  for (const Timer& timer : timers) deadline = std::min(deadline, timer.due);

  std::vector<pollfd> polled;
  for (const WatchedFd& watched : fds) {
    short events = 0;
    if ((watched.flags & clap::kPosixFdRead) != 0) events |= POLLIN;
    if ((watched.flags & clap::kPosixFdWrite) != 0) events |= POLLOUT;
    polled.push_back({watched.fd, events, 0});
  }
  // Rounded up: with 0.4 ms left, rounding down would poll for 0 ms and return before the timer is
  // due. An overdue timer gives a negative value, clamped to 0 below.
  const auto remaining =
      std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
  poll(polled.data(), polled.size(), static_cast<int>(std::max<long>(remaining, 0)));

  for (const pollfd& result : polled) {
    uint32_t happened = 0;
    if ((result.revents & POLLIN) != 0) happened |= clap::kPosixFdRead;
    if ((result.revents & POLLOUT) != 0) happened |= clap::kPosixFdWrite;
    // poll reports these three unasked, so even a descriptor watched with no flags can reach the
    // handler.
    if ((result.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0) happened |= clap::kPosixFdError;
    // A handler called before may have dropped this descriptor.
    if (happened != 0 && findFd(result.fd) != nullptr) onFd(result.fd, happened);
  }

  const Clock::time_point now = Clock::now();
  std::vector<clap::Id> due;
  for (Timer& timer : timers) {
    if (timer.due > now) continue;
    due.push_back(timer.id);
    // Keeps the rhythm unless the loop is late: with due 100, period 10 and now 103 the next is
    // 110, but at now 135 it is 135, so missed ticks shrink to one extra call on the next turn.
    timer.due = std::max(timer.due + timer.period, now);
  }
  for (clap::Id id : due)
    if (std::any_of(timers.begin(), timers.end(),
                    [id](const Timer& timer) { return timer.id == id; }))
      onTimer(id);
}
