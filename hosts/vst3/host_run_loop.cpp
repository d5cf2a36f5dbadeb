/*
 * Waits in poll for descriptors and timers together and calls the registered handlers on the
 * thread that runs it. Registration fills two lists, each entry holding one reference to its
 * handler, which is released when the entry goes. Each pass of runFor sleeps until the nearest
 * timer or the end, serves the ready descriptors and then the due timers. Callbacks may change the
 * lists, so both steps walk a copy and check that an entry is still registered before calling it.
 */
#include "hosts/vst3/host_run_loop.h"

#include <poll.h>

#include <algorithm>

HostRunLoop::~HostRunLoop() {
  for (const Timer& timer : timers) timer.handler->release();
  for (const Watch& watch : watches) watch.handler->release();
}

vst3::tresult HostRunLoop::registerEventHandler(vst3::IEventHandler* handler, int fd) {
  if (handler == nullptr || fd < 0) return vst3::kInvalidArgument;
  // A repeated pair adds neither an entry nor a reference. The same handler with another
  // descriptor is a watch of its own with its own reference.
  if (watching(handler, fd)) return vst3::kResultOk;
  handler->addRef();
  watches.push_back({handler, fd});
  return vst3::kResultOk;
}

vst3::tresult HostRunLoop::unregisterEventHandler(vst3::IEventHandler* handler) {
  // Every descriptor the handler was registered for goes.
  std::vector<Watch> kept;
  bool found = false;
  for (const Watch& watch : watches) {
    if (watch.handler == handler) {
      found = true;
      watch.handler->release();
    } else {
      kept.push_back(watch);
    }
  }
  watches = std::move(kept);
  return found ? vst3::kResultOk : vst3::kInvalidArgument;
}

vst3::tresult HostRunLoop::registerTimer(vst3::ITimerHandler* handler, uint64_t milliseconds) {
  if (handler == nullptr) return vst3::kInvalidArgument;
  // A zero interval would spin the loop; it fires as often as it can.
  const Clock::duration interval = std::chrono::milliseconds(std::max<uint64_t>(milliseconds, 1));
  // Registering a handler again restarts its timer with the new interval and takes no second
  // reference, so one unregisterTimer still balances it.
  if (Timer* timer = timerOf(handler)) {
    timer->interval = interval;
    timer->due = Clock::now() + interval;
    return vst3::kResultOk;
  }
  handler->addRef();
  timers.push_back({handler, interval, Clock::now() + interval});
  return vst3::kResultOk;
}

vst3::tresult HostRunLoop::unregisterTimer(vst3::ITimerHandler* handler) {
  const auto found = std::find_if(timers.begin(), timers.end(),
                                  [handler](const Timer& timer) { return timer.handler == handler; });
  if (found == timers.end()) return vst3::kInvalidArgument;
  // Kept aside because erase invalidates the iterator; the entry is gone before the handler is let
  // go.
  vst3::ITimerHandler* released = found->handler;
  timers.erase(found);
  released->release();
  return vst3::kResultOk;
}

bool HostRunLoop::watching(vst3::IEventHandler* handler, int fd) const {
  return std::any_of(watches.begin(), watches.end(), [&](const Watch& watch) {
    return watch.handler == handler && watch.fd == fd;
  });
}

HostRunLoop::Timer* HostRunLoop::timerOf(vst3::ITimerHandler* handler) {
  for (Timer& timer : timers) {
    if (timer.handler == handler) return &timer;
  }
  return nullptr;
}

void HostRunLoop::fireDueTimers() {
  const Clock::time_point now = Clock::now();
  std::vector<vst3::ITimerHandler*> due;
  for (Timer& timer : timers) {
    if (timer.due <= now) {
      // Counted from now, not from the missed due time: a 10 ms timer served 35 ms late fires
      // once, then again 10 ms on.
      timer.due = now + timer.interval;
      due.push_back(timer.handler);
    }
  }
  for (vst3::ITimerHandler* handler : due) {
    // An earlier callback may have unregistered it.
    if (timerOf(handler) != nullptr) handler->onTimer();
  }
}

void HostRunLoop::runFor(std::chrono::milliseconds duration) {
  const Clock::time_point end = Clock::now() + duration;
  std::vector<pollfd> descriptors;
  std::vector<Watch> polled;
  for (Clock::time_point now = Clock::now(); now < end; now = Clock::now()) {
    Clock::time_point wake = end;
    for (const Timer& timer : timers) wake = std::min(wake, timer.due);
    // Rounded up, since poll takes whole milliseconds: with 0.4 ms left, rounding down would give
    // 0 and spin until the timer is due.
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(std::max(wake - now, Clock::duration::zero()));
    polled = watches;
    descriptors.clear();
    for (const Watch& watch : polled) descriptors.push_back({watch.fd, POLLIN, 0});
    const int ready = poll(descriptors.data(), descriptors.size(), static_cast<int>(wait.count()));
    // A timeout (0) or a failed poll (-1) skips the descriptors, but the timers below still get
    // their turn.
    for (std::size_t i = 0; ready > 0 && i < descriptors.size(); ++i) {
      if ((descriptors[i].revents & (POLLIN | POLLHUP | POLLERR)) != 0 &&
          watching(polled[i].handler, polled[i].fd)) {
        polled[i].handler->onFDIsSet(polled[i].fd);
      }
    }
    fireDueTimers();
  }
}
