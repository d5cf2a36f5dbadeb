/*
 * Reads and writes program and bank files whose numbers are big-endian, and describes them in
 * words. Reading goes from readPresetFile, which checks the file itself, to parsePresetFile, which
 * picks the program or bank reader by the kind word; a ByteReader carries the position through all
 * of them and refuses to pass the end. Faults found on the way are thrown as ToolError with the
 * file's name in the text. Writing builds the same layout in a ByteWriter and fills in each size
 * field once the bytes it counts exist.
 */
#include "presets/preset_file.h"

#include <sys/stat.h>

#include <algorithm>
#include <bit>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "cli/tool_error.h"
#include "hosts/vst2/vst_report_texts.h"

namespace {

// Packs four characters with the first in the highest byte, matching the order in which readInt
// assembles a word: "CcnK" becomes 0x43636E4B. The casts to unsigned char keep a character above
// 0x7F from spreading its sign into the other bytes.
constexpr int32_t magicWord(const char (&text)[5]) {
  return static_cast<int32_t>((static_cast<uint32_t>(static_cast<unsigned char>(text[0])) << 24) |
                              (static_cast<uint32_t>(static_cast<unsigned char>(text[1])) << 16) |
                              (static_cast<uint32_t>(static_cast<unsigned char>(text[2])) << 8) |
                              static_cast<uint32_t>(static_cast<unsigned char>(text[3])));
}

constexpr int32_t kFileMagic = magicWord("CcnK");
constexpr int32_t kProgramValuesMagic = magicWord("FxCk");
constexpr int32_t kProgramChunkMagic = magicWord("FPCh");
constexpr int32_t kBankValuesMagic = magicWord("FxBk");
constexpr int32_t kBankChunkMagic = magicWord("FBCh");

// Magic, size, kind, version, ID, effect version, parameter count, name.
constexpr int64_t kProgramHeaderBytes = 7 * 4 + static_cast<int64_t>(kPresetNameBytes);
// Magic, size, kind, version, ID, effect version, program count, reserved.
constexpr int64_t kBankReservedBytes = 128;
constexpr int64_t kBankHeaderBytes = 7 * 4 + kBankReservedBytes;
// The size field counts everything after itself.
constexpr int64_t kSizeFieldEnd = 8;

// Preset files are small; a chunk of a sampler may be a few megabytes. A
// bigger file is not a preset, and reading it whole would only waste memory.
constexpr uintmax_t kLargestPresetFile = uintmax_t{1} << 30;

std::string magicText(int32_t word) {
  // Shown in quotes when printable, so that a text or WAV file is recognisable.
  const std::string text = uniqueIdText(word);
  // Searching backwards from position 0 can match only at the very start, so this tests for the
  // prefix 0x. Such a text stays without quotes.
  return text.rfind("0x", 0) == 0 ? text : "'" + text + "'";
}

// Meant for values that failed isfinite, so whatever is not NaN must be an infinity.
std::string describeValue(float value) { return std::isnan(value) ? "not a number" : "infinite"; }

// A cursor over the file's bytes. The reading methods call require before they touch the data, so
// a short file ends in a ToolError instead of a read past the end. It holds the name by reference
// and the bytes as a span, so both must outlive it.
class ByteReader {
 public:
  ByteReader(std::span<const uint8_t> data, const std::string& displayName)
      : bytes(data), name(displayName) {}

  int64_t position() const { return static_cast<int64_t>(offset); }
  int64_t size() const { return static_cast<int64_t>(bytes.size()); }

  // Fails unless count more bytes are there.
  void require(int64_t count) const {
    // Compares with what is left instead of adding to the position, so a large count cannot
    // overflow the test. At position 8 of 20 bytes, a count of 16 exceeds the remaining 12 and the
    // message asks for at least 24. The count must not be negative; readCount sees to that for
    // counts taken from the file.
    if (count > size() - position()) {
      throw ToolError(name + " is truncated: it ends after " + std::to_string(size()) +
                      " bytes, where its contents need at least " +
                      std::to_string(position() + count));
    }
  }

  int32_t readInt() {
    require(4);
    // Each byte is widened to uint32_t before it is shifted, because a byte above 0x7F moved up by
    // 24 would not fit a signed int. The bytes 00 00 01 2C give 300.
    const uint32_t word = (uint32_t{bytes[offset]} << 24) | (uint32_t{bytes[offset + 1]} << 16) |
                          (uint32_t{bytes[offset + 2]} << 8) | uint32_t{bytes[offset + 3]};
    offset += 4;
    return static_cast<int32_t>(word);
  }

  float readFloat() { return std::bit_cast<float>(readInt()); }

  std::string readName() {
    require(static_cast<int64_t>(kPresetNameBytes));
    const auto* start = reinterpret_cast<const char*>(bytes.data() + offset);
    // The whole field is passed over however short the name is. strnlen then stops at the field's
    // end, so a name without a terminator is taken at full length.
    offset += kPresetNameBytes;
    return std::string(start, strnlen(start, kPresetNameBytes));
  }

  std::vector<uint8_t> readBytes(int64_t count) {
    require(count);
    const auto first = bytes.begin() + static_cast<std::ptrdiff_t>(offset);
    offset += static_cast<std::size_t>(count);
    return {first, first + static_cast<std::ptrdiff_t>(count)};
  }

  void skip(int64_t count) {
    require(count);
    offset += static_cast<std::size_t>(count);
  }

 private:
  std::span<const uint8_t> bytes;
  const std::string& name;
  std::size_t offset = 0;
};

// Grows a file in memory, front to back. Size fields are the exception: they are written as 0
// first and overwritten by fillSizeField.
class ByteWriter {
 public:
  void writeInt(int32_t value) {
    const auto word = static_cast<uint32_t>(value);
    for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<uint8_t>(word >> shift));
  }
  void writeFloat(float value) { writeInt(std::bit_cast<int32_t>(value)); }
  void writeName(const std::string& name) {
    // One byte less than the field holds, so that at least one zero follows the name.
    const std::string stored = truncatedName(name, kPresetNameBytes - 1);
    bytes.insert(bytes.end(), stored.begin(), stored.end());
    bytes.insert(bytes.end(), kPresetNameBytes - stored.size(), 0);
  }
  void writeBytes(const std::vector<uint8_t>& data) { bytes.insert(bytes.end(), data.begin(), data.end()); }
  void writeZeros(std::size_t count) { bytes.insert(bytes.end(), count, 0); }

  // Writes the size field that starts at offset: everything that follows it.
  void fillSizeField(std::size_t sizeFieldOffset) {
    // Call it only when the record is complete, since it counts up to the current end. The 4
    // leaves out the field itself: with 100 bytes written and the field at offset 4, the size is
    // 92, the same count the parser expects after its first 8 bytes.
    const auto size = static_cast<uint32_t>(bytes.size() - sizeFieldOffset - 4);
    for (int i = 0; i < 4; ++i) {
      bytes[sizeFieldOffset + static_cast<std::size_t>(i)] =
          static_cast<uint8_t>(size >> (24 - 8 * i));
    }
  }

  std::vector<uint8_t> bytes;
};

int32_t readCount(ByteReader& reader, const std::string& name, const char* what) {
  const int32_t count = reader.readInt();
  // Callers turn the count into a container size or a distance, where a negative number would
  // become a huge one or move backwards.
  if (count < 0) {
    throw ToolError(name + " gives a negative " + what + " (" + std::to_string(count) + ")");
  }
  return count;
}

// The text in where goes directly behind the file name, so it is either empty or begins with a
// space. The message can name only 1 or 2 as the newest version.
void readVersion(ByteReader& reader, const std::string& name, int32_t newest,
                 const std::string& where) {
  const int32_t version = reader.readInt();
  if (version < 1 || version > newest) {
    throw ToolError(name + where + " has format version " + std::to_string(version) +
                    ", which is not " + (newest == 1 ? "1" : "1 or 2"));
  }
}

std::vector<float> readValues(ByteReader& reader, int32_t count, const std::string& name,
                              const std::string& program) {
  // Checked before the vector is allocated, so a damaged count in a short file is reported as
  // truncation and does not claim gigabytes. The product is formed in 64 bits, as a count above
  // 536870911 times 4 would overflow an int32_t.
  reader.require(int64_t{count} * 4);
  std::vector<float> values(static_cast<std::size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    const float value = reader.readFloat();
    if (!std::isfinite(value)) {
      throw ToolError(name + " holds a value that is " + describeValue(value) +
                      " for parameter " + std::to_string(i) + program);
    }
    values[static_cast<std::size_t>(i)] = value;
  }
  return values;
}

std::vector<uint8_t> readChunk(ByteReader& reader, const std::string& name) {
  const int32_t size = readCount(reader, name, "chunk size");
  // The size is known to be non-negative here, and readBytes checks it against the file before
  // copying.
  return reader.readBytes(size);
}

// One program record inside a value bank, which must be of the bank's effect
// and hold as many parameters as the bank's other programs.
PresetProgram readBankProgram(ByteReader& reader, const PresetFile& bank, int32_t index,
                              const std::string& name) {
  const std::string where = " (program " + std::to_string(index) + " of the bank)";
  // All three words are read before any is judged, so the message can show both marks.
  const int32_t magic = reader.readInt();
  const int32_t size = reader.readInt();
  const int32_t kind = reader.readInt();
  if (magic != kFileMagic || kind != kProgramValuesMagic) {
    throw ToolError(name + where + " is no program of parameter values: it is marked " +
                    magicText(magic) + " " + magicText(kind) + ", not 'CcnK' 'FxCk'");
  }
  readVersion(reader, name, 1, where);
  const int32_t id = reader.readInt();
  if (id != bank.effectId) {
    throw ToolError(name + where + " is for the effect " + magicText(id) +
                    ", but the bank is for " + magicText(bank.effectId));
  }
  reader.readInt();  // the effect version, which the bank gives once for all
  const int32_t count = readCount(reader, name + where, "parameter count");
  // Program 0 sets the standard: readBankFile stores its count in the bank after reading it, so at
  // index 0 there is nothing to compare with yet.
  if (index > 0 && count != bank.parameterCount) {
    throw ToolError(name + where + " holds " + std::to_string(count) +
                    " parameters, but program 0 holds " + std::to_string(bank.parameterCount));
  }
  // The size field leaves out the magic and itself, 8 bytes together. A record with 30 parameters
  // therefore needs 7 * 4 - 8 + 120 = 140 bytes plus the name field. The size is checked before
  // the name and values are read, so a mismatch is reported for this record and not as a fault in
  // the next one.
  const int64_t expectedSize = kProgramHeaderBytes - kSizeFieldEnd + int64_t{count} * 4;
  if (size != expectedSize) {
    throw ToolError(name + where + " has a size field of " + std::to_string(size) +
                    " bytes, but its " + std::to_string(count) + " parameters make " +
                    std::to_string(expectedSize));
  }
  PresetProgram program;
  program.name = reader.readName();
  program.values = readValues(reader, count, name, " of program " + std::to_string(index));
  return program;
}

// Expects the caller to have read magic, size and kind and to have set opaque, which decides
// whether a chunk or plain values follow the name. With a chunk the program keeps its name but has
// no values, and parameterCount is just what the header says.
void readProgramFile(ByteReader& reader, PresetFile& preset, const std::string& name) {
  readVersion(reader, name, 1, "");
  preset.formatVersion = 1;
  preset.effectId = reader.readInt();
  preset.effectVersion = reader.readInt();
  preset.parameterCount = readCount(reader, name, "parameter count");
  PresetProgram program;
  program.name = reader.readName();
  if (preset.opaque) {
    preset.chunk = readChunk(reader, name);
  } else {
    program.values = readValues(reader, preset.parameterCount, name, "");
  }
  preset.programs.push_back(std::move(program));
}

void readBankFile(ByteReader& reader, PresetFile& preset, const std::string& name) {
  const int32_t version = reader.readInt();
  if (version < 1 || version > 2) {
    throw ToolError(name + " has format version " + std::to_string(version) +
                    ", which is not 1 or 2");
  }
  preset.formatVersion = version;
  preset.effectId = reader.readInt();
  preset.effectVersion = reader.readInt();
  preset.programCount = readCount(reader, name, "program count");
  // Checked as a whole first, so a file that ends inside the reserved area is reported the same
  // way for both versions.
  reader.require(kBankReservedBytes);
  if (version == 2) {
    const int32_t current = reader.readInt();
    // A bank without programs has no valid number to compare with, so there any current program
    // that is not negative is accepted.
    if (current < 0 || (preset.programCount > 0 && current >= preset.programCount)) {
      throw ToolError(name + " names program " + std::to_string(current) +
                      " as current, but it holds programs 0 to " +
                      std::to_string(preset.programCount - 1));
    }
    preset.currentProgram = current;
    // Version 2 keeps the current program in the first 4 of the 128 reserved bytes, which leaves
    // 124 to pass over.
    reader.skip(kBankReservedBytes - 4);
  } else {
    reader.skip(kBankReservedBytes);
  }
  if (preset.opaque) {
    preset.chunk = readChunk(reader, name);
    return;
  }
  // Every record is at least a header long: a huge count in a short file is
  // found truncated before anything is reserved for it.
  reader.require(int64_t{preset.programCount} * kProgramHeaderBytes);
  preset.programs.reserve(static_cast<std::size_t>(preset.programCount));
  for (int32_t i = 0; i < preset.programCount; ++i) {
    preset.programs.push_back(readBankProgram(reader, preset, i, name));
    // Must happen before the second record is read, because readBankProgram compares the later
    // records with this count.
    if (i == 0) preset.parameterCount = static_cast<int32_t>(preset.programs[0].values.size());
  }
}

}  // namespace

PresetFile parsePresetFile(std::span<const uint8_t> bytes, const std::string& name) {
  ByteReader reader(bytes, name);
  // Tested ahead of readInt so that a tiny or empty file gets a message of its own.
  if (bytes.size() < 4) {
    throw ToolError(name + " is truncated: it has " + std::to_string(bytes.size()) +
                    " bytes, too few for a preset file");
  }
  const int32_t magic = reader.readInt();
  if (magic != kFileMagic) {
    throw ToolError(name + " is not a preset file: it begins with " + magicText(magic) +
                    ", not 'CcnK'");
  }
  const int32_t size = reader.readInt();
  const int32_t kind = reader.readInt();
  PresetFile preset;
  if (kind == kProgramValuesMagic || kind == kProgramChunkMagic) {
    preset.kind = PresetKind::kProgram;
    preset.opaque = kind == kProgramChunkMagic;
    readProgramFile(reader, preset, name);
  } else if (kind == kBankValuesMagic || kind == kBankChunkMagic) {
    preset.kind = PresetKind::kBank;
    preset.opaque = kind == kBankChunkMagic;
    readBankFile(reader, preset, name);
  } else {
    throw ToolError(name + " is neither a program nor a bank: it is marked " + magicText(kind) +
                    ", not 'FxCk', 'FPCh', 'FxBk' or 'FBCh'");
  }
  // Compared only after the contents were read, so a file cut short is reported as truncated and
  // not as having a wrong size field. The sum is formed in 64 bits, where a size near the int32_t
  // limit cannot overflow. A file of 300 bytes must state 292.
  if (int64_t{size} + kSizeFieldEnd != reader.size()) {
    throw ToolError(name + " has a size field of " + std::to_string(size) + " bytes, but " +
                    std::to_string(reader.size() - kSizeFieldEnd) + " bytes follow it");
  }
  // The size field can agree with the file's length while the contents end earlier; this catches
  // the bytes left over.
  if (reader.position() != reader.size()) {
    throw ToolError(name + " has " + std::to_string(reader.size() - reader.position()) +
                    " bytes after the end of its " +
                    (preset.kind == PresetKind::kBank ? "bank" : "program"));
  }
  return preset;
}

std::vector<uint8_t> serializePresetFile(const PresetFile& preset) {
  ByteWriter out;
  // Serves a program file and each record inside a value bank, which share this header. The size
  // stays 0 until the caller runs fillSizeField on the record.
  auto writeProgramHeader = [&out](int32_t kind, int32_t id, int32_t effectVersion,
                                   int32_t parameters, const std::string& programName) {
    out.writeInt(kFileMagic);
    out.writeInt(0);  // size, filled in at the end
    out.writeInt(kind);
    out.writeInt(1);
    out.writeInt(id);
    out.writeInt(effectVersion);
    out.writeInt(parameters);
    out.writeName(programName);
  };
  auto writeValues = [&out](const std::vector<float>& values) {
    for (float value : values) out.writeFloat(value);
  };
  auto writeChunk = [&out, &preset] {
    out.writeInt(static_cast<int32_t>(preset.chunk.size()));
    out.writeBytes(preset.chunk);
  };

  if (preset.kind == PresetKind::kProgram) {
    // A preset without programs is written as one program with no values, so the file is still
    // complete.
    const PresetProgram empty;
    const PresetProgram& program = preset.programs.empty() ? empty : preset.programs.front();
    if (preset.opaque) {
      writeProgramHeader(kProgramChunkMagic, preset.effectId, preset.effectVersion,
                         preset.parameterCount, program.name);
      writeChunk();
    } else {
      // The count comes from the values that are really written, so header and contents agree even
      // if parameterCount differs. The chunk form above has no values to count and passes
      // parameterCount on.
      writeProgramHeader(kProgramValuesMagic, preset.effectId, preset.effectVersion,
                         static_cast<int32_t>(program.values.size()), program.name);
      writeValues(program.values);
    }
    out.fillSizeField(4);
    return out.bytes;
  }

  out.writeInt(kFileMagic);
  out.writeInt(0);
  out.writeInt(preset.opaque ? kBankChunkMagic : kBankValuesMagic);
  // Only version 2 has a place for the current program, so its presence chooses the version. A
  // bank read as version 1 is therefore written as version 1 again.
  out.writeInt(preset.currentProgram ? 2 : 1);
  out.writeInt(preset.effectId);
  out.writeInt(preset.effectVersion);
  out.writeInt(preset.opaque ? preset.programCount : static_cast<int32_t>(preset.programs.size()));
  if (preset.currentProgram) {
    out.writeInt(*preset.currentProgram);
    out.writeZeros(kBankReservedBytes - 4);
  } else {
    out.writeZeros(kBankReservedBytes);
  }
  if (preset.opaque) {
    writeChunk();
  } else {
    for (const PresetProgram& program : preset.programs) {
      // Each record's size field lies 4 bytes after its own start, behind the magic. The first
      // record starts at 7 * 4 + 128 = 156, so its size field is at 160.
      const std::size_t start = out.bytes.size();
      writeProgramHeader(kProgramValuesMagic, preset.effectId, preset.effectVersion,
                         static_cast<int32_t>(program.values.size()), program.name);
      writeValues(program.values);
      out.fillSizeField(start + 4);
    }
  }
  // Comes last because the bank's size covers all the records or the chunk.
  out.fillSizeField(4);
  return out.bytes;
}

std::optional<PresetKind> presetKindForName(const std::string& path) {
  // Looks only at the name, not at the contents. "Lead.FXP" counts as a program, while a file
  // called just ".fxp" has no extension for std::filesystem and gives nullopt.
  std::string extension = std::filesystem::path(path).extension().string();
  // tolower is undefined for negative values, which a plain char above 0x7F can be.
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (extension == ".fxp") return PresetKind::kProgram;
  if (extension == ".fxb") return PresetKind::kBank;
  return std::nullopt;
}

std::string truncatedName(const std::string& name, std::size_t maxBytes) {
  // A cut before a UTF-8 continuation byte would leave a character in halves.
  std::size_t length = std::min(name.size(), maxBytes);
  // Steps back while the first byte cut off is a continuation byte. "Zoë" is 5A 6F C3 AB: with
  // maxBytes 3 the cut falls before AB, moves to 2 before C3 and leaves "Zo". The test against
  // name.size() keeps a name that fits whole and avoids reading behind it.
  while (length > 0 && length < name.size() &&
         (static_cast<unsigned char>(name[length]) & 0xC0u) == 0x80u) {
    --length;
  }
  return name.substr(0, length);
}

PresetFile readPresetFile(const std::string& path) {
  struct stat status {};
  if (stat(path.c_str(), &status) != 0) {
    throw ToolError("cannot open the preset file " + path + ": " + std::strerror(errno));
  }
  // Tested before opening, since opening a named pipe could wait for a writer and a directory has
  // no contents to parse.
  if (!S_ISREG(status.st_mode)) throw ToolError("the preset file " + path + " is not a file");
  if (static_cast<uintmax_t>(status.st_size) > kLargestPresetFile) {
    throw ToolError(path + " is not a preset file: it has " + std::to_string(status.st_size) +
                    " bytes");
  }
  std::ifstream file(path, std::ios::binary);
  if (!file) throw ToolError("cannot open the preset file " + path + ": " + std::strerror(errno));
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file),
                                   std::istreambuf_iterator<char>()};
  if (file.bad()) throw ToolError("cannot read the preset file " + path);
  return parsePresetFile(bytes, path);
}

// Gives a phrase without a capital or full stop, to be put into a sentence, such as "bank of 8
// programs of 30 parameter values each". For a value bank the parameter count is that of program
// 0, which the parser has made the others match.
std::string presetDescription(const PresetFile& preset) {
  const std::string chunk = "an opaque chunk of " + std::to_string(preset.chunk.size()) + " bytes";
  if (preset.kind == PresetKind::kProgram) {
    return preset.opaque ? "program as " + chunk
                         : "program of " + std::to_string(preset.parameterCount) + " parameter values";
  }
  const std::string programs = "bank of " + std::to_string(preset.programCount) + " programs";
  return preset.opaque ? programs + " as " + chunk
                       : programs + " of " + std::to_string(preset.parameterCount) +
                             " parameter values each";
}
