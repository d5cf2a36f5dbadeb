#include "tools/render_command.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "automation/automation_error.h"
#include "cli/tool_error.h"
#include "hosts/effect/offscreen_editor.h"
#include "hosts/loader/effect_loader.h"
#include "tools/audio_file_reader.h"
#include "tools/audio_file_writer.h"
#include "tools/demo_loop.h"
#include "tools/host_transport.h"
#include "tools/midi_schedule.h"
#include "tools/pending_output.h"
#include "tools/progress_meter.h"
#include "tools/render_chain.h"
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
  try {
    RenderChain chain(options, setup);
    chain.deactivate();
  } catch (const AutomationError& error) {
    // A mistake in the command line, as the render would report it.
    throw UsageError(error.what());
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
  RenderChain chain(options, setup);
  if (options.seconds && !instrument) {
    throw UsageError("--seconds sets the length of an instrument's render; an effect's follows its input and --tail");
  }
  EffectInstance& plugin = chain.first();
  const int outputChannels = chain.outputChannelCount();

  std::optional<PendingOutput> picture;
  std::unique_ptr<OffscreenEditor> editor;
  if (options.editorPngPath) {
    picture.emplace(*options.editorPngPath);
    editor = plugin.openOffscreenEditor(sampleRate, options.editorScale);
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

  chain.startProcessing();
  int64_t done = 0;
  int64_t tailLeft = tailFrames;
  bool inputEnded = false;
  bool sidechainEnded = false;
  const int64_t blockSize = options.blockSize;
  ChannelBuffers& input = chain.fileBlock();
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
    readSidechainBlock(sidechain.get(), chain.sidechainBlock(), blockSize, sidechainEnded);
    const auto blockFrames = static_cast<int>(frames);
    const std::span<const TimedMidiEvent> blockMidi = midi.eventsForBlock(done, blockFrames);
    facts.midiNoteOns += noteOnsIn(blockMidi);
    chain.process(done, blockFrames, blockMidi, transport);
    const float* const* written = chain.outputChannels();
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
  chain.stopProcessing();
  chain.deactivate();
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
