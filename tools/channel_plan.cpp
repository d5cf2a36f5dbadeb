/*
 * Works out, from channel counts alone, how a file passes through an effect, and puts the result
 * into words. The planning functions fill a plan or throw; the describing functions only read a
 * finished plan, so the wording follows the decisions made here. Nothing is opened or processed.
 */
#include "tools/channel_plan.h"

#include <algorithm>

#include "cli/tool_error.h"

namespace {

// Every count but 1 reads as stereo, so the caller should pass only 1 or 2.
std::string fileWord(int channels) { return channels == 1 ? "a mono file" : "a stereo file"; }

std::string outputWord(int channels) {
  if (channels == 1) return "mono";
  if (channels == 2) return "stereo";
  return std::to_string(channels) + " channels";
}

// "inputs 2 and 3", "input 2".
std::string inputRange(int first, int count) {
  if (count == 1) return "input " + std::to_string(first);
  if (count == 2) return "inputs " + std::to_string(first) + " and " + std::to_string(first + 1);
  // The last number is inclusive: first 2 and count 3 give "inputs 2 to 4".
  return "inputs " + std::to_string(first) + " to " + std::to_string(first + count - 1);
}

}  // namespace

ChannelPlan planChannels(const std::string& pluginPath, int effectInputs, int effectOutputs,
                         int fileChannels, bool allOutputs) {
  if (effectInputs <= 0) {
    throw ToolError(pluginPath + " has no audio input (an instrument, with " + std::to_string(effectOutputs) +
                    (effectOutputs == 1 ? " output" : " outputs") + "); drovanelle runs files through effects, and instruments from --midi FILE without INPUT");
  }
  if (effectOutputs <= 0) throw ToolError(pluginPath + " has no audio output");
  ChannelPlan plan;
  plan.effectInputs = effectInputs;
  plan.effectOutputs = effectOutputs;
  plan.fileChannels = fileChannels;
  // No more inputs count as main than there are outputs; the rest are side-chain. 2 in / 1 out
  // gives 1 and 1, 3 in / 2 out gives 2 and 1, and 2 in / 6 out gives 2 and 0.
  plan.mainInputs = std::min(effectInputs, effectOutputs);
  plan.sidechainInputs = effectInputs - plan.mainInputs;
  const int writable = allOutputs ? effectOutputs : std::min(effectOutputs, 2);
  // The test is on main inputs, so 2 in / 1 out lands here too. The output gets the file's own
  // channel count: a stereo file makes two instances and two output channels, and allOutputs has
  // no effect.
  if (plan.mainInputs == 1 && effectOutputs == 1) {
    plan.instances = fileChannels;
    plan.feed = fileChannels == 2 ? ChannelPlan::Feed::kInstancePerChannel : ChannelPlan::Feed::kChannels;
    plan.outputChannels = fileChannels;
  } else if (plan.mainInputs == 1) {
    // A single instance serves here, since the effect makes its own several outputs from one
    // input. A mono file needs no summing and goes in as it is.
    plan.feed = fileChannels == 2 ? ChannelPlan::Feed::kMonoSum : ChannelPlan::Feed::kChannels;
    plan.outputChannels = writable;
  } else {
    plan.feed = ChannelPlan::Feed::kChannels;
    plan.outputChannels = writable;
  }
  return plan;
}

// The input counts, fileChannels and feed keep their defaults, with one instance. The result
// therefore does not suit describePlan, which words a file's route.
ChannelPlan planInstrument(const std::string& pluginPath, int effectOutputs, bool allOutputs) {
  if (effectOutputs <= 0) throw ToolError(pluginPath + " has no audio output");
  ChannelPlan plan;
  plan.effectOutputs = effectOutputs;
  plan.outputChannels = allOutputs ? effectOutputs : std::min(effectOutputs, 2);
  return plan;
}

std::string describePlan(const ChannelPlan& plan) {
  const std::string file = fileWord(plan.fileChannels);
  const std::string output = outputWord(plan.outputChannels) + " output";
  switch (plan.feed) {
    case ChannelPlan::Feed::kInstancePerChannel:
      return file + ": one instance per channel, each with the same settings (" + output + ")";
    case ChannelPlan::Feed::kMonoSum:
      return file + ": its two channels summed at half level into input 1 (" + output + ")";
    case ChannelPlan::Feed::kChannels:
      // This feed covers several layouts, told apart below by main inputs and then by file
      // channels. A single main input means a mono file here, as planChannels gives a stereo one
      // another feed.
      break;
  }
  if (plan.mainInputs == 1) return file + ": into input 1 (" + output + ")";
  if (plan.fileChannels == 1) return file + ": on inputs 1 and 2 (" + output + ")";
  return file + ": left into input 1, right into input 2 (" + output + ")";
}

std::string describeSidechain(const ChannelPlan& plan) {
  if (plan.sidechainInputs == 0) return {};
  // Inputs are numbered from 1 and the side-chain ones follow the main ones: 3 in / 2 out gives
  // "input 3".
  return inputRange(plan.mainInputs + 1, plan.sidechainInputs) +
         " (side-chain): silence, or with --sidechain FILE that file's channels in order "
         "(same sample rate; silence after its end)";
}

std::string describeExtraOutputs(const ChannelPlan& plan) {
  // Depends on the effect's outputs rather than the plan's outputChannels, so the text is the same
  // whether or not all outputs were asked for.
  if (plan.effectOutputs <= 2) return {};
  return "outputs 1 and 2 are written; --all-outputs writes all " +
         std::to_string(plan.effectOutputs) + " (a " + std::to_string(plan.effectOutputs) +
         "-channel file)";
}
