#include "tools/render_command.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "cli/tool_error.h"
#include "hosts/effect/offscreen_editor.h"
#include "hosts/loader/effect_loader.h"
#include "tools/audio_file_reader.h"
#include "tools/audio_file_writer.h"
#include "tools/channel_plan.h"
#include "tools/channel_router.h"
#include "tools/demo_loop.h"
#include "tools/effect_setup.h"
#include "tools/host_transport.h"
#include "tools/midi_schedule.h"
#include "tools/pending_output.h"
#include "tools/progress_meter.h"
#include "tools/render_summary.h"

namespace {

std::unique_ptr<AudioSource> openSource(const RenderOptions& options) {
  if (options.inputPath) return std::make_unique<AudioFileReader>(*options.inputPath);
  return std::make_unique<DemoLoop>();
}

// An output must never replace a file the render reads, nor the other output.
void refuseClobbering(const RenderOptions& options) {
  struct NamedFile {
    std::string path;
    std::string role;
  };
  std::vector<NamedFile> inputs;
  if (options.inputPath) inputs.push_back({*options.inputPath, "the input"});
  if (options.midiPath) inputs.push_back({*options.midiPath, "the MIDI file"});
  if (options.effect.presetPath) inputs.push_back({*options.effect.presetPath, "the preset file"});
  if (options.channels.sidechainPath) inputs.push_back({*options.channels.sidechainPath, "the side-chain file"});
  inputs.push_back({options.effect.pluginPath, "the plug-in"});
  std::vector<NamedFile> outputs{{options.outputPath, "the output"}};
  if (options.editorPngPath) outputs.push_back({*options.editorPngPath, "the editor picture"});
  for (const NamedFile& output : outputs) {
    for (const NamedFile& input : inputs) {
      if (namesSameFile(output.path, input.path)) {
        throw ToolError("refusing to overwrite " + input.role + " " + input.path + " with " +
                        output.role);
      }
    }
  }
  if (outputs.size() == 2 && namesSameFile(outputs[0].path, outputs[1].path)) {
    throw ToolError("-o and --editor-png name the same file " + options.outputPath);
  }
}

// The side-chain file, read alongside the input at the same sample rate.
std::unique_ptr<AudioFileReader> openSidechain(const RenderOptions& options, double sampleRate) {
  if (!options.channels.sidechainPath) return nullptr;
  auto sidechain = std::make_unique<AudioFileReader>(*options.channels.sidechainPath, "side-chain file");
  if (sidechain->sampleRate() != sampleRate) {
    throw ToolError("the side-chain file " + *options.channels.sidechainPath + " runs at " +
                    std::to_string(static_cast<long>(sidechain->sampleRate())) + " Hz and the input at " +
                    std::to_string(static_cast<long>(sampleRate)) + " Hz; they must match");
  }
  return sidechain;
}

// The instances the channel plan asks for, each prepared with the same settings.
struct RenderEffects {
  RenderEffects() = default;
  RenderEffects(RenderEffects&&) = default;
  ~RenderEffects() { release(); }
  // Newest first: each instance diverts standard output while it lives and
  // gives back what it found, so they must go in the reverse order.
  void release() {
    while (!instances.empty()) instances.pop_back();
  }

  ChannelPlan plan;
  std::vector<std::unique_ptr<EffectInstance>> instances;
};

RenderEffects loadRenderEffects(const RenderOptions& options, double sampleRate, int fileChannels,
                                const TransportRecord* time) {
  HostSetup setup;
  setup.sampleRate = sampleRate;
  setup.blockSize = options.blockSize;
  setup.hostTime = options.hostTime;
  const std::string& path = options.effect.pluginPath;
  RenderEffects effects;
  effects.instances.push_back(loadEffect(path, setup, options.effect.uri));
  const EffectInstance& first = *effects.instances.front();
  const std::string problem = first.processingProblem();
  if (!problem.empty()) throw ToolError(problem);
  effects.plan = planChannels(path, first.inputCount(), first.outputCount(), fileChannels,
                              options.channels.allOutputs);
  if (options.channels.sidechainPath && effects.plan.sidechainInputs == 0) {
    throw ToolError(path + " has no side-chain inputs (" + std::to_string(first.inputCount()) +
                    " inputs, " + std::to_string(first.outputCount()) + " outputs), so --sidechain cannot be used");
  }
  while (static_cast<int>(effects.instances.size()) < effects.plan.instances) {
    effects.instances.push_back(loadEffect(path, setup, options.effect.uri));
  }
  for (const auto& instance : effects.instances) {
    instance->setTransport(options.hostTime ? time : nullptr);
    prepareEffect(*instance, options.effect, sampleRate, options.blockSize);
  }
  return effects;
}

long noteOnsIn(std::span<const TimedMidiEvent> events) {
  long count = 0;
  for (const TimedMidiEvent& event : events) {
    if (event.size == 3 && (event.bytes[0] & 0xF0) == 0x90 && event.bytes[2] > 0) ++count;
  }
  return count;
}

// Reads the next block of the side-chain file; silence after its end.
void readSidechainBlock(AudioFileReader* sidechain, ChannelBuffers& block, int64_t frames, bool& ended) {
  if (block.channels() == 0) return;
  int64_t got = 0;
  if (sidechain != nullptr && !ended) {
    got = sidechain->read(block.pointers(), frames);
    ended = got < frames;
  }
  block.silence(static_cast<int>(got));
}

void printSummary(const RenderFacts& facts) {
  std::printf("%s\n", summaryLine(facts).c_str());
  if (const std::optional<std::string> hint = noSweepHint(facts)) std::printf("%s\n", hint->c_str());
  std::fflush(stdout);
}

}  // namespace

void checkRenderSettings(const RenderOptions& options, double sampleRate) {
  // A stereo file: the refusals do not depend on the file's channels.
  RenderEffects effects = loadRenderEffects(options, sampleRate, 2, nullptr);
  for (const auto& instance : effects.instances) instance->deactivate();
}

void runRender(const RenderOptions& options, RenderObserver* observer) {
  // Everything that can be wrong with the files is found before the plug-in
  // runs, and everything the plug-in can reject before the render starts.
  refuseClobbering(options);
  const std::unique_ptr<AudioSource> source = openSource(options);
  const double sampleRate = source->sampleRate();
  const std::unique_ptr<AudioFileReader> sidechain = openSidechain(options, sampleRate);
  std::vector<TimedMidiEvent> midiEvents;
  if (options.midiPath) midiEvents = readMidiFile(*options.midiPath, sampleRate);
  const OutputFormat format =
      chooseOutputFormat(options.outputPath, options.format, source->naturalFormat());

  HostTransport transport(sampleRate, options.transport);
  RenderEffects effects = loadRenderEffects(options, sampleRate, source->channels(), &transport.record());
  EffectInstance& plugin = *effects.instances.front();

  std::optional<PendingOutput> picture;
  std::unique_ptr<OffscreenEditor> editor;
  if (options.editorPngPath) {
    picture.emplace(*options.editorPngPath);
    editor = plugin.openOffscreenEditor(sampleRate);
    // Asking once before rendering spares a long render that could not end
    // in a picture; the real one is taken at the end.
    editor->writeSnapshot(picture->temporaryPath());
  }
  PendingOutput audio(options.outputPath);
  AudioFileWriter writer(audio.takeDescriptor(), options.outputPath, format, sampleRate,
                         effects.plan.outputChannels);

  const int64_t tailFrames = std::llround(options.tailSeconds * sampleRate);
  ProgressMeter progress(source->expectedFrames() + tailFrames, sampleRate, !options.quiet);
  if (observer != nullptr) observer->renderStarted(source->expectedFrames() + tailFrames, sampleRate);
  MidiSchedule midi(std::move(midiEvents));
  ChannelRouter router(effects.plan, sidechain ? sidechain->channels() : 0, options.blockSize);
  RenderFacts facts;

  for (const auto& instance : effects.instances) instance->startProcessing();
  int64_t done = 0;
  int64_t tailLeft = tailFrames;
  bool inputEnded = false;
  bool sidechainEnded = false;
  const int64_t blockSize = options.blockSize;
  ChannelBuffers& input = router.fileBlock();
  for (;;) {
    int64_t frames = inputEnded ? 0 : source->read(input.pointers(), blockSize);
    if (frames < blockSize) {
      inputEnded = true;
      input.silence(static_cast<int>(frames));
      const int64_t silence = std::min(blockSize - frames, tailLeft);
      tailLeft -= silence;
      frames += silence;
    }
    if (frames == 0) break;
    readSidechainBlock(sidechain.get(), router.sidechainBlock(), blockSize, sidechainEnded);
    transport.moveTo(done);
    const auto blockFrames = static_cast<int>(frames);
    const std::span<const TimedMidiEvent> blockMidi = midi.eventsForBlock(done, blockFrames);
    facts.midiNoteOns += noteOnsIn(blockMidi);
    for (const auto& instance : effects.instances) instance->sendMidi(blockMidi, done);
    router.process(effects.instances, blockFrames);
    writer.write(router.outputChannels(), frames);
    facts.levels.measureInput(input.pointers(), input.channels(), blockFrames);
    facts.levels.measureOutput(router.outputChannels(), effects.plan.outputChannels, blockFrames);
    done += frames;
    if (editor) editor->advance(frames);
    progress.update(done);
    if (observer != nullptr) observer->renderAdvanced(done);
  }
  if (editor) {
    editor->idle();
    editor->writeSnapshot(picture->temporaryPath());
    editor.reset();
  }
  for (const auto& instance : effects.instances) {
    instance->stopProcessing();
    instance->deactivate();
  }
  facts.tally = plugin.sweepTally();
  facts.triggers = readTriggerSettings(plugin);
  // The plug-ins go first: while they are loaded, standard output is theirs.
  effects.release();

  writer.finish();
  audio.commit();
  if (picture) picture->commit();
  progress.finish(done);
  if (!options.quiet) printSummary(facts);
}
