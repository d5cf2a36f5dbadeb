/*
 * Builds the effects of a render one after another and runs each block through them. The
 * constructor plans every stage from the channel count that the stage before puts out, and loads,
 * prepares and automates its instances. process() then gathers the parameter changes of all stages
 * for a block, cuts the block into parts where needed, and hands each part to processPart(), which
 * passes audio from router to router. Stages and instances are taken down in reverse order of
 * loading, also when construction fails halfway.
 */
#include "tools/render_chain.h"

#include <algorithm>
#include <string>

#include "cli/text_match.h"
#include "cli/tool_error.h"
#include "hosts/loader/effect_loader.h"
#include "tools/effect_setup.h"
#include "tools/parameter_texts.h"

namespace {

// What the automation of an effect asks of it: parameters by name or index,
// values by the texts it shows.
ParameterLookup lookupIn(const EffectInstance& plugin, ParameterTexts& texts) {
  // Both functions hold references, so the lookup is usable only while the plug-in and the texts
  // live; loadStage hands it over before it calls texts.release().
  ParameterLookup lookup;
  lookup.index = [&plugin](const std::string& name, std::vector<std::string>& known) -> std::optional<int32_t> {
    if (const std::optional<int> index = parameterIndex(plugin, name)) return *index;
    for (int i = 0; i < plugin.parameterCount(); ++i) known.push_back(trimBlanks(plugin.parameterName(i)));
    return std::nullopt;
  };
  lookup.valueOfText = [&texts](int32_t index, const std::string& text, std::vector<std::string>& accepted) {
    return texts.valueOf(index, text, accepted);
  };
  return lookup;
}

}  // namespace

RenderChain::RenderChain(const RenderOptions& options, const ChainSetup& setup) {
  try {
    int channels = setup.fileChannels;
    for (std::size_t k = 0; k < options.chain.size(); ++k) {
      loadStage(options, k, setup, channels);
      channels = stages.back().plan.outputChannels;
    }
  } catch (...) {
    // The destructor does not run for an object whose constructor throws. Without this call the
    // vectors would clean up by themselves, with no promise of newest first.
    release();
    throw;
  }
}

void RenderChain::loadStage(const RenderOptions& options, std::size_t index, const ChainSetup& chainSetup,
                            int fileChannels) {
  HostSetup setup;
  setup.sampleRate = chainSetup.sampleRate;
  setup.blockSize = options.blockSize;
  setup.hostTime = options.hostTime;
  const ChainEffect& effect = options.chain[index];
  const std::string& path = effect.settings.pluginPath;
  // Only the last effect may put out all its outputs, as only its channels reach the output file.
  const bool allOutputs = index + 1 == options.chain.size() && options.channels.allOutputs;
  // The stage joins the chain before anything is loaded into it, so release() also finds its
  // instances if a later step throws.
  Stage& stage = stages.emplace_back();
  stage.instances.push_back(loadEffect(path, setup, effect.settings.uri));
  // Refers to the instance itself, not to its pointer in the vector, so it stays valid when more
  // instances are added below.
  const EffectInstance& first = *stage.instances.front();
  const std::string problem = first.processingProblem();
  if (!problem.empty()) throw ToolError(problem);
  stage.plan = fileChannels == 0
                   ? planInstrument(path, first.outputCount(), allOutputs)
                   : planChannels(path, first.inputCount(), first.outputCount(), fileChannels, allOutputs);
  if (index == 0 && options.channels.sidechainPath && stage.plan.sidechainInputs == 0) {
    throw ToolError(path + " has no side-chain inputs (" + std::to_string(first.inputCount()) + " inputs, " +
                    std::to_string(first.outputCount()) + " outputs), so --sidechain cannot be used");
  }
  // The number of instances follows from the inputs and outputs of the first one, so the others
  // can be loaded only after planning.
  while (static_cast<int>(stage.instances.size()) < stage.plan.instances) {
    stage.instances.push_back(loadEffect(path, setup, effect.settings.uri));
  }
  ParameterTexts texts = textsOfPlugin(effect.settings, chainSetup.sampleRate, options.blockSize);
  for (const auto& instance : stage.instances) {
    instance->setTransport(options.hostTime ? chainSetup.transport : nullptr);
    prepareEffect(*instance, effect.settings, chainSetup.sampleRate, options.blockSize, texts);
  }
  if (!effect.automation.empty()) {
    stage.automation.emplace(effect.automation, chainSetup.time, lookupIn(first, texts), options.automationStep);
  }
  // Before the next effect loads: the probing instance is the newest.
  texts.release();
  stage.router = std::make_unique<ChannelRouter>(stage.plan, index == 0 ? chainSetup.sidechainChannels : 0,
                                                 options.blockSize);
}

void RenderChain::release() {
  while (!stages.empty()) {
    while (!stages.back().instances.empty()) stages.back().instances.pop_back();
    stages.pop_back();
  }
}

void RenderChain::startProcessing() {
  for (Stage& stage : stages) {
    for (const auto& instance : stage.instances) instance->startProcessing();
  }
}

void RenderChain::stopProcessing() {
  for (Stage& stage : stages) {
    for (const auto& instance : stage.instances) instance->stopProcessing();
  }
}

void RenderChain::deactivate() {
  for (Stage& stage : stages) {
    for (const auto& instance : stage.instances) instance->deactivate();
  }
}

// An effect whose format takes changes at sample offsets gets each at its
// frame within the part it falls in; for the others the block is split at
// the change, which they then take before the part that starts there.
void RenderChain::process(int64_t blockStart, int frames, std::span<const TimedMidiEvent> midi,
                          HostTransport& transport) {
  const int64_t blockEnd = blockStart + frames;
  changes.clear();
  for (std::size_t k = 0; k < stages.size(); ++k) {
    if (!stages[k].automation) continue;
    stages[k].automation->changesIn(blockStart, blockEnd, stageChanges);
    for (const ParameterChange& change : stageChanges) changes.push_back({k, change});
  }
  // Stable, so changes at the same frame keep the order of the chain and, within an effect, the
  // order its schedule gave.
  std::stable_sort(changes.begin(), changes.end(),
                   [](const StageChange& a, const StageChange& b) { return a.change.frame < b.change.frame; });
  std::size_t nextChange = 0;
  std::size_t nextEvent = 0;
  // With a block of 512 frames at 1000, a change at 1200 for an effect without offsets gives the
  // parts 1000 to 1200 and 1200 to 1512. A change at 1300 for an effect that takes offsets cuts
  // nothing and arrives in the second part with offset 100.
  for (int64_t at = blockStart; at < blockEnd;) {
    int64_t end = blockEnd;
    for (std::size_t c = nextChange; c < changes.size(); ++c) {
      const StageChange& change = changes[c];
      // A change exactly at the part's start must not cut: the part would have no frames and the
      // loop would not advance.
      if (change.change.frame > at && !takesOffsets(change.stage)) {
        end = change.change.frame;
        break;
      }
    }
    // A change at `end` waits for the next part, where its offset is 0.
    for (; nextChange < changes.size() && changes[nextChange].change.frame < end; ++nextChange) {
      const StageChange& change = changes[nextChange];
      const auto offset = static_cast<int>(change.change.frame - at);
      for (const auto& instance : stages[change.stage].instances) {
        instance->setParameterValueAt(change.change.parameter, change.change.value, offset);
      }
    }
    // Counts on events sorted by frame. One that falls on `end` belongs to the next part, so each
    // part gets its own stretch of the list.
    std::size_t partEvents = nextEvent;
    while (partEvents < midi.size() && midi[partEvents].frame < end) ++partEvents;
    transport.moveTo(at);
    processPart(blockStart, at, static_cast<int>(end - at), midi.subspan(nextEvent, partEvents - nextEvent));
    nextEvent = partEvents;
    at = end;
  }
}

bool RenderChain::takesOffsets(std::size_t stage) const {
  const auto& instances = stages[stage].instances;
  return !instances.empty() && instances.front()->takesChangesAtOffsets();
}

void RenderChain::processPart(int64_t blockStart, int64_t at, int frames, std::span<const TimedMidiEvent> midi) {
  // The buffers hold the whole block, so a part is read and written at its distance from the
  // block's start: 200 for a part at 1200 in a block at 1000.
  const auto offset = static_cast<int>(at - blockStart);
  for (std::size_t k = 0; k < stages.size(); ++k) {
    Stage& stage = stages[k];
    if (k > 0) {
      // The output of the effect before is the file of this one.
      const float* const* before = stages[k - 1].router->outputChannels();
      ChannelBuffers& into = stage.router->fileBlock();
      for (int c = 0; c < into.channels(); ++c) std::copy_n(before[c] + offset, frames, into.channel(c) + offset);
    }
    for (const auto& instance : stage.instances) instance->sendMidi(midi, at);
    stage.router->process(stage.instances, offset, frames);
  }
}
