// The .fxp/.fxb format on its own: files assembled byte by byte are read as
// the format defines them, written back to the same bytes, and every kind of
// broken file is refused with a sentence that says what is wrong.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "cli/tool_error.h"
#include "presets/preset_file.h"
#include "tests/tool/preset_bytes.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Feeds byte vectors to parsePresetFile, checks the fields it returns, and requires
// serializePresetFile to give back the same bytes. Broken inputs are mostly derived from a sound
// file by changing one spot, so that a particular check has to catch each; a table pairs them with
// words their message must contain. The patches rely on fixed offsets: size at 4, kind at 8,
// format version at 12, effect ID at 16, program or parameter count at 24. Integers are
// overwritten in place in big-endian order, so four bytes must exist at the given offset.
void putInt(Bytes& bytes, std::size_t offset, int32_t value) {
  Bytes word = PresetBytes().int32(value).data;
  std::copy(word.begin(), word.end(), bytes.begin() + static_cast<std::ptrdiff_t>(offset));
}

TEST(PresetFormat, ReadsAProgramWrittenByHandAndWritesTheSameBytes) {
  const Bytes bytes = handMadeProgram("Hand Made", 0.75f, 0.25f);
  const PresetFile preset = parsePresetFile(bytes, "hand.fxp");
  EXPECT_EQ(preset.kind, PresetKind::kProgram);
  EXPECT_FALSE(preset.opaque);
  // The first character of the ID lands in the highest byte, following the file's big-endian
  // order.
  EXPECT_EQ(preset.effectId, ('p' << 24) | ('g' << 16) | ('F' << 8) | 'x');
  EXPECT_EQ(preset.effectVersion, 3);
  EXPECT_EQ(preset.parameterCount, 2);
  ASSERT_EQ(preset.programs.size(), 1u);
  EXPECT_EQ(preset.programs[0].name, "Hand Made");
  EXPECT_EQ(preset.programs[0].values, (std::vector<float>{0.75f, 0.25f}));
  EXPECT_EQ(serializePresetFile(preset), bytes);
}

// Beyond the field checks, the byte comparison covers the size fields of the bank and its
// programs, which the parsed structure is not asked about here.
TEST(PresetFormat, ReadsABankWrittenByHandAndWritesTheSameBytes) {
  const Bytes bytes = handMadeBank();
  const PresetFile preset = parsePresetFile(bytes, "hand.fxb");
  EXPECT_EQ(preset.kind, PresetKind::kBank);
  EXPECT_EQ(preset.formatVersion, 2);
  EXPECT_EQ(preset.currentProgram, 1);
  EXPECT_EQ(preset.programCount, 3);
  EXPECT_EQ(preset.parameterCount, 2);
  ASSERT_EQ(preset.programs.size(), 3u);
  EXPECT_EQ(preset.programs[1].name, "Beta");
  EXPECT_EQ(preset.programs[2].values, (std::vector<float>{0.0f, 1.0f}));
  EXPECT_EQ(serializePresetFile(preset), bytes);

  // Version 1 has no current program; its reserved bytes are all zero.
  Bytes first = bytes;
  // Offset 12 holds the format version and offset 28 the current program, which becomes part of
  // the zero reserve.
  putInt(first, 12, 1);
  putInt(first, 28, 0);
  const PresetFile old = parsePresetFile(first, "old.fxb");
  EXPECT_FALSE(old.currentProgram);
  // Writing has to keep version 1 as it was read; raising it to 2 would change the bytes.
  EXPECT_EQ(serializePresetFile(old), first);
}

TEST(PresetFormat, ReadsTheChunkFormsWrittenByHand) {
  // The zero and the 255 catch code that treats a chunk as text or stops at a terminator.
  const Bytes chunk = {1, 2, 3, 0, 255};
  // The size field leaves out the first 8 bytes. Header and name take 56 bytes and the chunk's
  // length 4, so it is 60 - 8 = 52 plus the 5 chunk bytes.
  const Bytes program = PresetBytes()
                            .tag("CcnK").int32(52 + 5).tag("FPCh").int32(1).tag("ckFx").int32(3)
                            .int32(2).name("Opaque").int32(5).bytes(chunk)
                            .data;
  const PresetFile opaqueProgram = parsePresetFile(program, "chunk.fxp");
  EXPECT_TRUE(opaqueProgram.opaque);
  EXPECT_EQ(opaqueProgram.chunk, chunk);
  EXPECT_EQ(opaqueProgram.programs.at(0).name, "Opaque");
  // The file gives a count of two parameters, but their values are inside the chunk, so none can
  // be listed.
  EXPECT_TRUE(opaqueProgram.programs[0].values.empty());
  EXPECT_EQ(serializePresetFile(opaqueProgram), program);

  // The bank header takes 156 bytes and the chunk's length 4, which gives 160 - 8 = 152 plus the
  // chunk.
  const Bytes bank = PresetBytes()
                         .tag("CcnK").int32(152 + 5).tag("FBCh").int32(2).tag("ckFx").int32(3)
                         .int32(3).int32(2).zeros(124).int32(5).bytes(chunk)
                         .data;
  const PresetFile opaqueBank = parsePresetFile(bank, "chunk.fxb");
  EXPECT_TRUE(opaqueBank.opaque);
  EXPECT_EQ(opaqueBank.kind, PresetKind::kBank);
  EXPECT_EQ(opaqueBank.programCount, 3);
  EXPECT_EQ(opaqueBank.currentProgram, 2);
  EXPECT_EQ(opaqueBank.chunk, chunk);
  EXPECT_EQ(serializePresetFile(opaqueBank), bank);
}

TEST(PresetFormat, ANameTooLongForItsFieldIsCutBetweenCharacters) {
  PresetFile preset = parsePresetFile(handMadeProgram("x", 0.0f, 0.0f), "x.fxp");
  // 26 ASCII letters and a two-byte letter that would straddle the 27-byte limit.
  preset.programs[0].name = std::string(26, 'a') + "\xC3\xA9" + "tail";
  // The name is 26 + 2 + 4 = 32 bytes long in memory. A plain cut at 27 would keep the first byte
  // of the two-byte letter and leave invalid UTF-8, so the whole letter has to go.
  const PresetFile back = parsePresetFile(serializePresetFile(preset), "x.fxp");
  EXPECT_EQ(back.programs[0].name, std::string(26, 'a'));
}

struct BrokenFile {
  const char* what;
  Bytes bytes;
  std::vector<std::string> messageParts;
};

// Takes the bytes by value, so the caller's sound file stays intact for the next case.
Bytes changed(Bytes bytes, std::size_t offset, int32_t value) {
  putInt(bytes, offset, value);
  return bytes;
}

Bytes cut(Bytes bytes, std::size_t size) {
  bytes.resize(size);
  return bytes;
}

// The tested value is the right gain, so messages must speak of parameter 1, counted from 0.
Bytes withValue(float value) { return handMadeProgram("v", 0.5f, value); }

std::vector<BrokenFile> brokenFiles() {
  const Bytes program = handMadeProgram("p", 0.5f, 0.5f);
  const Bytes bank = handMadeBank();
  Bytes trailing = program;
  trailing.insert(trailing.end(), 4, 0);
  // The size field is raised to match the four extra bytes, 68 - 8 = 60; otherwise the size
  // mismatch could be reported instead of the surplus.
  putInt(trailing, 4, 60);
  Bytes wave = program;
  std::copy_n("RIFF", 4, wave.begin());
  Bytes kind = program;
  std::copy_n("FxXX", 4, kind.begin() + 8);
  // The second program of the bank starts at 156 + 64.
  constexpr std::size_t kSecond = 220;
  Bytes foreignProgram = bank;
  // Offset 16 within a program record is its effect ID, so the bank header still says 'pgFx' while
  // program 1 disagrees.
  std::copy_n("zzFx", 4, foreignProgram.begin() + kSecond + 16);
  // The chunk's length sits at offset 56 and is correct here; two cases below change it to 6, one
  // more than the bytes present, and to -5.
  const Bytes chunkProgram = PresetBytes()
                                 .tag("CcnK").int32(52 + 5).tag("FPCh").int32(1).tag("ckFx")
                                 .int32(3).int32(2).name("c").int32(5).bytes({1, 2, 3, 4, 5})
                                 .data;
  // Neighbouring cases fix which fault is named. Cut to 62 bytes, the file lacks part of its
  // second value and is truncated; with all 64 bytes and a size field of 60, the field itself is
  // blamed. The largest 32-bit count must also end as truncated, although four bytes for each
  // value would overflow 32 bits.
  return {
      {"a WAV file", wave, {"is not a preset file", "'RIFF'", "'CcnK'"}},
      {"an unknown kind", kind, {"neither a program nor a bank", "'FxXX'"}},
      {"three bytes", cut(program, 3), {"is truncated", "3 bytes"}},
      {"cut in the header", cut(program, 30), {"is truncated", "ends after 30 bytes"}},
      {"cut in the values", cut(program, 62), {"is truncated", "ends after 62 bytes", "64"}},
      {"a size field too large", changed(program, 4, 60), {"size field of 60 bytes", "56 bytes follow"}},
      {"a size field too small", changed(program, 4, 52), {"size field of 52 bytes", "56 bytes follow"}},
      {"bytes after the program", trailing, {"4 bytes after the end of its program"}},
      {"a negative parameter count", changed(program, 24, -2), {"negative parameter count (-2)"}},
      {"a huge parameter count", changed(program, 24, std::numeric_limits<int32_t>::max()),
       {"is truncated"}},
      {"a value that is not a number", withValue(std::numeric_limits<float>::quiet_NaN()),
       {"not a number", "parameter 1"}},
      {"an infinite value", withValue(-std::numeric_limits<float>::infinity()),
       {"infinite", "parameter 1"}},
      {"a program of format version 2", changed(program, 12, 2), {"format version 2", "not 1"}},
      {"a bank of format version 3", changed(bank, 12, 3), {"format version 3", "not 1 or 2"}},
      {"a bank cut in a program", cut(bank, 300), {"is truncated", "ends after 300 bytes"}},
      {"a bank program of another effect", foreignProgram,
       {"program 1 of the bank", "'zzFx'", "'pgFx'"}},
      {"bank programs of different sizes", changed(bank, kSecond + 24, 1),
       {"program 1 of the bank", "holds 1 parameters", "program 0 holds 2"}},
      {"a bank program with a wrong size field", changed(bank, kSecond + 4, 60),
       {"program 1 of the bank", "size field of 60"}},
      {"a current program outside the bank", changed(bank, 28, 3),
       {"names program 3 as current", "programs 0 to 2"}},
      {"a negative program count", changed(bank, 24, -1), {"negative program count"}},
      {"a chunk longer than the file", changed(chunkProgram, 56, 6), {"is truncated"}},
      {"a negative chunk size", changed(chunkProgram, 56, -5), {"negative chunk size"}},
  };
}

TEST(PresetFormat, BrokenFilesAreRefusedWithOneSentenceThatSaysWhy) {
  for (const BrokenFile& file : brokenFiles()) {
    SCOPED_TRACE(file.what);
    try {
      parsePresetFile(file.bytes, "broken.fxp");
      // Reached when the parser throws nothing. The failure is non-fatal, so the remaining files
      // are still tried.
      ADD_FAILURE() << "accepted";
    } catch (const ToolError& error) {
      const std::string message = error.what();
      // The message has to open with the file name handed to the parser.
      EXPECT_EQ(message.rfind("broken.fxp", 0), 0u) << message;
      EXPECT_EQ(message.find('\n'), std::string::npos) << message;
      for (const std::string& part : file.messageParts) {
        EXPECT_NE(message.find(part), std::string::npos) << "missing \"" << part << "\" in " << message;
      }
    }
  }
}

}  // namespace
