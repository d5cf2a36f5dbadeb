// Small input files for the tool's tests, made on the spot: audio through
// libsndfile, MIDI through libsmf.
#pragma once

#include <string>
#include <vector>

struct AudioData {
  int sampleRate = 44100;
  int format = 0;  // libsndfile format word of the file read
  std::vector<std::vector<float>> channels;

  std::size_t frames() const { return channels.empty() ? 0 : channels[0].size(); }
};

// format: a libsndfile format word such as SF_FORMAT_WAV | SF_FORMAT_FLOAT.
void writeAudio(const std::string& path, const AudioData& audio, int format);
AudioData readAudio(const std::string& path);

// Decaying noise bursts, stereo, the right channel a scaled, inverted copy:
// transients the detector triggers on.
AudioData burstAudio(std::size_t frames);

// A sine of the given frequency and peak on every channel.
AudioData sineAudio(int channels, std::size_t frames, double frequency, float peak,
                    int sampleRate = 44100);

struct MidiTempoChange {
  int tick;
  int microsecondsPerQuarter;
};
struct MidiMessage {
  int tick;
  std::vector<unsigned char> bytes;
};

// A format 1 file: the tempo map in track 1, the messages in track 2.
void writeMidiFile(const std::string& path, int ticksPerQuarter,
                   const std::vector<MidiTempoChange>& tempoMap,
                   const std::vector<MidiMessage>& messages);

void writeTextFile(const std::string& path, const std::string& text);
std::string readTextFile(const std::string& path);

// The first index at which two equally long signals differ, or their length.
std::size_t firstDifference(const std::vector<float>& a, const std::vector<float>& b);
