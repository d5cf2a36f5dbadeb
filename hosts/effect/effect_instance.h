// One instance of an effect as the commands use it, whatever the plug-in
// format that hosts it: its audio ports, parameters and programs, the set-up
// and processing calls, MIDI and the transport per block, what `info`
// reports, and the offscreen editor where the format has one. Each format's
// loader (hosts/vst2, hosts/lv2) implements it; hosts/loader creates
// instances by the plug-in's path.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "hosts/effect/offscreen_editor.h"
#include "hosts/effect/plugin_report.h"
#include "hosts/effect/timed_midi_event.h"
#include "hosts/effect/transport_record.h"

// What an effect that sweeps tells of its display messages so far.
struct SweepTally {
  long sweepStarts = 0;
  long tracePoints = 0;
  long silenceNotices = 0;
  long clipLamps = 0;
};

class EffectInstance {
 public:
  virtual ~EffectInstance() = default;

  virtual const std::string& path() const = 0;
  virtual int inputCount() const = 0;
  virtual int outputCount() const = 0;

  virtual int parameterCount() const = 0;
  virtual std::string parameterName(int index) const = 0;
  virtual std::string parameterDisplay(int index) const = 0;
  virtual float parameterValue(int index) const = 0;
  virtual void setParameterValue(int index, float value) = 0;
  // Whether the format carries parameter changes at sample offsets within a
  // block (CLAP, VST 3); a host splits the block at a change for the others.
  virtual bool takesChangesAtOffsets() const { return false; }
  // A change `offset` frames into the next process call, for a format that
  // takes changes at offsets; the others take it at once.
  virtual void setParameterValueAt(int index, float value, int offset) {
    (void)offset;
    setParameterValue(index, value);
  }
  // The value the plug-in's own conversion gives a text it shows for the
  // parameter, where the format has such a conversion and the plug-in
  // answers it; nullopt otherwise. The conversion may leave the parameter at
  // that value, so callers ask an instance they do not render with.
  virtual std::optional<float> parameterValueOfText(int index, const std::string& text) = 0;
  // The values the format's description names (LV2's scale points), with
  // their labels; empty where it names none.
  virtual std::vector<std::pair<float, std::string>> namedValues(int index) const = 0;
  virtual int programCount() const = 0;
  virtual std::string programName(int index) const = 0;
  virtual int currentProgram() const = 0;
  virtual void selectProgram(int index) = 0;

  // Sample rate and block size, then the effect becomes active.
  virtual void activate(double sampleRate, int blockSize) = 0;
  virtual void deactivate() = 0;
  // Around the blocks of one render.
  virtual void startProcessing() = 0;
  virtual void stopProcessing() = 0;
  // The host's transport for the next blocks, which the format's own time
  // record is made from; null: the host gives none. The record must stay
  // valid while blocks are processed; the host moves it between blocks.
  virtual void setTransport(const TransportRecord* transport) = 0;
  // The events of the next block, each at frame - blockStart in it.
  virtual void sendMidi(std::span<const TimedMidiEvent> events, int64_t blockStart) = 0;
  // inputCount() input and outputCount() output channels of frames samples.
  virtual void process(float** inputs, float** outputs, int frames) = 0;
  // Why the effect cannot process audio at all; empty when it can.
  virtual std::string processingProblem() const = 0;

  virtual PluginReport report() const = 0;
  // For effects that count the sweeps they trigger (Drovanelle, through our
  // vendor-specific request): the counts so far; none for other effects.
  virtual std::optional<SweepTally> sweepTally() const = 0;
  // Throws EffectHostError when the effect has no editor that opens without
  // a window, or cannot draw it at the scale asked for.
  virtual std::unique_ptr<OffscreenEditor> openOffscreenEditor(double sampleRate,
                                                               double scale) = 0;
};
