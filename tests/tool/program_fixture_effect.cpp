// A foreign plug-in with programs, for the preset tests: a stereo gain whose
// two parameters scale the left and the right channel, with three programs
// ("Unity", "Left Only", "Quiet"). Built twice: FIXTURE_CHUNKS=0 keeps its
// programs as parameter values only; FIXTURE_CHUNKS=1 sets the program-chunks
// flag and saves and restores itself through a chunk format of its own, as
// many commercial effects do. Like a fragile effect, it crashes on an
// infinite input sample, so that the tests can see a crash cost one input.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "formats/vst2/abi/vst2_abi.h"

namespace {

constexpr VstInt32 kPrograms = 3;
constexpr VstInt32 kParameters = 2;
constexpr std::size_t kNameBytes = 24;

struct Program {
  std::array<char, kNameBytes> name{};
  std::array<float, kParameters> values{};
};

// The chunk format: a tag, then for a bank the current program and every
// program record, for a program its one record; native byte order.
constexpr VstInt32 kBankTag = fourCharCode('g', 'B', 'n', 'k');
constexpr VstInt32 kProgramTag = fourCharCode('g', 'P', 'r', 'g');

struct BankChunk {
  VstInt32 tag = kBankTag;
  VstInt32 current = 0;
  std::array<Program, kPrograms> programs;
};

struct ProgramChunk {
  VstInt32 tag = kProgramTag;
  Program program;
};

struct Fixture {
  AEffect effect{};
  std::array<Program, kPrograms> programs;
  VstInt32 current = 0;
  BankChunk bankChunk;
  ProgramChunk programChunk;

  Program& currentProgram() { return programs[static_cast<std::size_t>(current)]; }
};

Fixture& fixtureOf(AEffect* effect) { return *static_cast<Fixture*>(effect->object); }

void copyText(void* ptr, const char* text, std::size_t bytes) {
  const std::size_t length = std::min(std::strlen(text), bytes - 1);
  std::memcpy(ptr, text, length);
  static_cast<char*>(ptr)[length] = '\0';
}

void setName(Program& program, const char* text) {
  std::strncpy(program.name.data(), text, kNameBytes - 1);
  program.name[kNameBytes - 1] = '\0';
}

VstIntPtr getChunk(Fixture& fixture, VstInt32 index, void* ptr) {
  if (index == 0) {
    fixture.bankChunk.current = fixture.current;
    fixture.bankChunk.programs = fixture.programs;
    *static_cast<void**>(ptr) = &fixture.bankChunk;
    return sizeof fixture.bankChunk;
  }
  fixture.programChunk.program = fixture.currentProgram();
  *static_cast<void**>(ptr) = &fixture.programChunk;
  return sizeof fixture.programChunk;
}

VstIntPtr setChunk(Fixture& fixture, VstInt32 index, VstIntPtr size, const void* ptr) {
  // A chunk is taken only whole and with its tag; anything else changes nothing.
  if (index == 0) {
    BankChunk chunk;
    if (size != sizeof chunk) return 0;
    std::memcpy(&chunk, ptr, sizeof chunk);
    if (chunk.tag != kBankTag || chunk.current < 0 || chunk.current >= kPrograms) return 0;
    fixture.programs = chunk.programs;
    fixture.current = chunk.current;
    return 1;
  }
  ProgramChunk chunk;
  if (size != sizeof chunk) return 0;
  std::memcpy(&chunk, ptr, sizeof chunk);
  if (chunk.tag != kProgramTag) return 0;
  fixture.currentProgram() = chunk.program;
  return 1;
}

VstIntPtr dispatch(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                   float) {
  Fixture& fixture = fixtureOf(effect);
  switch (opcode) {
    case effClose:
      delete &fixture;
      return 0;
    case effSetProgram:
      if (value >= 0 && value < kPrograms) fixture.current = static_cast<VstInt32>(value);
      return 0;
    case effGetProgram:
      return fixture.current;
    case effSetProgramName:
      setName(fixture.currentProgram(), static_cast<const char*>(ptr));
      return 0;
    case effGetProgramName:
      copyText(ptr, fixture.currentProgram().name.data(), kNameBytes);
      return 0;
    case effGetProgramNameIndexed:
      if (index < 0 || index >= kPrograms) return 0;
      copyText(ptr, fixture.programs[static_cast<std::size_t>(index)].name.data(), kNameBytes);
      return 1;
    case effGetParamName:
      if (index == 0) copyText(ptr, "Left Gain", 32);
      if (index == 1) copyText(ptr, "Right Gain", 32);
      return 0;
    case effGetParamDisplay:
      if (index >= 0 && index < kParameters) {
        char text[32];
        std::snprintf(text, sizeof text, "x%.3f",
                      static_cast<double>(fixture.currentProgram().values[static_cast<std::size_t>(index)]));
        copyText(ptr, text, 32);
      }
      return 0;
    case effGetParamLabel:
      if (index >= 0 && index < kParameters) copyText(ptr, "gain", 32);
      return 0;
    case effGetChunk:
      return FIXTURE_CHUNKS ? getChunk(fixture, index, ptr) : 0;
    case effSetChunk:
      return FIXTURE_CHUNKS ? setChunk(fixture, index, value, ptr) : 0;
    case effGetEffectName:
      copyText(ptr, FIXTURE_CHUNKS ? "Chunk Gain Fixture" : "Program Gain Fixture", 32);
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
  const Program& program = fixtureOf(effect).currentProgram();
  for (std::size_t c = 0; c < 2; ++c) {
    for (VstInt32 i = 0; i < frames; ++i) {
      if (std::isinf(inputs[c][i])) std::abort();
      outputs[c][i] = program.values[c] * inputs[c][i];
    }
  }
}

void setParameter(AEffect* effect, VstInt32 index, float value) {
  if (index >= 0 && index < kParameters) {
    fixtureOf(effect).currentProgram().values[static_cast<std::size_t>(index)] = value;
  }
}

float getParameter(AEffect* effect, VstInt32 index) {
  if (index < 0 || index >= kParameters) return 0.0f;
  return fixtureOf(effect).currentProgram().values[static_cast<std::size_t>(index)];
}

}  // namespace

extern "C" __attribute__((visibility("default"))) AEffect* VSTPluginMain(audioMasterCallback host) {
  if (host(nullptr, audioMasterVersion, 0, 0, nullptr, 0.0f) == 0) return nullptr;
  auto* fixture = new Fixture;
  setName(fixture->programs[0], "Unity");
  fixture->programs[0].values = {1.0f, 1.0f};
  setName(fixture->programs[1], "Left Only");
  fixture->programs[1].values = {1.0f, 0.0f};
  setName(fixture->programs[2], "Quiet");
  fixture->programs[2].values = {0.25f, 0.25f};
  AEffect& effect = fixture->effect;
  effect.magic = kEffectMagic;
  effect.dispatcher = dispatch;
  effect.setParameter = setParameter;
  effect.getParameter = getParameter;
  effect.processReplacing = processReplacing;
  effect.numPrograms = kPrograms;
  effect.numParams = kParameters;
  effect.numInputs = 2;
  effect.numOutputs = 2;
  effect.flags = effFlagsCanReplacing | (FIXTURE_CHUNKS ? effFlagsProgramChunks : 0);
  effect.object = fixture;
  effect.uniqueID = FIXTURE_CHUNKS ? fourCharCode('c', 'k', 'F', 'x') : fourCharCode('p', 'g', 'F', 'x');
  effect.version = 3;
  return &effect;
}
