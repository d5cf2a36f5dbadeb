#include "tools/render_command.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "tools/audio_file_reader.h"
#include "tools/audio_file_writer.h"
#include "tools/demo_loop.h"
#include "tools/effect_loader.h"
#include "tools/effect_setup.h"
#include "tools/host_transport.h"
#include "tools/midi_schedule.h"
#include "tools/offscreen_editor.h"
#include "tools/pending_output.h"
#include "tools/progress_meter.h"
#include "tools/tool_error.h"
#include "tools/vst_host/channel_buffers.h"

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

// The effect must take two inputs and two outputs and process replacing.
void requireStereo(const EffectInstance& plugin) {
  if (plugin.inputCount() != 2 || plugin.outputCount() != 2) {
    throw ToolError(plugin.path() + " is not a stereo effect: it has " +
                    std::to_string(plugin.inputCount()) + " inputs and " +
                    std::to_string(plugin.outputCount()) + " outputs, and drovanelle needs 2 and 2");
  }
  const std::string problem = plugin.processingProblem();
  if (!problem.empty()) throw ToolError(problem);
}

// The effect loaded, checked and prepared as a render at this rate uses it.
std::unique_ptr<EffectInstance> preparedEffect(const RenderOptions& options, double sampleRate,
                                               const VstTimeInfo* time) {
  HostSetup setup;
  setup.sampleRate = sampleRate;
  setup.blockSize = options.blockSize;
  setup.hostTime = options.hostTime;
  std::unique_ptr<EffectInstance> plugin = loadEffect(options.effect.pluginPath, setup, options.effect.uri);
  plugin->setTransport(options.hostTime ? time : nullptr);
  requireStereo(*plugin);
  prepareEffect(*plugin, options.effect, sampleRate, options.blockSize);
  return plugin;
}

}  // namespace

void checkRenderSettings(const RenderOptions& options, double sampleRate) {
  preparedEffect(options, sampleRate, nullptr)->deactivate();
}

void runRender(const RenderOptions& options, RenderObserver* observer) {
  // Everything that can be wrong with the files is found before the plug-in
  // runs, and everything the plug-in can reject before the render starts.
  refuseClobbering(options);
  const std::unique_ptr<AudioSource> source = openSource(options);
  const double sampleRate = source->sampleRate();
  std::vector<TimedMidiEvent> midiEvents;
  if (options.midiPath) midiEvents = readMidiFile(*options.midiPath, sampleRate);
  const OutputFormat format =
      chooseOutputFormat(options.outputPath, options.format, source->naturalFormat());

  HostTransport transport(sampleRate, options.transport);
  const std::unique_ptr<EffectInstance> plugin =
      preparedEffect(options, sampleRate, &transport.timeInfo());

  std::optional<PendingOutput> picture;
  std::unique_ptr<OffscreenEditor> editor;
  if (options.editorPngPath) {
    picture.emplace(*options.editorPngPath);
    editor = plugin->openOffscreenEditor(sampleRate);
    // Asking once before rendering spares a long render that could not end
    // in a picture; the real one is taken at the end.
    editor->writeSnapshot(picture->temporaryPath());
  }
  PendingOutput audio(options.outputPath);
  AudioFileWriter writer(audio.takeDescriptor(), options.outputPath, format, sampleRate);

  const int64_t tailFrames = std::llround(options.tailSeconds * sampleRate);
  ProgressMeter progress(source->expectedFrames() + tailFrames, sampleRate, !options.quiet);
  if (observer != nullptr) observer->renderStarted(source->expectedFrames() + tailFrames, sampleRate);
  MidiSchedule midi(std::move(midiEvents));
  ChannelBuffers input(2, options.blockSize);
  ChannelBuffers output(2, options.blockSize);

  plugin->startProcessing();
  int64_t done = 0;
  int64_t tailLeft = tailFrames;
  bool inputEnded = false;
  const int64_t blockSize = options.blockSize;
  for (;;) {
    int64_t frames = inputEnded ? 0 : source->read(input.channel(0), input.channel(1), blockSize);
    if (frames < blockSize) {
      inputEnded = true;
      input.silence(static_cast<int>(frames));
      const int64_t silence = std::min(blockSize - frames, tailLeft);
      tailLeft -= silence;
      frames += silence;
    }
    if (frames == 0) break;
    transport.moveTo(done);
    const auto blockFrames = static_cast<int>(frames);
    plugin->sendMidi(midi.eventsForBlock(done, blockFrames), done);
    plugin->process(input.pointers(), output.pointers(), blockFrames);
    writer.write(output.channel(0), output.channel(1), frames);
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
  plugin->stopProcessing();
  plugin->deactivate();

  writer.finish();
  audio.commit();
  if (picture) picture->commit();
  progress.finish(done);
}
