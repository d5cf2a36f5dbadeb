// What the open editor costs while audio runs, measured offscreen: the display
// messages the engine sends while it renders the demo loop through "Trance
// Groove" (meters, clip lamp, trace values, tempo) are recorded once with their
// block's position, then replayed into an editor opened without a window, with
// an idle every 1/60 s of the recording's time, as a host idles its editors.
// One iteration is one second of that time, so the CPU column is the CPU time
// per second of simulated time. Counters: "core_pct" is that as a percentage
// of one core, "pixels_per_idle" the
// pixels the frame redrew per idle, "messages_per_idle" the display messages
// it was sent per idle. The rest case replays a render of silence. Each runs
// with the editor drawn at scale 1 and at scale 2 ("scale_pct": 100, 200),
// the skin painted for scale 2 before the measure starts; "skin_mb" is what
// that skin takes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <memory>
#include <stdexcept>
#include <vector>

#include "bench/playing_transport.h"
#include "editor/sorvo_filter_edit.h"
#include "formats/vst2/entry.h"
#include "formats/vst2/sorvo_filter.h"
#include "params/parameter_ids.h"
#include "gui/cframe.h"
#include "formats/vst2/abi/aeff_editor.h"
#include "tools/demo_loop.h"

namespace {

constexpr float kSampleRate = 44100.0f;
constexpr VstInt32 kBlock = 512;
constexpr int kIdlesPerSecond = 60;
constexpr int64_t kFramesPerIdle = 44100 / kIdlesPerSecond;
constexpr VstInt32 kTranceGroove = 7;
constexpr double kTempo = 120.0;

struct DisplayMessage {
  int64_t frame;  // the first frame of the block that sent it
  int32_t index;
  float value;
};

struct Recording {
  std::vector<DisplayMessage> messages;
  int64_t frames = 0;
};

// The transport the recording render plays: from bar 1 at the first sample.
VstTimeInfo transport{};

VstIntPtr hostCallback(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) {
  if (opcode == audioMasterVersion) return 2400;
  if (opcode == audioMasterGetTime) return reinterpret_cast<VstIntPtr>(&transport);
  return 0;
}

void moveTransportTo(int64_t frame) { transport = playingTransportAt(frame, kSampleRate, kTempo); }

void selectTranceGroove(AudioEffectX& effect) {
  char name[64] = {};
  effect.getProgramNameIndexed(0, kTranceGroove, name);
  if (std::strcmp(name, "Trance Groove") != 0)
    throw std::runtime_error("program 7 is no longer \"Trance Groove\"");
  effect.setProgram(kTranceGroove);
}

// The recording in progress: an effect's editor that keeps the messages above
// the parameters (the engine's display messages) instead of showing them.
struct RecordingSession {
  Recording recording;
  int64_t frame = 0;
  int64_t keptFrom = 0;
};
RecordingSession* session = nullptr;

class RecordingEditor final : public AEffEditor {
 public:
  bool getRect(ERect** rect) override {
    *rect = &none;
    return true;
  }
  bool open(void*) override { return false; }
  void close() override {}
  void idle() override {}
  void setParameter(VstInt32 index, float value) override {
    if (index >= kNumParams && session->frame >= session->keptFrom)
      session->recording.messages.push_back({session->frame - session->keptFrom, index, value});
  }
  bool writeSnapshot(const char*) override { return false; }

 private:
  ERect none{};
};

AEffEditor* makeRecordingEditor(SorvoFilter&) { return new RecordingEditor; }

// The demo loop, or as many frames of silence, through "Trance Groove". The
// silent render is kept from its second second on: its first block traces and
// clears the display once, which belongs to starting, not to rest.
Recording record(bool silent) {
  RecordingSession recording;
  recording.keptFrom = silent ? static_cast<int64_t>(kSampleRate) : 0;
  session = &recording;
  {
    SorvoFilter effect(&hostCallback, makeRecordingEditor);
    effect.setSampleRate(kSampleRate);
    effect.setBlockSize(kBlock);
    selectTranceGroove(effect);
    effect.resume();
    DemoLoop loop;
    std::vector<float> left(kBlock), right(kBlock);
    float* channels[2] = {left.data(), right.data()};
    for (;;) {
      const int64_t got = loop.read(channels, kBlock);
      if (got <= 0) break;
      if (silent) {
        std::fill(left.begin(), left.end(), 0.0f);
        std::fill(right.begin(), right.end(), 0.0f);
      }
      moveTransportTo(recording.frame);
      effect.processReplacing(channels, channels, static_cast<VstInt32>(got));
      recording.frame += got;
    }
  }
  session = nullptr;
  recording.recording.frames = recording.frame - recording.keptFrom;
  return std::move(recording.recording);
}

const Recording& liveRecording() {
  static const Recording recording = record(false);
  return recording;
}

const Recording& silentRecording() {
  static const Recording recording = record(true);
  return recording;
}

// Feeds a recording to an editor opened offscreen, looping at its end.
class Replay {
 public:
  Replay(const Recording& r, double scale) : recording(r) {
    selectTranceGroove(*effect);
    editor().setScale(scale);
    editor().open(nullptr);
    editor().idle();
  }
  ~Replay() { editor().close(); }

  SorvoFilterEdit& editor() { return *editorObjectOf(*effect); }
  const CFrame::PaintCounts& counts() { return editor().getFrame()->getPaintCounts(); }
  uint64_t messagesDelivered() const { return delivered; }

  // Delivers what the engine sent up to the next 1/60 s, then idles.
  void idle() {
    idleFrame += kFramesPerIdle;
    deliverBefore(std::min(idleFrame, recording.frames));
    if (idleFrame >= recording.frames) {
      idleFrame -= recording.frames;
      next = 0;
      deliverBefore(idleFrame);
    }
    editor().idle();
  }

 private:
  void deliverBefore(int64_t frame) {
    const std::vector<DisplayMessage>& messages = recording.messages;
    for (; next < messages.size() && messages[next].frame < frame; ++next, ++delivered)
      editor().setParameter(messages[next].index, messages[next].value);
  }

  const Recording& recording;
  std::unique_ptr<AudioEffectX> effect{createEffectInstance(&hostCallback)};
  int64_t idleFrame = 0;
  std::size_t next = 0;
  uint64_t delivered = 0;
};

double threadCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

void replaySeconds(benchmark::State& state, const Recording& recording, int warmUpIdles) {
  Replay replay(recording, static_cast<double>(state.range(0)) / 100.0);
  for (int i = 0; i < warmUpIdles; ++i) replay.idle();
  const uint64_t drawnBefore = replay.counts().pixelsDrawn;
  const uint64_t deliveredBefore = replay.messagesDelivered();
  const double cpuBefore = threadCpuSeconds();
  for (auto _ : state)
    for (int i = 0; i < kIdlesPerSecond; ++i) replay.idle();
  const double cpu = threadCpuSeconds() - cpuBefore;
  const auto seconds = static_cast<double>(state.iterations());
  const double idles = seconds * kIdlesPerSecond;
  state.counters["core_pct"] = 100.0 * cpu / seconds;
  state.counters["pixels_per_idle"] =
      static_cast<double>(replay.counts().pixelsDrawn - drawnBefore) / idles;
  state.counters["messages_per_idle"] =
      static_cast<double>(replay.messagesDelivered() - deliveredBefore) / idles;
  state.counters["skin_mb"] = static_cast<double>(replay.editor().scaledSkinBytes()) / 1048576.0;
}

// Meters, lamp, traces and tempo live.
void EditorLiveTranceGroove(benchmark::State& state) { replaySeconds(state, liveRecording(), 0); }

// Silence: after the first second (the opening's full picture) nothing moves.
void EditorAtRest(benchmark::State& state) {
  replaySeconds(state, silentRecording(), kIdlesPerSecond);
}

}  // namespace

BENCHMARK(EditorLiveTranceGroove)
    ->ArgName("scale_pct")
    ->Arg(100)
    ->Arg(200)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(EditorAtRest)->ArgName("scale_pct")->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
