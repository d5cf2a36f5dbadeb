/*
 * Turns audio, MIDI and text into files for the tool to read, and reads files back for comparison.
 * Audio is held as one float vector per channel but passes through libsndfile as interleaved
 * frames, so the writer and the reader each convert between the two layouts. The generated signals
 * depend on their arguments alone, which lets a test make the same input again. Audio that cannot
 * be opened or MIDI that cannot be saved ends in std::runtime_error, while the text helpers report
 * nothing.
 */
#include "tests/tool/audio_fixtures.h"

#include <sndfile.h>
#include <smf.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <stdexcept>

// The frame count comes from the first channel, so the others must be at least as long. Sample c
// of frame i goes to slot i * channels + c: in stereo, frame 3 fills slots 6 and 7.
void writeAudio(const std::string& path, const AudioData& audio, int format) {
  SF_INFO info{};
  info.samplerate = audio.sampleRate;
  info.channels = static_cast<int>(audio.channels.size());
  info.format = format;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  if (file == nullptr) throw std::runtime_error("cannot write " + path + ": " + sf_strerror(nullptr));
  std::vector<float> interleaved(audio.frames() * audio.channels.size());
  for (std::size_t i = 0; i < audio.frames(); ++i) {
    for (std::size_t c = 0; c < audio.channels.size(); ++c) {
      interleaved[i * audio.channels.size() + c] = audio.channels[c][i];
    }
  }
  sf_writef_float(file, interleaved.data(), static_cast<sf_count_t>(audio.frames()));
  sf_close(file);
}

AudioData readAudio(const std::string& path) {
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (file == nullptr) throw std::runtime_error("cannot read " + path + ": " + sf_strerror(nullptr));
  std::vector<float> interleaved(static_cast<std::size_t>(info.frames * info.channels));
  sf_readf_float(file, interleaved.data(), info.frames);
  sf_close(file);
  AudioData audio;
  audio.sampleRate = info.samplerate;
  audio.format = info.format;
  audio.channels.assign(static_cast<std::size_t>(info.channels),
                        std::vector<float>(static_cast<std::size_t>(info.frames)));
  for (std::size_t i = 0; i < static_cast<std::size_t>(info.frames); ++i) {
    for (std::size_t c = 0; c < audio.channels.size(); ++c) {
      audio.channels[c][i] = interleaved[i * audio.channels.size() + c];
    }
  }
  return audio;
}

AudioData burstAudio(std::size_t frames) {
  AudioData audio;
  audio.channels.assign(2, std::vector<float>(frames));
  uint32_t seed = 11;
  float envelope = 0.0f;
  for (std::size_t i = 0; i < frames; ++i) {
    if (i % 13000 == 0) envelope = 0.8f;
    // The decay comes before the first use, so a burst starts at 0.79952. After 13000 frames it is
    // down to about 0.0003, and the next burst starts from near silence.
    envelope *= 0.9994f;
    seed = seed * 1664525u + 1013904223u;
    // The top 24 bits of the seed fit a float exactly and map to -1 up to just below 1. The first
    // seed, 1032213998, gives 4032085 and a noise value of about -0.519.
    const float noise = static_cast<float>(seed >> 8) / 8388608.0f - 1.0f;
    audio.channels[0][i] = envelope * noise;
    audio.channels[1][i] = -0.7f * envelope * noise;
  }
  return audio;
}

AudioData sineAudio(int channels, std::size_t frames, double frequency, float peak,
                    int sampleRate) {
  AudioData audio;
  audio.sampleRate = sampleRate;
  audio.channels.assign(static_cast<std::size_t>(channels), std::vector<float>(frames));
  for (std::size_t i = 0; i < frames; ++i) {
    const double phase = 6.283185307179586 * frequency * static_cast<double>(i) / sampleRate;
    for (auto& channel : audio.channels) channel[i] = peak * static_cast<float>(std::sin(phase));
  }
  return audio;
}

void writeMidiFile(const std::string& path, int ticksPerQuarter,
                   const std::vector<MidiTempoChange>& tempoMap,
                   const std::vector<MidiMessage>& messages) {
  smf_t* smf = smf_new();
  if (smf_set_ppqn(smf, ticksPerQuarter) != 0) throw std::runtime_error("bad ticks per quarter");
  smf_track_t* tempoTrack = smf_track_new();
  smf_add_track(smf, tempoTrack);
  for (const MidiTempoChange& change : tempoMap) {
    // A set-tempo meta event: three data bytes, highest first. 500000 microseconds (120 BPM)
    // become 07 A1 20; a value above 16777215 would lose its upper bits.
    unsigned char tempo[6] = {0xFF, 0x51, 0x03,
                              static_cast<unsigned char>((change.microsecondsPerQuarter >> 16) & 0xFF),
                              static_cast<unsigned char>((change.microsecondsPerQuarter >> 8) & 0xFF),
                              static_cast<unsigned char>(change.microsecondsPerQuarter & 0xFF)};
    smf_track_add_event_pulses(tempoTrack, smf_event_new_from_pointer(tempo, 6), change.tick);
  }
  smf_track_t* noteTrack = smf_track_new();
  smf_add_track(smf, noteTrack);
  for (const MidiMessage& message : messages) {
    std::vector<unsigned char> bytes = message.bytes;
    smf_track_add_event_pulses(
        noteTrack, smf_event_new_from_pointer(bytes.data(), static_cast<int>(bytes.size())),
        message.tick);
  }
  const int saved = smf_save(smf, path.c_str());
  // Frees the tracks and events along with the song, before the check, so a failed save releases
  // them too.
  smf_delete(smf);
  if (saved != 0) throw std::runtime_error("cannot write " + path);
}

void writeTextFile(const std::string& path, const std::string& text) {
  std::ofstream file(path, std::ios::binary);
  file << text;
}

// A file that cannot be opened reads as an empty string, so callers that compare two files need a
// check on the size as well.
std::string readTextFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// With unequal lengths and a common start the result is the shorter length, so callers compare the
// sizes separately.
std::size_t firstDifference(const std::vector<float>& a, const std::vector<float>& b) {
  const std::size_t length = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < length; ++i) {
    if (a[i] != b[i]) return i;
  }
  return length;
}
