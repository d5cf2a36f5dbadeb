#include "tools/render_command.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "tools/audio_file_reader.h"
#include "tools/audio_file_writer.h"
#include "tools/demo_loop.h"
#include "tools/effect_setup.h"
#include "tools/host_transport.h"
#include "tools/midi_schedule.h"
#include "tools/offscreen_editor.h"
#include "tools/pending_output.h"
#include "tools/plugin_instance.h"
#include "tools/progress_meter.h"
#include "tools/tool_error.h"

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

struct StereoBlock {
  explicit StereoBlock(int frames)
      : left(static_cast<std::size_t>(frames)), right(static_cast<std::size_t>(frames)) {}
  float* channels[2] = {nullptr, nullptr};
  std::vector<float> left;
  std::vector<float> right;

  float** pointers() {
    channels[0] = left.data();
    channels[1] = right.data();
    return channels;
  }
};

}  // namespace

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

  HostState host;
  host.sampleRate = sampleRate;
  host.blockSize = options.blockSize;
  host.answerTime = options.hostTime;
  HostTransport transport(sampleRate, options.transport);
  host.time = transport.timeInfo();

  PluginInstance plugin(options.effect.pluginPath, host);
  plugin.requireStereoReplacing();
  prepareEffect(plugin, options.effect, sampleRate, options.blockSize);

  std::optional<PendingOutput> picture;
  std::optional<OffscreenEditor> editor;
  if (options.editorPngPath) {
    picture.emplace(*options.editorPngPath);
    editor.emplace(plugin, sampleRate);
    // Asking once before rendering spares a long render that could not end
    // in a picture; the real one is taken at the end.
    editor->writeSnapshot(picture->temporaryPath());
  }
  PendingOutput audio(options.outputPath);
  AudioFileWriter writer(audio.takeDescriptor(), options.outputPath, format, sampleRate);

  const int64_t tailFrames = std::llround(options.tailSeconds * sampleRate);
  ProgressMeter progress(source->expectedFrames() + tailFrames, sampleRate, !options.quiet);
  if (observer != nullptr) observer->renderStarted(source->expectedFrames() + tailFrames, sampleRate);
  MidiSchedule midi(midiEvents);
  StereoBlock input(options.blockSize);
  StereoBlock output(options.blockSize);
  AEffect& effect = plugin.effect();

  plugin.dispatch(effStartProcess);
  int64_t done = 0;
  int64_t tailLeft = tailFrames;
  bool inputEnded = false;
  const int64_t blockSize = options.blockSize;
  for (;;) {
    int64_t frames = inputEnded ? 0 : source->read(input.left.data(), input.right.data(), blockSize);
    if (frames < blockSize) {
      inputEnded = true;
      std::fill(input.left.begin() + frames, input.left.end(), 0.0f);
      std::fill(input.right.begin() + frames, input.right.end(), 0.0f);
      const int64_t silence = std::min(blockSize - frames, tailLeft);
      tailLeft -= silence;
      frames += silence;
    }
    if (frames == 0) break;
    transport.moveTo(done);
    host.time = transport.timeInfo();
    const auto blockFrames = static_cast<VstInt32>(frames);
    if (VstEvents* events = midi.eventsForBlock(done, blockFrames)) {
      plugin.dispatch(effProcessEvents, 0, 0, events);
    }
    effect.processReplacing(&effect, input.pointers(), output.pointers(), blockFrames);
    writer.write(output.left.data(), output.right.data(), frames);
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
  plugin.dispatch(effStopProcess);
  plugin.dispatch(effMainsChanged, 0, 0);

  writer.finish();
  audio.commit();
  if (picture) picture->commit();
  progress.finish(done);
}
