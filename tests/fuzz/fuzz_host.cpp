#include "tests/fuzz/fuzz_host.h"

#include <cstdio>
#include <cstdlib>

#include "effect/entry.h"

namespace {

// The effect calls back during its construction, before the record is known.
FuzzHost* hostBeingCreated = nullptr;

}  // namespace

void fuzzFinding(const char* what) {
  std::fprintf(stderr, "fuzz finding: %s\n", what);
  std::abort();
}

FuzzHost::FuzzHost(VstIntPtr version) : versionAnswer(version) {
  // As the entry point does: a host that answers 0 to the version query gets no
  // effect.
  if (versionAnswer == 0) return;
  hostBeingCreated = this;
  AudioEffectX* effect = createEffectInstance(&FuzzHost::callback);
  hostBeingCreated = nullptr;
  if (effect == nullptr) return;
  aeffect = effect->getAeffect();
  aeffect->user = this;
  dispatch(effOpen);
}

FuzzHost::~FuzzHost() {
  if (aeffect) aeffect->dispatcher(aeffect, effClose, 0, 0, nullptr, 0.0f);
}

VstIntPtr FuzzHost::dispatch(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                             float opt) const {
  return aeffect->dispatcher(aeffect, opcode, index, value, ptr, opt);
}

VstIntPtr FuzzHost::callback(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr, void*,
                             float) {
  FuzzHost* host = effect && effect->user ? static_cast<FuzzHost*>(effect->user) : hostBeingCreated;
  switch (opcode) {
    case audioMasterVersion:
      return host ? host->versionAnswer : kVstVersion;
    case audioMasterAutomate:
      if (effect && (index < 0 || index >= effect->numParams))
        fuzzFinding("automate notification for an index outside the parameters");
      return 0;
    case audioMasterGetTime:
      return host ? reinterpret_cast<VstIntPtr>(host->timeAnswer) : 0;
    default:
      return 0;
  }
}
