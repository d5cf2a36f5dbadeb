#include "tools/render_command.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "automation/automation_schedule.h"
#include "cli/text_match.h"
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
#include "tools/silent_source.h"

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
  for (const ChainEffect& effect : options.chain) {
    if (effect.settings.presetPath) inputs.push_back({*effect.settings.presetPath, "the preset file"});
  }
  if (options.channels.sidechainPath) inputs.push_back({*options.channels.sidechainPath, "the side-chain file"});
  for (const ChainEffect& effect : options.chain) inputs.push_back({effect.settings.pluginPath, "the plug-in"});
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

// What the automation of an effect asks of it: parameters by name or index,
// values by the texts it shows.
ParameterLookup lookupIn(const EffectInstance& plugin, ParameterTexts& texts) {
  ParameterLookup lookup;
  lookup.index = [&plugin](const std::string& name, std::vector<std::string>& known) -> std::optional<int32_t> {
    if (const std::optional<int> index = parameterIndex(plugin, name)) return *index;
    for (int i = 0; i < plugin.parameterCount(); ++i) known.push_back(trimBlanks(plugin.parameterName(i)));
    return std::nullopt;
  };
  lookup.valueOfText = [&texts](int32_t index, const std::string& text, std::vector<std::string>& accepted) {
    return texts.valueOf(index, text, accepted);
  };
  return lookup;
}

// One effect of the chain: the instances its channel plan asks for, each
// prepared with the same settings, the router that carries a block through
// them, and the changes its automation sends.
struct RenderStage {
  ChannelPlan plan;
  std::vector<std::unique_ptr<EffectInstance>> instances;
  std::unique_ptr<ChannelRouter> router;
  std::optional<AutomationSchedule> automation;
};

// The stages of the chain in order. Each instance diverts standard output
// while it lives and gives back what it found, so they must go in the
// reverse order of their loading.
struct RenderChain {
  RenderChain() = default;
  RenderChain(RenderChain&&) = default;
  ~RenderChain() { release(); }
  void release() {
    while (!stages.empty()) {
      while (!stages.back().instances.empty()) stages.back().instances.pop_back();
      stages.pop_back();
    }
  }
  EffectInstance& first() { return *stages.front().instances.front(); }
  RenderStage& last() { return stages.back(); }

  std::vector<RenderStage> stages;
};

// What a chain is made for: the file's channels (none for an instrument's
// render), the rate, and the render's length for the automation's times.
struct ChainSetup {
  double sampleRate = 44100.0;
  int fileChannels = 2;
  int sidechainChannels = 0;
  TimeContext time;
  const TransportRecord* transport = nullptr;
};

RenderChain loadRenderChain(const RenderOptions& options, const ChainSetup& chainSetup) {
  HostSetup setup;
  setup.sampleRate = chainSetup.sampleRate;
  setup.blockSize = options.blockSize;
  setup.hostTime = options.hostTime;
  RenderChain chain;
  int channels = chainSetup.fileChannels;
  for (std::size_t k = 0; k < options.chain.size(); ++k) {
    const ChainEffect& effect = options.chain[k];
    const std::string& path = effect.settings.pluginPath;
    const bool lastStage = k + 1 == options.chain.size();
    const bool allOutputs = lastStage && options.channels.allOutputs;
    RenderStage& stage = chain.stages.emplace_back();
    stage.instances.push_back(loadEffect(path, setup, effect.settings.uri));
    const EffectInstance& first = *stage.instances.front();
    const std::string problem = first.processingProblem();
    if (!problem.empty()) throw ToolError(problem);
    stage.plan = channels == 0 ? planInstrument(path, first.outputCount(), allOutputs)
                               : planChannels(path, first.inputCount(), first.outputCount(), channels, allOutputs);
    if (k == 0 && options.channels.sidechainPath && stage.plan.sidechainInputs == 0) {
      throw ToolError(path + " has no side-chain inputs (" + std::to_string(first.inputCount()) +
                      " inputs, " + std::to_string(first.outputCount()) +
                      " outputs), so --sidechain cannot be used");
    }
    while (static_cast<int>(stage.instances.size()) < stage.plan.instances) {
      stage.instances.push_back(loadEffect(path, setup, effect.settings.uri));
    }
    ParameterTexts texts = textsOfPlugin(effect.settings, chainSetup.sampleRate, options.blockSize);
    for (const auto& instance : stage.instances) {
      instance->setTransport(options.hostTime ? chainSetup.transport : nullptr);
      prepareEffect(*instance, effect.settings, chainSetup.sampleRate, options.blockSize, texts);
    }
    if (!effect.automation.empty()) {
      stage.automation.emplace(effect.automation, chainSetup.time, lookupIn(first, texts),
                               options.automationStep);
    }
    // Before the next effect loads: the probing instance is the newest.
    texts.release();
    stage.router = std::make_unique<ChannelRouter>(stage.plan, k == 0 ? chainSetup.sidechainChannels : 0,
                                                   options.blockSize);
    channels = stage.plan.outputChannels;
  }
  return chain;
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

// A change of one effect of the chain.
struct StageChange {
  std::size_t stage;
  ParameterChange change;
};

TimeContext timeContextOf(const RenderOptions& options, double sampleRate, int64_t renderFrames) {
  TimeContext context;
  context.sampleRate = sampleRate;
  context.renderFrames = renderFrames;
  context.quarterNotesPerMinute = options.transport.tempo;
  context.beatUnit = options.transport.denominator;
  context.beatsPerBar = options.transport.numerator;
  return context;
}

// An effect without audio input renders from the MIDI file alone, when no
// input file is given (the channel plan refuses an instrument an input, and
// the demo, naming the instrument).
bool instrumentRender(const RenderOptions& options, double sampleRate) {
  if (options.inputPath || !options.midiPath) return false;
  const EffectSettings& first = options.chain.front().settings;
  HostSetup setup;
  setup.sampleRate = sampleRate;
  setup.blockSize = options.blockSize;
  return loadEffect(first.pluginPath, setup, first.uri)->inputCount() == 0;
}

}  // namespace

void checkRenderSettings(const RenderOptions& options, double sampleRate) {
  // A stereo file of an hour: the refusals do not depend on the file's
  // channels, and no two times of a lane fall on one frame that would not
  // in a real render.
  ChainSetup setup;
  setup.sampleRate = sampleRate;
  setup.time = timeContextOf(options, sampleRate, std::llround(3600.0 * sampleRate));
  RenderChain chain = loadRenderChain(options, setup);
  for (RenderStage& stage : chain.stages) {
    for (const auto& instance : stage.instances) instance->deactivate();
  }
}

void runRender(const RenderOptions& options, RenderObserver* observer) {
  // Everything that can be wrong with the files is found before the plug-in
  // runs, and everything the plug-in can reject before the render starts.
  refuseClobbering(options);
  std::unique_ptr<AudioSource> source = openSource(options);
  const double sampleRate = source->sampleRate();
  const std::unique_ptr<AudioFileReader> sidechain = openSidechain(options, sampleRate);
  std::vector<TimedMidiEvent> midiEvents;
  if (options.midiPath) midiEvents = readMidiFile(*options.midiPath, sampleRate);
  int64_t tailFrames = std::llround(options.tailSeconds * sampleRate);
  const bool instrument = instrumentRender(options, sampleRate);
  if (instrument) {
    // The instrument plays over silence as long as asked, or as long as the
    // MIDI file and the tail.
    const double seconds = options.seconds.value_or(midiFileSeconds(*options.midiPath) + options.tailSeconds);
    source = std::make_unique<SilentSource>(sampleRate, std::llround(seconds * sampleRate));
    tailFrames = 0;
  }
  const OutputFormat format =
      chooseOutputFormat(options.outputPath, options.format, source->naturalFormat());
  const int64_t renderFrames = source->expectedFrames() + tailFrames;

  HostTransport transport(sampleRate, options.transport);
  ChainSetup setup;
  setup.sampleRate = sampleRate;
  setup.fileChannels = source->channels();
  setup.sidechainChannels = sidechain ? sidechain->channels() : 0;
  setup.time = timeContextOf(options, sampleRate, renderFrames);
  setup.transport = &transport.record();
  RenderChain chain = loadRenderChain(options, setup);
  if (options.seconds && !instrument) {
    throw UsageError("--seconds sets the length of an instrument's render; an effect's follows its input and --tail");
  }
  EffectInstance& plugin = chain.first();
  const int outputChannels = chain.last().plan.outputChannels;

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
  AudioFileWriter writer(audio.takeDescriptor(), options.outputPath, format, sampleRate, outputChannels);

  ProgressMeter progress(renderFrames, sampleRate, !options.quiet);
  if (observer != nullptr) observer->renderStarted(renderFrames, sampleRate);
  MidiSchedule midi(std::move(midiEvents));
  RenderFacts facts;
  facts.hasInput = setup.fileChannels > 0;

  for (RenderStage& stage : chain.stages) {
    for (const auto& instance : stage.instances) instance->startProcessing();
  }
  int64_t done = 0;
  int64_t tailLeft = tailFrames;
  bool inputEnded = false;
  bool sidechainEnded = false;
  const int64_t blockSize = options.blockSize;
  ChannelRouter& firstRouter = *chain.stages.front().router;
  ChannelBuffers& input = firstRouter.fileBlock();
  std::vector<StageChange> changes;
  std::vector<ParameterChange> stageChanges;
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
    readSidechainBlock(sidechain.get(), firstRouter.sidechainBlock(), blockSize, sidechainEnded);
    // The block runs in parts, each from one change of a parameter to the
    // next, so that every change reaches its effect at its frame: before a
    // VST 2.4 block, between LV2 runs.
    changes.clear();
    for (std::size_t k = 0; k < chain.stages.size(); ++k) {
      if (!chain.stages[k].automation) continue;
      chain.stages[k].automation->changesIn(done, done + frames, stageChanges);
      for (const ParameterChange& change : stageChanges) changes.push_back({k, change});
    }
    std::stable_sort(changes.begin(), changes.end(), [](const StageChange& a, const StageChange& b) {
      return a.change.frame < b.change.frame;
    });
    std::size_t nextChange = 0;
    for (int64_t at = done; at < done + frames;) {
      for (; nextChange < changes.size() && changes[nextChange].change.frame == at; ++nextChange) {
        const StageChange& change = changes[nextChange];
        for (const auto& instance : chain.stages[change.stage].instances) {
          instance->setParameterValue(change.change.parameter, change.change.value);
        }
      }
      const int64_t end = nextChange < changes.size() ? changes[nextChange].change.frame : done + frames;
      const auto offset = static_cast<int>(at - done);
      const auto partFrames = static_cast<int>(end - at);
      transport.moveTo(at);
      const std::span<const TimedMidiEvent> partMidi = midi.eventsForBlock(at, partFrames);
      facts.midiNoteOns += noteOnsIn(partMidi);
      for (std::size_t k = 0; k < chain.stages.size(); ++k) {
        RenderStage& stage = chain.stages[k];
        if (k > 0) {
          const RenderStage& before = chain.stages[k - 1];
          ChannelBuffers& into = stage.router->fileBlock();
          for (int c = 0; c < into.channels(); ++c) {
            std::copy_n(before.router->outputChannels()[c] + offset, partFrames, into.channel(c) + offset);
          }
        }
        for (const auto& instance : stage.instances) instance->sendMidi(partMidi, at);
        stage.router->process(stage.instances, offset, partFrames);
      }
      at = end;
    }
    const float* const* written = chain.last().router->outputChannels();
    const auto blockFrames = static_cast<int>(frames);
    writer.write(written, frames);
    facts.levels.measureInput(input.pointers(), input.channels(), blockFrames);
    facts.levels.measureOutput(written, outputChannels, blockFrames);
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
  for (RenderStage& stage : chain.stages) {
    for (const auto& instance : stage.instances) {
      instance->stopProcessing();
      instance->deactivate();
    }
  }
  facts.tally = plugin.sweepTally();
  facts.triggers = readTriggerSettings(plugin);
  // The plug-ins go first: while they are loaded, standard output is theirs.
  chain.release();

  writer.finish();
  audio.commit();
  if (picture) picture->commit();
  progress.finish(done);
  if (!options.quiet) printSummary(facts);
}
