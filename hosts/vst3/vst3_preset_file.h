// The format's preset file (.vstpreset): a 48-byte header ("VST3", version
// 1, the processor class id as 32 hexadecimal digits, where the chunk list
// starts), the chunks' data, then the chunk list ("List", a count, and per
// chunk its four-letter id, offset and size). Integers are little-endian.
// The component's state goes into "Comp", the controller's into "Cont", the
// XML meta information into "Info".
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "formats/vst3/abi/vst3_base.h"

using Vst3ChunkId = std::array<char, 4>;

constexpr Vst3ChunkId kComponentStateChunk = {'C', 'o', 'm', 'p'};
constexpr Vst3ChunkId kControllerStateChunk = {'C', 'o', 'n', 't'};
constexpr Vst3ChunkId kProgramDataChunk = {'P', 'r', 'o', 'g'};
constexpr Vst3ChunkId kMetaInfoChunk = {'I', 'n', 'f', 'o'};

// What is wrong with a preset file, in one line.
class Vst3PresetError : public std::runtime_error {
 public:
  explicit Vst3PresetError(const std::string& message) : std::runtime_error(message) {}
};

struct Vst3PresetChunk {
  Vst3ChunkId id;
  std::vector<uint8_t> data;
};

struct Vst3Preset {
  vst3::Uid classId{};
  // In file order.
  std::vector<Vst3PresetChunk> chunks;

  // The first chunk with the id, or null.
  const Vst3PresetChunk* find(const Vst3ChunkId& id) const;
};

// The file's bytes, the chunks in the order given.
std::vector<uint8_t> writeVst3Preset(const Vst3Preset& preset);
// Throws Vst3PresetError when the bytes are no well-formed preset file.
Vst3Preset readVst3Preset(const std::vector<uint8_t>& bytes);

// The class id as preset files and module descriptions write it: each byte
// as two upper-case hexadecimal digits, in order.
std::string uidToHex(const vst3::Uid& uid);
std::optional<vst3::Uid> uidFromHex(const std::string& text);
