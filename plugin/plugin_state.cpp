/*
 * Converts a PluginSetting to and from its fixed-size byte form. Encoding and decoding walk the
 * fields in the same order, so a change to one needs the same change in the other and in the size
 * constant. Decoding checks the blob's identity and length first, reads into a local record,
 * checks its contents and only then hands it over.
 */
#include "plugin/plugin_state.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

constexpr uint8_t kMagic[4] = {'D', 'R', 'V', 'S'};

static_assert(sizeof(float) == 4 && std::numeric_limits<float>::is_iec559);

class Writer {
 public:
  explicit Writer(PluginStateBlob& target) : bytes(target) {}

  // Shifting gives little-endian bytes on any machine: 300 becomes 2C 01 00 00. Nothing checks at
  // against the end of the blob; the fields encodeSetting writes fill it exactly, 20 + 120 + 16 *
  // 144 = 2444 bytes.
  void word(uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) bytes[at++] = static_cast<uint8_t>(value >> shift);
  }
  void number(float value) { word(std::bit_cast<uint32_t>(value)); }
  void text(const char* field, std::size_t size) {
    std::memcpy(&bytes[at], field, size);
    at += size;
  }

 private:
  PluginStateBlob& bytes;
  std::size_t at = 0;
};

// Reads without bounds checks, so the length must be established before anything is read.
class Reader {
 public:
  explicit Reader(std::span<const uint8_t> source) : bytes(source) {}

  uint32_t word() {
    uint32_t value = 0;
    for (int shift = 0; shift < 32; shift += 8)
      value |= static_cast<uint32_t>(bytes[at++]) << shift;
    return value;
  }
  float number() { return std::bit_cast<float>(word()); }
  void text(char* field, std::size_t size) {
    std::memcpy(field, &bytes[at], size);
    at += size;
  }

 private:
  std::span<const uint8_t> bytes;
  std::size_t at = 0;
};

bool allFinite(const float (&values)[kNumParams]) {
  for (float value : values)
    if (!std::isfinite(value)) return false;
  return true;
}

}  // namespace

PluginStateBlob encodeSetting(const PluginSetting& setting) {
  PluginStateBlob blob{};
  Writer out(blob);
  out.text(reinterpret_cast<const char*>(kMagic), sizeof kMagic);
  out.word(kPluginStateVersion);
  out.word(static_cast<uint32_t>(kPluginStateBytes));
  out.word(static_cast<uint32_t>(setting.program));
  out.number(setting.editorScale);
  for (float value : setting.values) out.number(value);
  for (const StoredProgram& program : setting.programs) {
    out.text(program.name, sizeof program.name);
    for (float value : program.values) out.number(value);
  }
  return blob;
}

StateRefusal decodeSetting(std::span<const uint8_t> blob, PluginSetting& setting) {
  // Magic, version and size field take these 12 bytes, which must be there before any of them is
  // looked at.
  if (blob.size() < 12) return StateRefusal::kTruncated;
  if (std::memcmp(blob.data(), kMagic, sizeof kMagic) != 0) return StateRefusal::kForeign;
  Reader in(blob.subspan(sizeof kMagic));
  const uint32_t version = in.word();
  if (version == 0) return StateRefusal::kForeign;
  // Judged before the size, so that a newer layout of another length is reported as newer and not
  // as damaged.
  if (version > kPluginStateVersion) return StateRefusal::kNewerVersion;
  const uint32_t size = in.word();
  if (size != kPluginStateBytes) return StateRefusal::kWrongSize;
  if (blob.size() < size) return StateRefusal::kTruncated;
  if (blob.size() > size) return StateRefusal::kWrongSize;

  PluginSetting read;
  read.program = static_cast<int32_t>(in.word());
  read.editorScale = in.number();
  for (float& value : read.values) value = in.number();
  for (StoredProgram& program : read.programs) {
    in.text(program.name, sizeof program.name);
    for (float& value : program.values) value = in.number();
  }

  // NaN has to be caught here: it would pass the test for a negative scale below, because NaN < 0
  // is false.
  if (!std::isfinite(read.editorScale) || !allFinite(read.values)) return StateRefusal::kNotANumber;
  for (const StoredProgram& program : read.programs) {
    if (!allFinite(program.values)) return StateRefusal::kNotANumber;
    if (std::memchr(program.name, '\0', sizeof program.name) == nullptr)
      return StateRefusal::kUnterminatedName;
  }
  // The number was stored as an unsigned word, so FF FF FF FF arrives as -1 and is refused here.
  if (read.program < 0 || read.program >= kNumPrograms) return StateRefusal::kNoSuchProgram;
  if (read.editorScale < 0.0f) return StateRefusal::kNegativeScale;
  setting = read;
  return StateRefusal::kAccepted;
}
