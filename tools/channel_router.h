// Carries one block through the effect instances as the channel plan says:
// the file's block and the side-chain file's block in, each instance's inputs
// filled from them (copied, summed or silent), and the channels of the output
// file collected from the instances' outputs.
#pragma once

#include <memory>
#include <span>
#include <vector>

#include "hosts/effect/channel_buffers.h"
#include "hosts/effect/effect_instance.h"
#include "tools/channel_plan.h"

class ChannelRouter {
 public:
  ChannelRouter(const ChannelPlan& plan, int sidechainChannels, int blockSize);

  // The arrays a block of the file and of the side-chain file are read into.
  ChannelBuffers& fileBlock() { return file; }
  ChannelBuffers& sidechainBlock() { return sidechain; }

  // Processes frames of the blocks from `offset` on through the instances
  // (as many as the plan has); a block is processed in parts where the
  // effect's parameters change within it.
  void process(std::span<const std::unique_ptr<EffectInstance>> instances, int offset, int frames);
  // The output file's channels of the last block.
  const float* const* outputChannels() const { return written.data(); }

 private:
  void fillInputs(int instance, int offset, int frames);

  ChannelPlan plan;
  ChannelBuffers file;
  ChannelBuffers sidechain;
  std::vector<ChannelBuffers> inputs;
  std::vector<ChannelBuffers> outputs;
  std::vector<const float*> written;
  // The channel pointers of one instance from the offset on.
  std::vector<float*> inputsAt;
  std::vector<float*> outputsAt;
};
