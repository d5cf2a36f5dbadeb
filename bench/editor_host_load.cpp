// What the open editor costs a host's process, measured as a host runs it: the
// built plug-in loaded through its entry point, a second thread processing the
// demo loop through "Trance Groove" in real time (44100 Hz, blocks of 512, a
// playing transport at 120 BPM), and the GUI thread idling the editor every
// 16 ms in a top-level window of its own display connection. The process's CPU
// time is taken over the same span with the editor closed and open; the
// difference is the editor's cost. With --x-server-pid the X server's CPU time
// is reported too. Needs an X display (bench/editor_host_load.sh starts Xvfb).
//
// Usage: editor_host_load [--seconds N] [--x-server-pid PID]
// The plug-in is the build's own, or the one named by DROVANELLE_PLUGIN.
#include <X11/Xlib.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/playing_transport.h"
#include "tests/support/plugin_host.h"
#include "tools/demo_loop.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr float kSampleRate = 44100.0f;
constexpr VstInt32 kBlock = 512;
constexpr VstInt32 kTranceGroove = 7;
constexpr double kTempo = 120.0;
constexpr auto kIdleInterval = std::chrono::milliseconds(16);
constexpr auto kSettle = std::chrono::milliseconds(500);
constexpr double kRoundSeconds = 2.0;

double cpuSeconds(clockid_t clock) {
  timespec now{};
  clock_gettime(clock, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// User and system time of another process from /proc, or -1 when unreadable.
double otherProcessCpuSeconds(long pid) {
  if (pid <= 0) return -1.0;
  std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(file, line)) return -1.0;
  // The command name (field 2) is in parentheses and may hold blanks.
  const std::size_t close = line.rfind(')');
  if (close == std::string::npos) return -1.0;
  std::istringstream fields(line.substr(close + 2));
  std::string field;
  // Fields 3..13 come before utime (14) and stime (15).
  for (int i = 3; i <= 13; ++i) fields >> field;
  unsigned long long user = 0, system = 0;
  if (!(fields >> user >> system)) return -1.0;
  return static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// The demo loop's drums and bass, processed block by block at the pace of
// real time on a thread of its own, looping at the end.
class AudioThread {
 public:
  explicit AudioThread(PluginHost& plugin) : host(plugin) {
    DemoLoop loop;
    left.resize(DemoLoop::kFrames);
    right.resize(DemoLoop::kFrames);
    float* channels[2] = {left.data(), right.data()};
    loop.read(channels, DemoLoop::kFrames);
    thread = std::thread([this] { run(); });
  }
  ~AudioThread() {
    running.store(false);
    thread.join();
  }

 private:
  void run() {
    std::vector<float> inLeft(kBlock), inRight(kBlock), outLeft(kBlock), outRight(kBlock);
    const auto blockDuration = std::chrono::duration<double>(kBlock / static_cast<double>(kSampleRate));
    auto due = Clock::now();
    int64_t frame = 0;
    while (running.load()) {
      const auto at = static_cast<std::size_t>(frame % DemoLoop::kFrames);
      for (std::size_t i = 0; i < static_cast<std::size_t>(kBlock); ++i) {
        inLeft[i] = left[(at + i) % left.size()];
        inRight[i] = right[(at + i) % right.size()];
      }
      host.setTimeInfo(playingTransportAt(frame, kSampleRate, kTempo));
      float* inputs[2] = {inLeft.data(), inRight.data()};
      float* outputs[2] = {outLeft.data(), outRight.data()};
      host.processReplacing(inputs, outputs, kBlock);
      frame += kBlock;
      due += std::chrono::duration_cast<Clock::duration>(blockDuration);
      std::this_thread::sleep_until(due);
    }
  }

  PluginHost& host;
  std::vector<float> left, right;
  std::atomic<bool> running{true};
  std::thread thread;
};

// CPU seconds over spans of the GUI loop.
struct Span {
  double process = 0.0;
  double guiThread = 0.0;
  double server = 0.0;
  bool serverMeasured = true;
  double seconds = 0.0;

  Span& operator+=(const Span& other) {
    process += other.process;
    guiThread += other.guiThread;
    server += other.server;
    serverMeasured = serverMeasured && other.serverMeasured;
    seconds += other.seconds;
    return *this;
  }
};

// The host's GUI loop for a while: its own events read, the editor idled
// every 16 ms when open.
Span runGuiLoop(PluginHost& host, Display* display, bool editorOpen, Clock::duration length,
                long serverPid) {
  const double processBefore = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
  const double threadBefore = cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
  const double serverBefore = otherProcessCpuSeconds(serverPid);
  const auto start = Clock::now();
  auto due = start;
  while (Clock::now() - start < length) {
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
    }
    if (editorOpen) host.dispatch(effEditIdle);
    due += kIdleInterval;
    std::this_thread::sleep_until(due);
  }
  const std::chrono::duration<double> elapsed = Clock::now() - start;
  const double serverAfter = otherProcessCpuSeconds(serverPid);
  Span span;
  span.process = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - processBefore;
  span.guiThread = cpuSeconds(CLOCK_THREAD_CPUTIME_ID) - threadBefore;
  span.serverMeasured = serverBefore >= 0.0 && serverAfter >= 0.0;
  if (span.serverMeasured) span.server = serverAfter - serverBefore;
  span.seconds = elapsed.count();
  return span;
}

// Percent of one core; NaN when not measured.
struct Load {
  double process;
  double guiThread;
  double server;
};

Load loadOf(const Span& span) {
  const double toPercent = 100.0 / span.seconds;
  return {span.process * toPercent, span.guiThread * toPercent,
          span.serverMeasured ? span.server * toPercent : std::nan("")};
}

void reportRow(const char* what, const Load& load) {
  std::printf("%-19s %8.3f %% %11.3f %% ", what, load.process, load.guiThread);
  if (std::isnan(load.server))
    std::printf("%11s\n", "-");
  else
    std::printf("%9.3f %%\n", load.server);
}

}  // namespace

int main(int argc, char** argv) {
  double seconds = 10.0;
  long serverPid = 0;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc) {
      seconds = std::atof(argv[++i]);
    } else if (std::strcmp(argv[i], "--x-server-pid") == 0 && i + 1 < argc) {
      serverPid = std::atol(argv[++i]);
    } else {
      std::fprintf(stderr, "usage: %s [--seconds N] [--x-server-pid PID]\n", argv[0]);
      return 2;
    }
  }
  if (!(seconds > 0.0)) {
    std::fprintf(stderr, "--seconds needs a positive number\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "no X display (run under xvfb-run or bench/editor_host_load.sh)\n");
    return 1;
  }

  PluginHost host;
  ERect* rect = nullptr;
  if (host.effect() == nullptr || host.dispatch(effEditGetRect, 0, 0, &rect) != 1 || !rect) {
    std::fprintf(stderr, "the plug-in has no editor rectangle\n");
    return 1;
  }
  host.startProcessing(kSampleRate, kBlock);
  host.dispatch(effSetProgram, 0, kTranceGroove);
  if (host.programName() != "Trance Groove") {
    std::fprintf(stderr, "program %d is \"%s\", not \"Trance Groove\"\n", kTranceGroove,
                 host.programName().c_str());
    return 1;
  }

  const int screen = DefaultScreen(display);
  const Window parent = XCreateSimpleWindow(
      display, RootWindow(display, screen), 0, 0, static_cast<unsigned>(rect->right - rect->left),
      static_cast<unsigned>(rect->bottom - rect->top), 0, BlackPixel(display, screen),
      BlackPixel(display, screen));
  XSelectInput(display, parent, ExposureMask | StructureNotifyMask);
  XMapWindow(display, parent);
  XSync(display, False);

  // Closed and open alternate in rounds, so that a change in the machine's
  // other load affects both alike; each span starts after a settling time.
  const int rounds = std::max(1, static_cast<int>(std::lround(seconds / kRoundSeconds)));
  const auto length = std::chrono::duration_cast<Clock::duration>(
      std::chrono::duration<double>(seconds / rounds));
  std::printf("plug-in %s\n%.0f s each with the editor closed and open, in %d rounds; idle every "
              "16 ms; audio 44100 Hz, block 512\n",
              PluginHost::defaultPluginPath().c_str(), seconds, rounds);
  Span closed, open;
  {
    AudioThread audio(host);
    for (int round = 0; round < rounds; ++round) {
      runGuiLoop(host, display, false, kSettle, 0);
      closed += runGuiLoop(host, display, false, length, serverPid);
      host.dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(static_cast<uintptr_t>(parent)));
      runGuiLoop(host, display, true, kSettle, 0);
      open += runGuiLoop(host, display, true, length, serverPid);
      host.dispatch(effEditClose);
    }
  }
  const Load whenClosed = loadOf(closed);
  const Load whenOpen = loadOf(open);
  std::printf("%-19s %10s %13s %11s   (percent of one core)\n", "", "process", "GUI thread",
              "X server");
  reportRow("editor closed", whenClosed);
  reportRow("editor open", whenOpen);
  reportRow("open minus closed",
            {whenOpen.process - whenClosed.process, whenOpen.guiThread - whenClosed.guiThread,
             whenOpen.server - whenClosed.server});

  XDestroyWindow(display, parent);
  XCloseDisplay(display);
  return 0;
}
