#include "params/parameter_catalogue.h"

#include <array>
#include <cstdio>
#include <span>

#include "engine/sorvo_engine.h"
#include "params/parameter_ids.h"
#include "params/stored_values.h"
#include "params/switch_positions.h"

namespace {

constexpr const char* kBlankLabel = "    ";

enum class DisplayKind : uint8_t {
  kStartIsEnd,  // the boolean, not the value that was set
  kNumber,      // shown(stored value) with two decimals
  kOnOff,       // off text at exactly 0.0, on text otherwise
  kSteps,       // the text of the stored step number
  kLfoRate,     // the rate the LFO really runs at, from its phase increment
};

// Blanks after the number; the number is always preceded by two.
constexpr const char* kF0 = "";
constexpr const char* kF2 = "  ";
constexpr const char* kF3 = "   ";

float shownAsIs(float value) { return value; }
float shownAsPercent(float value) { return 100.0f * value; }
float shownAsBipolar(float value) { return 2.0f * value - 1.0f; }

using Shown = float (*)(float);
using StepField = Relaxed<uint8_t> EngineSettings::*;

constexpr auto kFlipTexts = std::to_array<const char*>({"None", "Flip", "Sample&Hold"});
constexpr auto kDynaQTexts = std::to_array<const char*>(
    {"Off", "During Hold", "During Decay", "Follow Frequency", "Follow Frequency Inverse"});
constexpr auto kTrigSyncTexts = std::to_array<const char*>(
    {"Audio", "Half Note", "Quarter Note", "Eighth Note", "Sixteenth Note", "From LFO"});
constexpr auto kLfoFreqSourceTexts = std::to_array<const char*>(
    {"Manual", "Whole Note", "Half Note", "Quarter Note", "Eighth Note", "Sixteenth Note"});
constexpr auto kLfoSyncTexts = std::to_array<const char*>({"None", "Trigger", "Host, Bar"});

struct ParameterInfo {
  const char* name;
  const char* label;
  DisplayKind display;
  // kNumber
  Shown shown = nullptr;
  const char* trailingBlanks = nullptr;
  // kOnOff
  const char* offText = nullptr;
  const char* onText = nullptr;
  // kSteps
  StepField stepField = nullptr;
  std::span<const char* const> stepTexts = {};
};

constexpr ParameterInfo number(const char* name, const char* label, Shown shown,
                               const char* trailingBlanks) {
  return {name, label, DisplayKind::kNumber, shown, trailingBlanks};
}
constexpr ParameterInfo onOff(const char* name, const char* offText, const char* onText) {
  return {name, kBlankLabel, DisplayKind::kOnOff, nullptr, nullptr, offText, onText};
}
constexpr ParameterInfo steps(const char* name, StepField field,
                              std::span<const char* const> texts) {
  return {name, kBlankLabel, DisplayKind::kSteps, nullptr, nullptr, nullptr, nullptr, field, texts};
}

constexpr std::array<ParameterInfo, kNumParams> kParameters = {
    ParameterInfo{"Start=End ", kBlankLabel, DisplayKind::kStartIsEnd},
    number("Start Freq ", kBlankLabel, shownAsIs, kF2),
    number("End Freq ", kBlankLabel, shownAsIs, kF2),
    number("Attack ", kBlankLabel, shownAsIs, kF2),
    number("Hold ", kBlankLabel, shownAsIs, kF2),
    number("Decay ", kBlankLabel, shownAsIs, kF2),
    steps("Start Flip/Rnd ", &EngineSettings::startFlipMode, kFlipTexts),
    steps("End Flip/Rnd ", &EngineSettings::endFlipMode, kFlipTexts),
    number("Filter Q ", kBlankLabel, shownAsIs, kF2),
    // Hosts show whatever a display text leaves in their buffer, so the blend
    // and mix controls get a number like their neighbours.
    number("LP <> HP ", kBlankLabel, shownAsIs, kF2),
    number("BP-Level ", kBlankLabel, shownAsIs, kF2),
    number("Dry-Wet ", kBlankLabel, shownAsIs, kF2),
    number("Filter Vol ", "%", shownAsPercent, kF2),
    onOff("Clip ", "Off", "On"),
    steps("Dyna-Q ", &EngineSettings::dynaQMode, kDynaQTexts),
    steps("Trig Sync ", &EngineSettings::trigSyncMode, kTrigSyncTexts),
    number("Threshold ", "%", shownAsPercent, kF3),
    number("Selectivity ", kBlankLabel, shownAsIs, kF2),
    number("LFO Amount ", kBlankLabel, shownAsIs, kF2),
    number("LFO Delay ", kBlankLabel, shownAsIs, kF2),
    ParameterInfo{"LFO Freq ", "Hz", DisplayKind::kLfoRate},
    onOff("LFO Range ", "Normal", "8x longer"),
    steps("LFO Freq Source ", &EngineSettings::lfoFreqSourceMode, kLfoFreqSourceTexts),
    steps("LFO Sync ", &EngineSettings::lfoSyncMode, kLfoSyncTexts),
    onOff("LFO Sync Flip ", "Off", "On"),
    number("Env Speed", kBlankLabel, shownAsIs, kF2),
    number("EnvMod ", kBlankLabel, shownAsBipolar, kF2),
    onOff("Midi Trig ", "Off", "On"),
    onOff("Midi Track ", "Off", "On"),
    onOff("Midi Veloc ", "Off", "Filter Freq"),
};

// One text per position for each switch, and texts for the switches alone.
constexpr bool everySwitchPositionHasItsText() {
  for (int32_t index = 0; index < kNumParams; ++index) {
    if (kParameters[index].stepTexts.size() != static_cast<std::size_t>(switchPositions(index)))
      return false;
  }
  return true;
}
static_assert(everySwitchPositionHasItsText());

// 1/(2*pi) as the nearest float.
constexpr float kInverseTwoPi = 0.15915494f;

bool writeText(char* text, std::size_t capacity, const char* source) {
  std::snprintf(text, capacity, "%s", source);
  return true;
}

bool writeNumber(char* text, std::size_t capacity, float number, const char* trailingBlanks) {
  std::snprintf(text, capacity, "  %.2f%s", static_cast<double>(number), trailingBlanks);
  return true;
}

}  // namespace

const char* parameterName(int32_t index) {
  return isParameterIndex(index) ? kParameters[index].name : nullptr;
}

const char* parameterLabel(int32_t index) {
  return isParameterIndex(index) ? kParameters[index].label : kBlankLabel;
}

bool formatParameterDisplay(const SorvoEngine& engine, int32_t index, char* text,
                            std::size_t capacity) {
  if (!isParameterIndex(index) || text == nullptr || capacity == 0) return false;
  const ParameterInfo& info = kParameters[index];
  const EngineSettings& settings = engine.settings();
  switch (info.display) {
    case DisplayKind::kStartIsEnd:
      return writeText(text, capacity, settings.startIsEnd ? "Start=End" : "Separated");
    case DisplayKind::kNumber:
      return writeNumber(text, capacity, info.shown(settings.*kStoredValueFields[index]),
                         info.trailingBlanks);
    case DisplayKind::kOnOff:
      return writeText(text, capacity,
                       (settings.*kStoredValueFields[index]).load() == 0.0f ? info.offText
                                                                            : info.onText);
    case DisplayKind::kSteps: {
      const uint8_t step = settings.*info.stepField;
      if (step >= info.stepTexts.size()) return false;
      return writeText(text, capacity, info.stepTexts[step]);
    }
    case DisplayKind::kLfoRate:
      return writeNumber(text, capacity,
                         settings.lfoIncrement * settings.currentSampleRate * kInverseTwoPi, kF0);
  }
  return false;
}

float parameterValue(const SorvoEngine& engine, int32_t index) {
  if (!isParameterIndex(index)) return 0.0f;
  const EngineSettings& settings = engine.settings();
  if (index == kStartIsEnd) return settings.startIsEnd ? 1.0f : 0.0f;
  return settings.*kStoredValueFields[index];
}

int32_t parameterPositions(int32_t index) {
  if (!isParameterIndex(index)) return 0;
  const ParameterInfo& info = kParameters[index];
  switch (info.display) {
    case DisplayKind::kStartIsEnd:
    case DisplayKind::kOnOff:
      return 2;
    case DisplayKind::kSteps:
      return switchPositions(index);
    case DisplayKind::kNumber:
    case DisplayKind::kLfoRate:
      return 0;
  }
  return 0;
}
