/*
 * Turns a Vst3Preset into the bytes of a preset file and back. Writing adds up the chunk sizes
 * first, because the header must name the list's position before the data is out, and then fills a
 * buffer of the exact length through Writer. Reading checks the header, the list's position, its
 * length and then each entry before it follows what they point to, and throws Vst3PresetError at
 * the first mismatch.
 */
#include "hosts/vst3/vst3_preset_file.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr char kHeaderId[4] = {'V', 'S', 'T', '3'};
constexpr char kListId[4] = {'L', 'i', 's', 't'};
constexpr int32_t kVersion = 1;
constexpr std::size_t kClassIdDigits = 32;
constexpr std::size_t kHeaderSize = 4 + 4 + kClassIdDigits + 8;
constexpr std::size_t kEntrySize = 4 + 8 + 8;

// Writes into a buffer sized beforehand.
class Writer {
 public:
  // The size must cover everything written later: neither bytes nor little checks for the end of
  // the buffer.
  explicit Writer(std::size_t size) : out(size) {}

  void bytes(const void* data, std::size_t count) {
    // An empty chunk's data pointer may be null, which memcpy must not be given even for a count
    // of 0.
    if (count > 0) std::memcpy(out.data() + at, data, count);
    at += count;
  }
  template <class T>
  void little(T value) {
    // Unsigned, so that the shifts bring in zeros whatever the sign. An int32_t 300 (0x12C) goes
    // out as 2C 01 00 00.
    auto bits = static_cast<std::make_unsigned_t<T>>(value);
    for (std::size_t i = 0; i < sizeof(T); ++i) {
      out[at++] = static_cast<uint8_t>(bits & 0xFFu);
      bits = static_cast<decltype(bits)>(bits >> 8);
    }
  }
  // Moves the buffer out, so nothing may be written afterwards.
  std::vector<uint8_t> done() { return std::move(out); }

 private:
  std::vector<uint8_t> out;
  std::size_t at = 0;
};

// Builds the value from the highest byte down, so 2C 01 00 00 gives 0x12C, 300, on any host byte
// order. The caller must have made sure that sizeof(T) bytes exist at the position.
template <class T>
T getLittle(const std::vector<uint8_t>& bytes, std::size_t at) {
  std::make_unsigned_t<T> bits = 0;
  for (std::size_t i = sizeof(T); i-- > 0;) {
    bits = static_cast<decltype(bits)>((bits << 8) | bytes[at + i]);
  }
  return static_cast<T>(bits);
}

bool sameId(const std::vector<uint8_t>& bytes, std::size_t at, const char* id) {
  return std::memcmp(bytes.data() + at, id, 4) == 0;
}

}  // namespace

// The pointer leads into chunks and holds only until that vector changes.
const Vst3PresetChunk* Vst3Preset::find(const Vst3ChunkId& id) const {
  const auto found =
      std::find_if(chunks.begin(), chunks.end(), [&id](const Vst3PresetChunk& chunk) { return chunk.id == id; });
  return found == chunks.end() ? nullptr : &*found;
}

std::string uidToHex(const vst3::Uid& uid) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text;
  for (char byte : uid.bytes) {
    // A plain char may be signed, and a byte such as 0xAF would then give a negative index. As
    // unsigned, it gives 10 and 15, "AF".
    const auto value = static_cast<unsigned char>(byte);
    text += kDigits[value >> 4];
    text += kDigits[value & 0xF];
  }
  return text;
}

std::optional<vst3::Uid> uidFromHex(const std::string& text) {
  if (text.size() != kClassIdDigits) return std::nullopt;
  auto digit = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  };
  vst3::Uid uid{};
  for (std::size_t i = 0; i < 16; ++i) {
    const int high = digit(text[2 * i]);
    const int low = digit(text[2 * i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    uid.bytes[i] = static_cast<char>(high * 16 + low);
  }
  return uid;
}

std::vector<uint8_t> writeVst3Preset(const Vst3Preset& preset) {
  std::size_t dataSize = 0;
  for (const Vst3PresetChunk& chunk : preset.chunks) dataSize += chunk.data.size();
  // Chunks of 10 and 5 bytes put the list at 48 + 15 = 63 and make the file 63 + 8 + 2 * 20 = 111
  // bytes long.
  const std::size_t listOffset = kHeaderSize + dataSize;
  Writer out(listOffset + 8 + preset.chunks.size() * kEntrySize);
  out.bytes(kHeaderId, 4);
  out.little<int32_t>(kVersion);
  out.bytes(uidToHex(preset.classId).data(), kClassIdDigits);
  out.little(static_cast<int64_t>(listOffset));
  for (const Vst3PresetChunk& chunk : preset.chunks) out.bytes(chunk.data.data(), chunk.data.size());
  out.bytes(kListId, 4);
  out.little(static_cast<int32_t>(preset.chunks.size()));
  // Retraces the order in which the data was written, so this loop and the one above must visit
  // the chunks alike.
  std::size_t offset = kHeaderSize;
  for (const Vst3PresetChunk& chunk : preset.chunks) {
    out.bytes(chunk.id.data(), 4);
    out.little(static_cast<int64_t>(offset));
    out.little(static_cast<int64_t>(chunk.data.size()));
    offset += chunk.data.size();
  }
  return out.done();
}

Vst3Preset readVst3Preset(const std::vector<uint8_t>& bytes) {
  if (bytes.size() < kHeaderSize) throw Vst3PresetError("too short for a preset header");
  if (!sameId(bytes, 0, kHeaderId)) throw Vst3PresetError("not a VST 3 preset (no \"VST3\" header)");
  // Only versions below 1 are refused; higher ones are read with the same layout.
  if (getLittle<int32_t>(bytes, 4) < kVersion) throw Vst3PresetError("unknown preset version");
  const std::optional<vst3::Uid> classId =
      uidFromHex(std::string(bytes.begin() + 8, bytes.begin() + 8 + kClassIdDigits));
  if (!classId) throw Vst3PresetError("the class id is not 32 hexadecimal digits");

  const auto listOffset = getLittle<int64_t>(bytes, 8 + kClassIdDigits);
  // The list's id and count take 8 bytes, so it starts at least that far before the end. The size
  // is already known to be 48 or more, so the subtraction cannot wrap.
  if (listOffset < static_cast<int64_t>(kHeaderSize) ||
      static_cast<uint64_t>(listOffset) > bytes.size() - 8) {
    throw Vst3PresetError("the chunk list lies outside the file");
  }
  const auto list = static_cast<std::size_t>(listOffset);
  if (!sameId(bytes, list, kListId)) throw Vst3PresetError("no chunk list where the header says");
  const auto count = getLittle<int32_t>(bytes, list + 4);
  // Dividing the room left avoids a product that might overflow: 50 bytes after the count hold at
  // most 2 entries.
  if (count < 0 || static_cast<uint64_t>(count) > (bytes.size() - list - 8) / kEntrySize) {
    throw Vst3PresetError("the chunk list is cut short");
  }

  Vst3Preset preset;
  preset.classId = *classId;
  for (std::size_t i = 0; i < static_cast<std::size_t>(count); ++i) {
    const std::size_t entry = list + 8 + i * kEntrySize;
    // The check below subtracts the offset from the list's position because offset + size could
    // overflow with values taken from the file.
    const auto offset = getLittle<int64_t>(bytes, entry + 4);
    const auto size = getLittle<int64_t>(bytes, entry + 12);
    // Chunk data lies between the header and the list.
    if (offset < static_cast<int64_t>(kHeaderSize) || size < 0 || offset > listOffset ||
        size > listOffset - offset) {
      throw Vst3PresetError("a chunk lies outside the data area");
    }
    Vst3PresetChunk chunk;
    std::memcpy(chunk.id.data(), bytes.data() + entry, 4);
    chunk.data.assign(bytes.begin() + offset, bytes.begin() + offset + size);
    preset.chunks.push_back(std::move(chunk));
  }
  return preset;
}
