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

#include <atomic>
#include <chrono>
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

#include "tests/support/plugin_host.h"
#include "tools/demo_loop.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr float kSampleRate = 44100.0f;
constexpr VstInt32 kBlock = 512;
constexpr VstInt32 kTranceGroove = 7;
constexpr double kTempo = 120.0;
constexpr auto kIdleInterval = std::chrono::milliseconds(16);
constexpr auto kSettle = std::chrono::seconds(1);

double processCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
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
    loop.read(left.data(), right.data(), DemoLoop::kFrames);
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
      host.setTimeInfo(timeAt(frame));
      float* inputs[2] = {inLeft.data(), inRight.data()};
      float* outputs[2] = {outLeft.data(), outRight.data()};
      host.processReplacing(inputs, outputs, kBlock);
      frame += kBlock;
      due += std::chrono::duration_cast<Clock::duration>(blockDuration);
      std::this_thread::sleep_until(due);
    }
  }

  static VstTimeInfo timeAt(int64_t frame) {
    VstTimeInfo info{};
    const double quarters = static_cast<double>(frame) / kSampleRate * kTempo / 60.0;
    info.samplePos = static_cast<double>(frame);
    info.sampleRate = kSampleRate;
    info.ppqPos = quarters;
    info.tempo = kTempo;
    info.barStartPos = static_cast<double>(static_cast<int64_t>(quarters / 4.0)) * 4.0;
    info.timeSigNumerator = 4;
    info.timeSigDenominator = 4;
    info.flags = kVstTransportPlaying | kVstPpqPosValid | kVstTempoValid | kVstBarsValid |
                 kVstTimeSigValid;
    return info;
  }

  PluginHost& host;
  std::vector<float> left, right;
  std::atomic<bool> running{true};
  std::thread thread;
};

struct Span {
  double processCpu;
  double serverCpu;  // negative when not measured
  double seconds;
};

// The host's GUI loop for a while: its own events read, the editor idled
// every 16 ms when open.
Span runGuiLoop(PluginHost& host, Display* display, bool editorOpen, Clock::duration length,
                long serverPid) {
  const double cpuBefore = processCpuSeconds();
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
  return {processCpuSeconds() - cpuBefore,
          serverBefore < 0.0 || serverAfter < 0.0 ? -1.0 : serverAfter - serverBefore,
          elapsed.count()};
}

void report(const char* what, const Span& span) {
  std::printf("%-26s process %7.3f s CPU = %6.2f %% of a core", what, span.processCpu,
              100.0 * span.processCpu / span.seconds);
  if (span.serverCpu >= 0.0)
    std::printf("   X server %6.3f s = %5.2f %%", span.serverCpu,
                100.0 * span.serverCpu / span.seconds);
  std::printf("   (%.1f s)\n", span.seconds);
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

  const auto length = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  std::printf("plug-in %s, %.0f s per span, idle every 16 ms, audio 44100 Hz block 512\n",
              PluginHost::defaultPluginPath().c_str(), seconds);
  Span closed{}, open{};
  {
    AudioThread audio(host);
    runGuiLoop(host, display, false, kSettle, 0);
    closed = runGuiLoop(host, display, false, length, serverPid);
    host.dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(static_cast<uintptr_t>(parent)));
    runGuiLoop(host, display, true, kSettle, 0);
    open = runGuiLoop(host, display, true, length, serverPid);
    host.dispatch(effEditClose);
  }
  report("editor closed:", closed);
  report("editor open:", open);
  // Per second of each span, as the two spans differ by a few milliseconds.
  const auto perSecond = [](double cpu, const Span& span) { return cpu / span.seconds; };
  const bool serverMeasured = open.serverCpu >= 0.0 && closed.serverCpu >= 0.0;
  const Span difference{
      (perSecond(open.processCpu, open) - perSecond(closed.processCpu, closed)) * seconds,
      serverMeasured
          ? (perSecond(open.serverCpu, open) - perSecond(closed.serverCpu, closed)) * seconds
          : -1.0,
      seconds};
  report("open minus closed:", difference);

  XDestroyWindow(display, parent);
  XCloseDisplay(display);
  return 0;
}
