// The run loop a Linux host offers plug-ins on its GUI thread (there is no
// idle call in this format): timers that fire repeatedly at their interval
// and handlers called when their file descriptor is readable. The host
// drives it with runFor; registrations made or dropped from inside a
// callback take effect at once. GUI thread only.
#pragma once

#include <chrono>
#include <cstddef>
#include <vector>

#include "formats/vst3/abi/vst3_view.h"
#include "hosts/vst3/host_object.h"

class HostRunLoop final : public HostObject<vst3::IRunLoop> {
 public:
  HostRunLoop() = default;
  // Lets go of the handlers still registered.
  ~HostRunLoop();
  HostRunLoop(const HostRunLoop&) = delete;
  HostRunLoop& operator=(const HostRunLoop&) = delete;

  vst3::tresult registerEventHandler(vst3::IEventHandler* handler, int fd) override;
  vst3::tresult unregisterEventHandler(vst3::IEventHandler* handler) override;
  vst3::tresult registerTimer(vst3::ITimerHandler* handler, uint64_t milliseconds) override;
  vst3::tresult unregisterTimer(vst3::ITimerHandler* handler) override;

  // Calls the handlers as their descriptors become readable and the timers
  // as they fall due, until the time is up.
  void runFor(std::chrono::milliseconds duration);

  std::size_t timerCount() const { return timers.size(); }
  std::size_t eventHandlerCount() const { return watches.size(); }

 private:
  using Clock = std::chrono::steady_clock;
  struct Timer {
    vst3::ITimerHandler* handler;
    Clock::duration interval;
    Clock::time_point due;
  };
  struct Watch {
    vst3::IEventHandler* handler;
    int fd;
  };

  bool watching(vst3::IEventHandler* handler, int fd) const;
  Timer* timerOf(vst3::ITimerHandler* handler);
  void fireDueTimers();

  std::vector<Timer> timers;
  std::vector<Watch> watches;
};
