// The whole setting of the effect as one versioned blob, the form in which
// every format saves and restores it: the 30 values the engine holds, the
// current program, every program's name and values (the factory programs keep
// their edits too) and the editor's scale.
//
// Layout, little-endian, kPluginStateBytes bytes:
//   0  magic "DRVS"         4  version (uint32)      8  byte size (uint32)
//   12 current program (int32)                      16 editor scale (float)
//   20 30 values (float)
//   140 16 programs: a 24-byte zero-terminated name, then 30 values (float)
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "params/parameter_ids.h"
#include "plugin/program_bank.h"

inline constexpr uint32_t kPluginStateVersion = 1;
inline constexpr std::size_t kPluginStateHeaderBytes = 20;
inline constexpr std::size_t kPluginStateProgramBytes = kProgramNameBytes + kNumParams * 4;
inline constexpr std::size_t kPluginStateBytes =
    kPluginStateHeaderBytes + kNumParams * 4 + kNumPrograms * kPluginStateProgramBytes;

using PluginStateBlob = std::array<uint8_t, kPluginStateBytes>;

struct StoredProgram {
  char name[kProgramNameBytes];
  float values[kNumParams];
};

// What a blob holds, decoded.
struct PluginSetting {
  float values[kNumParams];
  int32_t program;
  // The editor's size factor; 0 follows the screen.
  float editorScale;
  StoredProgram programs[kNumPrograms];
};

// Why a blob was refused (the first fault found); kAccepted when it was not.
enum class StateRefusal {
  kAccepted,
  kTruncated,
  kForeign,
  kNewerVersion,
  kWrongSize,
  kNotANumber,
  kNoSuchProgram,
  kUnterminatedName,
  kNegativeScale,
};

PluginStateBlob encodeSetting(const PluginSetting& setting);
// Fills setting only when the whole blob is accepted.
StateRefusal decodeSetting(std::span<const uint8_t> blob, PluginSetting& setting);
