// The state blob: every program survives a save and a restore into a fresh
// effect, and a broken blob is refused with its reason and changes nothing.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

#include "params/parameter_ids.h"
#include "tests/unit/plugin_fixture.h"

namespace {

using Blob = std::vector<uint8_t>;

// A vector copy, so that a case can shorten or lengthen the bytes as well as overwrite them.
Blob bytesOf(const PluginStateBlob& blob) { return Blob(blob.begin(), blob.end()); }

// The setting of a session with program p: edited, renamed, an attack long
// enough that linking moves hold and decay (which the record does not keep),
// and an editor scale.
void editSession(PluginCore& core, int32_t program) {
  // Selecting comes first because it applies the program's record: done later, it would replace
  // the values set below, and the rename would go to whichever program was current before.
  core.selectProgram(program);
  core.setParameter(kFilterQ, 0.9f);
  core.setParameter(kAttack, 1.0f);
  char name[] = "Edited";
  core.renameCurrentProgram(name);
  core.setEditorScale(1.5f);
}

// Renders 2048 frames as one block and returns left followed by right, 4096 samples, so a single
// comparison covers both channels. The noise starts from a fixed seed, so two cores given the same
// setting hear identical input. Rendering advances the core, so callers compare its values first.
std::vector<float> renderedAfter(PluginCore& core) {
  const std::vector<float> input = noiseBursts(2048);
  StereoBlock audio(input, 0, input.size());
  core.process(audio.block());
  audio.left.insert(audio.left.end(), audio.right.begin(), audio.right.end());
  return audio.left;
}

TEST(PluginState, EveryProgramSurvivesARoundTrip) {
  for (int32_t program = 0; program < kNumPrograms; ++program) {
    TierRig saved;
    editSession(saved.core, program);
    const PluginStateBlob blob = saved.core.saveState();

    TierRig restored;
    ASSERT_EQ(restored.core.restoreState(blob), StateRefusal::kAccepted) << program;
    // Saving again compares the whole blob, including anything the getters below do not report.
    EXPECT_EQ(restored.core.saveState(), blob) << program;
    EXPECT_EQ(restored.core.currentProgram(), program);
    EXPECT_EQ(restored.core.editorScale(), 1.5f);
    for (int32_t i = 0; i < kNumParams; ++i)
      EXPECT_EQ(restored.core.parameterValue(i), saved.core.parameterValue(i))
          << program << " " << i;
    // Every name is compared, not just the edited one, so a rename restored into the wrong program
    // shows up.
    for (int32_t p = 0; p < kNumPrograms; ++p)
      EXPECT_STREQ(restored.core.programName(p), saved.core.programName(p));
    // The engine itself took the setting, not only the values it reports.
    EXPECT_TRUE(sameBits(renderedAfter(restored.core), renderedAfter(saved.core))) << program;
  }
}

// The round trip above compares the live values; this one compares what the program record holds.
// Both sides reselect program 3, which drops the hold and decay moved by linking and leaves the
// recorded values. A restore that set only the live values would fail here.
TEST(PluginState, ProgramRecordsKeepTheirOwnValues) {
  TierRig saved;
  editSession(saved.core, 3);
  TierRig restored;
  ASSERT_EQ(restored.core.restoreState(saved.core.saveState()), StateRefusal::kAccepted);
  // Selecting the program again applies its record, as in the saved session.
  saved.core.selectProgram(3);
  restored.core.selectProgram(3);
  for (int32_t i = 0; i < kNumParams; ++i)
    EXPECT_EQ(restored.core.parameterValue(i), saved.core.parameterValue(i)) << i;
}

// Writes the low byte first: 16 becomes 10 00 00 00 in hex. There is no bounds check, so the blob
// must reach at least to at + 4.
void putWord(Blob& blob, std::size_t at, uint32_t value) {
  for (int k = 0; k < 4; ++k) blob[at + k] = static_cast<uint8_t>(value >> (8 * k));
}
void putFloat(Blob& blob, std::size_t at, float value) {
  putWord(blob, at, std::bit_cast<uint32_t>(value));
}

// Byte offsets into the blob. The words at 4, 8 and 12, which the cases below overwrite by number,
// are the version, the size and the current program. The parameter values follow the scale, four
// bytes each, and the program records follow them.
constexpr std::size_t kScaleAt = 16;
constexpr std::size_t kValuesAt = 20;
constexpr std::size_t kProgramsAt = kValuesAt + kNumParams * 4;

struct BrokenBlob {
  const char* name;
  // A std::function rather than a plain function pointer, because the NaN cases capture their
  // value.
  std::function<void(Blob&)> breakIt;
  StateRefusal refusal;
};

TEST(PluginState, BrokenBlobsAreRefusedAndChangeNothing) {
  const float nan = std::nanf("");
  const BrokenBlob cases[] = {
      {"empty", [](Blob& b) { b.clear(); }, StateRefusal::kTruncated},
      {"cut in the header", [](Blob& b) { b.resize(11); }, StateRefusal::kTruncated},
      {"cut after the header", [](Blob& b) { b.resize(100); }, StateRefusal::kTruncated},
      {"one byte short", [](Blob& b) { b.pop_back(); }, StateRefusal::kTruncated},
      {"wrong magic", [](Blob& b) { b[0] = 'X'; }, StateRefusal::kForeign},
      {"version 0", [](Blob& b) { putWord(b, 4, 0); }, StateRefusal::kForeign},
      {"newer version", [](Blob& b) { putWord(b, 4, kPluginStateVersion + 1); },
       StateRefusal::kNewerVersion},
      {"size field too small",
       [](Blob& b) {
         // The field and the real length agree on 2000, so the blob is not shorter than it claims
         // and the refusal is for the size itself, not for truncation.
         putWord(b, 8, 2000);
         b.resize(2000);
       },
       StateRefusal::kWrongSize},
      {"a byte too many", [](Blob& b) { b.push_back(0); }, StateRefusal::kWrongSize},
      {"NaN value", [nan](Blob& b) { putFloat(b, kValuesAt + 4 * kFilterQ, nan); },
       StateRefusal::kNotANumber},
      {"infinite value", [](Blob& b) { putFloat(b, kValuesAt, INFINITY); },
       StateRefusal::kNotANumber},
      {"NaN in a program",
       [nan](Blob& b) {
         // The last value of record 15: past 15 whole records, the 24 name bytes and 29 floats, so
         // 140 bytes into that record. A check that stopped early would miss it.
         putFloat(b, kProgramsAt + 15 * kPluginStateProgramBytes + 24 + 4 * 29, nan);
       },
       StateRefusal::kNotANumber},
      {"NaN editor scale", [nan](Blob& b) { putFloat(b, kScaleAt, nan); },
       StateRefusal::kNotANumber},
      {"negative editor scale", [](Blob& b) { putFloat(b, kScaleAt, -1.0f); },
       StateRefusal::kNegativeScale},
      {"program 16", [](Blob& b) { putWord(b, 12, 16); }, StateRefusal::kNoSuchProgram},
      {"program -1", [](Blob& b) { putWord(b, 12, 0xFFFFFFFFu); }, StateRefusal::kNoSuchProgram},
      {"unterminated name",
       [](Blob& b) { std::memset(&b[kProgramsAt + 2 * kPluginStateProgramBytes], 'a', 24); },
       StateRefusal::kUnterminatedName},
  };

  TierRig source;
  // Program 5 here and 11 in the target, so even a partly applied blob would alter the target's
  // saved state.
  editSession(source.core, 5);
  const Blob good = bytesOf(source.core.saveState());
  for (const BrokenBlob& c : cases) {
    Blob broken = good;
    c.breakIt(broken);
    TierRig target;
    editSession(target.core, 11);
    const PluginStateBlob before = target.core.saveState();
    // Counted after the edits, which may report changes themselves; a refused restore must add no
    // message to the host or the editor.
    const std::size_t toldBefore = target.output.count();
    EXPECT_EQ(target.core.restoreState(broken), c.refusal) << c.name;
    EXPECT_EQ(target.core.saveState(), before) << c.name;
    EXPECT_EQ(target.output.count(), toldBefore) << c.name;
  }
  // The unbroken blob is accepted by the same target.
  TierRig target;
  // Shows that the refusals above come from the damage and not from the blob they all start from.
  EXPECT_EQ(target.core.restoreState(good), StateRefusal::kAccepted);
}

}  // namespace
