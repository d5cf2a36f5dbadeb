// A foreign plug-in for the tool's tests: the smallest VST 2.4 effect, built
// with FIXTURE_INPUTS inputs and FIXTURE_OUTPUTS outputs. Its main inputs are
// the first min(inputs, outputs); output o is half of main input o (o modulo
// their count) plus a quarter of the sum of the remaining, side-chain inputs.
// It has no editor and no programs, and prints to standard output when
// loaded, as some plug-ins do. With FIXTURE_LEGACY_ENTRY it exports its entry
// under the older name main only; with FIXTURE_NO_ENTRY it exports none.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "formats/vst2/abi/vst2_abi.h"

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
      return FIXTURE_INPUTS == 0 ? 2 : kPlugCategEffect;
    case effGetVstVersion:
      return kVstVersion;
    default:
      return 0;
  }
}

void processReplacing(AEffect* effect, float** inputs, float** outputs, VstInt32 frames) {
  const VstInt32 main = std::min(effect->numInputs, effect->numOutputs);
  for (VstInt32 o = 0; o < effect->numOutputs; ++o) {
    for (VstInt32 i = 0; i < frames; ++i) {
      float sidechain = 0.0f;
      for (VstInt32 s = main; s < effect->numInputs; ++s) sidechain += inputs[s][i];
      const float own = main > 0 ? inputs[o % main][i] : 0.0f;
      outputs[o][i] = 0.5f * own + 0.25f * sidechain;
    }
  }
}

void setParameter(AEffect*, VstInt32, float) {}
float getParameter(AEffect*, VstInt32) { return 0.5f; }

[[maybe_unused]] AEffect* createFixture(audioMasterCallback host) {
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
  effect.numInputs = FIXTURE_INPUTS;
  effect.numOutputs = FIXTURE_OUTPUTS;
  effect.flags = effFlagsCanReplacing | (FIXTURE_INPUTS == 0 ? effFlagsIsSynth : 0);
  effect.object = fixture;
  effect.uniqueID = fourCharCode('h', 'G', 'f', 'x');
  effect.version = 1;
  return &effect;
}

}  // namespace

#ifdef FIXTURE_LEGACY_ENTRY
// The symbol main, which C++ does not let a function of this type be named.
extern "C" __attribute__((visibility("default"))) AEffect* legacyEntry(audioMasterCallback host)
    __asm__("main");
extern "C" AEffect* legacyEntry(audioMasterCallback host) { return createFixture(host); }
#elif !defined(FIXTURE_NO_ENTRY)
extern "C" __attribute__((visibility("default"))) AEffect* VSTPluginMain(audioMasterCallback host) {
  return createFixture(host);
}
#endif
