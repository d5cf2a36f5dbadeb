// How the tool maps the channels of a file onto an effect's audio inputs and
// its outputs back onto the output file, as hosts do with effects that are not
// two-in, two-out:
// - inputs beyond the outputs are side-chain inputs (2 in / 1 out, 3 in /
//   2 out); they get silence, or the channels of a side-chain file in order;
// - one main input and one output (mono): a mono file through one instance, a
//   stereo file through one instance per channel with the same settings;
// - one main input and two or more outputs: a stereo file's channels summed
//   at half level into the input;
// - two or more main inputs: the file's channels on the first two (a mono file
//   on both);
// - of more than two outputs the first two are written, or all of them.
// An effect without audio input (an instrument) takes no file: it has a plan
// of its own for a render from MIDI alone. One without output is refused.
#pragma once

#include <string>

struct ChannelPlan {
  enum class Feed {
    kChannels,              // file channel j into main input j (mono: into both)
    kInstancePerChannel,    // file channel k into instance k's one input
    kMonoSum,               // (left + right) / 2 into the one main input
  };
  int effectInputs = 0;
  int effectOutputs = 0;
  int fileChannels = 0;
  int instances = 1;
  int mainInputs = 0;
  int sidechainInputs = 0;
  Feed feed = Feed::kChannels;
  // Channels of the output file.
  int outputChannels = 0;
};

// Throws ToolError (naming pluginPath) for an effect that has no audio input
// (a file cannot go into an instrument) or no audio output.
ChannelPlan planChannels(const std::string& pluginPath, int effectInputs, int effectOutputs,
                         int fileChannels, bool allOutputs);

// An instrument's plan: no inputs, its outputs as planChannels writes them
// (one output: a mono file). Throws ToolError for an effect without outputs.
ChannelPlan planInstrument(const std::string& pluginPath, int effectOutputs, bool allOutputs);

// The plan in words, as `info` states it: "a stereo file: ...".
std::string describePlan(const ChannelPlan& plan);
// What the side-chain inputs get, in words; empty without side-chain inputs.
std::string describeSidechain(const ChannelPlan& plan);
// What is written of more than two outputs; empty with at most two.
std::string describeExtraOutputs(const ChannelPlan& plan);
