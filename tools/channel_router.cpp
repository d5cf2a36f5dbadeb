/*
 * Carries part of a block, from an offset on, through the effect instances of a channel plan. The
 * constructor sizes the buffers and fixes the output pointers once; process then fills one
 * instance's inputs from the file and side-chain blocks and runs it before it goes on to the next.
 * The caller fills those blocks before process and reads the results through the same output
 * pointers afterwards.
 */
#include "tools/channel_router.h"

#include <algorithm>

namespace {

// Pointers into the channels from the offset on; null without channels, as
// the whole buffers give them.
float** pointersAt(ChannelBuffers& buffers, int offset, std::vector<float*>& at) {
  if (buffers.channels() == 0) return nullptr;
  at.resize(static_cast<std::size_t>(buffers.channels()));
  for (int c = 0; c < buffers.channels(); ++c) at[static_cast<std::size_t>(c)] = buffers.channel(c) + offset;
  return at.data();
}

}  // namespace

ChannelRouter::ChannelRouter(const ChannelPlan& channelPlan, int sidechainChannels, int blockSize)
    : plan(channelPlan), file(plan.fileChannels, blockSize), sidechain(sidechainChannels, blockSize) {
  for (int k = 0; k < plan.instances; ++k) {
    inputs.emplace_back(plan.effectInputs, blockSize);
    outputs.emplace_back(plan.effectOutputs, blockSize);
  }
  // The pointers are taken after the last buffer was added, since a growing vector may move its
  // elements. With an instance per channel, output channel k is channel 0 of instance k.
  if (plan.feed == ChannelPlan::Feed::kInstancePerChannel) {
    for (ChannelBuffers& out : outputs) written.push_back(out.channel(0));
  } else {
    for (int c = 0; c < plan.outputChannels; ++c) written.push_back(outputs[0].channel(c));
  }
}

void ChannelRouter::fillInputs(int instance, int offset, int frames) {
  ChannelBuffers& in = inputs[static_cast<std::size_t>(instance)];
  const auto frameCount = static_cast<std::size_t>(frames);
  for (int j = 0; j < plan.effectInputs; ++j) {
    float* target = in.channel(j) + offset;
    const float* source = nullptr;
    if (j >= plan.mainInputs) {
      const int sidechainChannel = j - plan.mainInputs;
      if (sidechainChannel < sidechain.channels()) source = sidechain.channel(sidechainChannel);
    } else if (plan.feed == ChannelPlan::Feed::kInstancePerChannel) {
      source = file.channel(instance);
    } else if (plan.feed == ChannelPlan::Feed::kMonoSum) {
      const float* left = file.channel(0) + offset;
      const float* right = file.channel(1) + offset;
      // Both sources already carry the offset, and continue skips the copy below.
      for (std::size_t i = 0; i < frameCount; ++i) target[i] = 0.5f * (left[i] + right[i]);
      continue;
    } else if (j < 2) {
      // A mono file feeds both inputs: for j = 1, min(1, 0) picks channel 0. Main inputs from j =
      // 2 on keep a null source and get silence.
      source = file.channel(std::min(j, plan.fileChannels - 1));
    }
    if (source != nullptr) {
      std::copy_n(source + offset, frameCount, target);
    } else {
      std::fill_n(target, frameCount, 0.0f);
    }
  }
}

void ChannelRouter::process(std::span<const std::unique_ptr<EffectInstance>> instances, int offset,
                            int frames) {
  for (int k = 0; k < plan.instances; ++k) {
    const auto at = static_cast<std::size_t>(k);
    fillInputs(k, offset, frames);
    instances[at]->process(pointersAt(inputs[at], offset, inputsAt),
                           pointersAt(outputs[at], offset, outputsAt), frames);
  }
}
