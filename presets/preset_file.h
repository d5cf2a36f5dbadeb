// Preset files as hosts exchange them: a program (.fxp) or a bank of programs
// (.fxb) of one effect, either as parameter values or as an opaque chunk that
// the effect made itself. Big-endian throughout. This is only the format: it
// reads and writes bytes and knows no plug-in.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

enum class PresetKind { kProgram, kBank };

struct PresetProgram {
  std::string name;           // at most 27 bytes are stored
  std::vector<float> values;  // empty in a chunk program file
};

struct PresetFile {
  PresetKind kind = PresetKind::kProgram;
  bool opaque = false;  // the chunk form: 'FPCh' or 'FBCh'
  // 1; a bank of version 2 also names its current program.
  int32_t formatVersion = 1;
  int32_t effectId = 0;
  int32_t effectVersion = 0;
  // The parameter count in the header of a program file, and the count that
  // every program of a value bank holds; 0 for a chunk bank, which has none.
  int32_t parameterCount = 0;
  // 1 for a program file; the number of programs of a bank.
  int32_t programCount = 1;
  std::optional<int32_t> currentProgram;  // version-2 banks only
  // The program of a program file (values empty in the chunk form) or every
  // program of a value bank; empty for a chunk bank.
  std::vector<PresetProgram> programs;
  std::vector<uint8_t> chunk;  // the chunk forms only
};

inline constexpr std::size_t kPresetNameBytes = 28;

// The file's contents, checked: magic words, sizes against the file, format
// versions, counts, every value finite. Throws ToolError with one sentence
// that begins with displayName.
PresetFile parsePresetFile(std::span<const uint8_t> bytes, const std::string& displayName);

// The bytes of a file; the inverse of parsePresetFile for what it accepts. A
// name longer than the field is cut at a character boundary.
std::vector<uint8_t> serializePresetFile(const PresetFile& preset);

// The kind a file name asks for by its extension: .fxp a program, .fxb a bank
// (in any case); nothing for another name.
std::optional<PresetKind> presetKindForName(const std::string& path);

// Reads and parses the file at path. Throws ToolError.
PresetFile readPresetFile(const std::string& path);

// The name cut to at most maxBytes bytes, never inside a UTF-8 character.
std::string truncatedName(const std::string& name, std::size_t maxBytes);

// What the file holds, e.g. "bank of 16 programs of 30 parameter values each".
std::string presetDescription(const PresetFile& preset);
