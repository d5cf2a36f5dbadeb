// The effects a render runs through, in order: for each, the instances its
// channel plan asks for (prepared with its settings), the router that carries
// a block through them, and the changes its automation sends. A block runs
// through the whole chain in parts, each from one change of a parameter to
// the next, so that every change reaches its effect at its frame: before a
// VST 2.4 block, between two LV2 runs.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "automation/automation_schedule.h"
#include "hosts/effect/channel_buffers.h"
#include "hosts/effect/effect_instance.h"
#include "hosts/effect/timed_midi_event.h"
#include "tools/channel_plan.h"
#include "tools/channel_router.h"
#include "tools/command_line.h"
#include "tools/host_transport.h"

// What a chain is made for: the rate, the file's channels (none for an
// instrument's render), the side-chain file's, the render's length and
// transport for the automation's times, and the transport record the
// effects read.
struct ChainSetup {
  double sampleRate = 44100.0;
  int fileChannels = 2;
  int sidechainChannels = 0;
  TimeContext time;
  const TransportRecord* transport = nullptr;
};

class RenderChain {
 public:
  // Loads and prepares the effects of options.chain in order. Throws
  // ToolError for what the plug-ins refuse, AutomationError for automation
  // they cannot take, UsageError for a text no value shows.
  RenderChain(const RenderOptions& options, const ChainSetup& setup);
  ~RenderChain() { release(); }
  RenderChain(const RenderChain&) = delete;
  RenderChain& operator=(const RenderChain&) = delete;

  // The first effect's first instance: the one the summary and the editor
  // picture are of.
  EffectInstance& first() { return *stages.front().instances.front(); }
  // The arrays a block of the file and of the side-chain file are read into.
  ChannelBuffers& fileBlock() { return stages.front().router->fileBlock(); }
  ChannelBuffers& sidechainBlock() { return stages.front().router->sidechainBlock(); }
  // The output file's channels of the last block.
  const float* const* outputChannels() const { return stages.back().router->outputChannels(); }
  int outputChannelCount() const { return stages.back().plan.outputChannels; }

  void startProcessing();
  void stopProcessing();
  void deactivate();
  // The block of frames at `blockStart` through every effect, with the
  // block's MIDI (every effect gets it) and the transport at each part.
  void process(int64_t blockStart, int frames, std::span<const TimedMidiEvent> midi,
               HostTransport& transport);
  // Unloads the effects. Each instance diverts standard output while it
  // lives and gives back what it found, so they go newest first.
  void release();

 private:
  struct Stage {
    ChannelPlan plan;
    std::vector<std::unique_ptr<EffectInstance>> instances;
    std::unique_ptr<ChannelRouter> router;
    std::optional<AutomationSchedule> automation;
  };
  // A change of one effect of the chain.
  struct StageChange {
    std::size_t stage;
    ParameterChange change;
  };
  void loadStage(const RenderOptions& options, std::size_t index, const ChainSetup& setup, int fileChannels);
  void processPart(int64_t blockStart, int64_t at, int frames, std::span<const TimedMidiEvent> midi);
  bool takesOffsets(std::size_t stage) const;

  std::vector<Stage> stages;
  std::vector<StageChange> changes;
  std::vector<ParameterChange> stageChanges;
};
