/*
 * Drives one plug-in instance with stereo audio and turns its output events into index and value
 * pairs. Longer signals are cut into blocks, each going through run; messages then decodes the
 * events the instance holds.
 */
#include "tests/lv2/lv2_test_host.h"

#include <algorithm>

#include "formats/lv2/editor_message_atom.h"

Lv2TestHost::Lv2TestHost(double sampleRate, bool withFeatures)
    : lv2(DROVANELLE_LV2_BUNDLE),
      instance(std::make_unique<Lv2Instance>(lv2, sampleRate, 4096, withFeatures)) {
  // Built from the instance's own URID map, so the type numbers compared in messages match those
  // the plug-in was given.
  urids = std::make_unique<Urids>(*instance->urids().mapFeatureData());
}

void Lv2TestHost::run(float* left, float* right, uint32_t frames) {
  // Input and output get separate buffers although the caller's are overwritten. assign keeps
  // capacity, so later blocks no longer than an earlier one allocate nothing here.
  inLeft.assign(left, left + frames);
  inRight.assign(right, right + frames);
  outLeft.assign(frames, 0.0f);
  outRight.assign(frames, 0.0f);
  float* inputs[2] = {inLeft.data(), inRight.data()};
  float* outputs[2] = {outLeft.data(), outRight.data()};
  instance->run(inputs, outputs, frames);
  std::copy(outLeft.begin(), outLeft.end(), left);
  std::copy(outRight.begin(), outRight.end(), right);
}

void Lv2TestHost::runStereo(std::vector<float>& left, std::vector<float>& right,
                            uint32_t blockSize) {
  const std::size_t frames = std::min(left.size(), right.size());
  for (std::size_t start = 0; start < frames; start += blockSize) {
    // The last block may be short: 1000 frames at 512 run as 512 and 488. blockSize must not be 0,
    // or start never advances.
    const auto count = static_cast<uint32_t>(std::min<std::size_t>(blockSize, frames - start));
    run(left.data() + start, right.data() + start, count);
  }
}

std::vector<Lv2TestHost::Message> Lv2TestHost::messages() const {
  std::vector<Message> found;
  for (const Lv2Instance::OutputEvent& event : instance->outputEvents()) {
    const auto* atom = reinterpret_cast<const LV2_Atom*>(event.atom.data());
    // An atom's size excludes its header, hence the added sizeof. Events that decode to no editor
    // message are left out.
    if (const auto message = readEditorMessage(
            atom, static_cast<uint32_t>(sizeof(LV2_Atom) + atom->size), *urids))
      found.push_back({message->index, message->value});
  }
  return found;
}

std::vector<std::vector<uint64_t>> Lv2TestHost::messageAtoms() const {
  std::vector<std::vector<uint64_t>> atoms;
  for (Lv2Instance::OutputEvent& event : instance->outputEvents()) atoms.push_back(std::move(event.atom));
  return atoms;
}
