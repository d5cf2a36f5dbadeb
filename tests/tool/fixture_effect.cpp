// A foreign plug-in for the tool's tests: the smallest VST 2.4 effect, built
// with FIXTURE_CHANNELS inputs and outputs. It halves its input, has no editor
// and no programs, and prints to standard output when loaded, as some
// plug-ins do. The tool must run it as it runs Drovanelle (two channels) or
// refuse it clearly (one channel).
#include <cstdio>
#include <cstring>

#include "platform/vst/vst2_abi.h"

namespace {

struct FixtureEffect {
  AEffect effect{};
};

void copyText(void* ptr, const char* text) {
  std::strncpy(static_cast<char*>(ptr), text, 31);
  static_cast<char*>(ptr)[31] = '\0';
}

VstIntPtr dispatch(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr, void* ptr, float) {
  switch (opcode) {
    case effClose:
      delete static_cast<FixtureEffect*>(effect->object);
      return 0;
    case effGetParamName:
      if (index == 0) copyText(ptr, "Level");
      return 0;
    case effGetParamDisplay:
      if (index == 0) copyText(ptr, "-6 dB");
      return 0;
    case effGetParamLabel:
      if (index == 0) copyText(ptr, "dB");
      return 0;
    case effGetEffectName:
      copyText(ptr, "Half Gain Fixture");
      return 1;
    case effGetPlugCategory:
      return kPlugCategEffect;
    case effGetVstVersion:
      return kVstVersion;
    default:
      return 0;
  }
}

void processReplacing(AEffect* effect, float** inputs, float** outputs, VstInt32 frames) {
  for (VstInt32 c = 0; c < effect->numOutputs; ++c) {
    for (VstInt32 i = 0; i < frames; ++i) outputs[c][i] = 0.5f * inputs[c][i];
  }
}

void setParameter(AEffect*, VstInt32, float) {}
float getParameter(AEffect*, VstInt32) { return 0.5f; }

}  // namespace

extern "C" __attribute__((visibility("default"))) AEffect* VSTPluginMain(audioMasterCallback host) {
  if (host(nullptr, audioMasterVersion, 0, 0, nullptr, 0.0f) == 0) return nullptr;
  std::printf("fixture effect loaded\n");
  auto* fixture = new FixtureEffect;
  AEffect& effect = fixture->effect;
  effect.magic = kEffectMagic;
  effect.dispatcher = dispatch;
  effect.setParameter = setParameter;
  effect.getParameter = getParameter;
  effect.processReplacing = processReplacing;
  effect.numParams = 1;
  effect.numInputs = FIXTURE_CHANNELS;
  effect.numOutputs = FIXTURE_CHANNELS;
  effect.flags = effFlagsCanReplacing;
  effect.object = fixture;
  effect.uniqueID = fourCharCode('h', 'G', 'f', 'x');
  effect.version = 1;
  return &effect;
}
