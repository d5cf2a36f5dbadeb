/*
 * Answers the host's questions about parameters from one constant table whose row number is the
 * parameter index. Each row carries a display kind, and that kind decides which of the row's other
 * fields are used when a text is written, when a text is read back and when positions are counted.
 * Values come out of the engine settings through the member pointers in kStoredValueFields, except
 * for Start=End, the step texts and the LFO rate, which read derived settings. Reading a text
 * changes nothing in the engine; the resulting value is handed back to the caller.
 */
#include "params/parameter_catalogue.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>

#include "engine/sorvo_engine.h"
#include "params/lfo_rate.h"
#include "params/parameter_ids.h"
#include "params/stored_values.h"
#include "params/switch_positions.h"
#include "params/switch_steps.h"

namespace {

constexpr const char* kBlankLabel = "    ";

// A new kind needs a case in formatParameterDisplay, parameterValueOfText and parameterPositions,
// which all switch on it.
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
// Spreads 0..1 over -1..1: a stored 0.25 shows as -0.50, and valueOfBipolar turns -0.5 back into
// 0.25. Each shown function and the valueOf function beside it in a row must stay inverses, or a
// text typed back would set a different value.
float shownAsBipolar(float value) { return 2.0f * value - 1.0f; }
double valueAsIs(double shown) { return shown; }
double valueOfPercent(double shown) { return shown / 100.0; }
double valueOfBipolar(double shown) { return (shown + 1.0) / 2.0; }

using Shown = float (*)(float);
using ValueOfShown = double (*)(double);
using StepField = Relaxed<uint8_t> EngineSettings::*;
// The step number a value selects, as the parameter application derives it.
using StepRule = uint8_t (*)(float);

uint8_t flipRule(float value) { return flipStep(value); }
// The index is a template argument so that each switch gets a plain function pointer, which can
// sit in the constant table without any captured state.
template <int32_t kIndex>
uint8_t countingRule(float value) {
  return switchStepOf(kIndex, value);
}

// The position in the array is the step number, not the order of values: the flip switches count
// downwards, so value 1.0 gives step 0, "None", and 0.0 gives step 2, "Sample&Hold".
constexpr auto kFlipTexts = std::to_array<const char*>({"None", "Flip", "Sample&Hold"});
constexpr auto kDynaQTexts = std::to_array<const char*>(
    {"Off", "During Hold", "During Decay", "Follow Frequency", "Follow Frequency Inverse"});
// Must keep the order of the rows in trigger_sync.cpp, since the same step number selects both:
// step 1 is "Half Note" here and 2.0 beats there.
constexpr auto kTrigSyncTexts = std::to_array<const char*>(
    {"Audio", "Half Note", "Quarter Note", "Eighth Note", "Sixteenth Note", "From LFO"});
constexpr auto kLfoFreqSourceTexts = std::to_array<const char*>(
    {"Manual", "Whole Note", "Half Note", "Quarter Note", "Eighth Note", "Sixteenth Note"});
constexpr auto kLfoSyncTexts = std::to_array<const char*>({"None", "Trigger", "Host, Bar"});

// Holds only pointers to literals, functions and constant arrays, so a row owns nothing. Fields
// that the row's kind does not use stay null or empty.
struct ParameterInfo {
  const char* name;
  const char* label;
  DisplayKind display;
  // kNumber
  Shown shown = nullptr;
  ValueOfShown valueOf = nullptr;
  const char* trailingBlanks = nullptr;
  // kOnOff (kStartIsEnd has its own texts)
  const char* offText = nullptr;
  const char* onText = nullptr;
  // kSteps
  StepField stepField = nullptr;
  // Its size is the bound for a step number; it stays empty for everything that is not a switch.
  std::span<const char* const> stepTexts = {};
  StepRule stepRule = nullptr;
};

constexpr ParameterInfo number(const char* name, const char* label, Shown shown,
                               ValueOfShown valueOf, const char* trailingBlanks) {
  return {name, label, DisplayKind::kNumber, shown, valueOf, trailingBlanks};
}
constexpr ParameterInfo onOff(const char* name, const char* offText, const char* onText) {
  return {name, kBlankLabel, DisplayKind::kOnOff, nullptr, nullptr, nullptr, offText, onText};
}
constexpr ParameterInfo steps(const char* name, StepField field,
                              std::span<const char* const> texts, StepRule rule) {
  return {name,    kBlankLabel, DisplayKind::kSteps, nullptr, nullptr, nullptr,
          nullptr, nullptr,     field,               texts,   rule};
}

// Rows must follow the order of ParameterIndex, because nothing in a row names its index. The
// compiler would accept a missing last row and fill it with a null name, and the check below
// compares only text counts, so swapping two rows of equal count passes it too.
constexpr std::array<ParameterInfo, kNumParams> kParameters = {
    ParameterInfo{"Start=End ", kBlankLabel, DisplayKind::kStartIsEnd, nullptr, nullptr, nullptr,
                  "Separated", "Start=End"},
    number("Start Freq ", kBlankLabel, shownAsIs, valueAsIs, kF2),
    number("End Freq ", kBlankLabel, shownAsIs, valueAsIs, kF2),
    number("Attack ", kBlankLabel, shownAsIs, valueAsIs, kF2),
    number("Hold ", kBlankLabel, shownAsIs, valueAsIs, kF2),
    number("Decay ", kBlankLabel, shownAsIs, valueAsIs, kF2),
    steps("Start Flip/Rnd ", &EngineSettings::startFlipMode, kFlipTexts, flipRule),
    steps("End Flip/Rnd ", &EngineSettings::endFlipMode, kFlipTexts, flipRule),
    number("Filter Q ", kBlankLabel, shownAsIs, valueAsIs, kF2),
    // Hosts show whatever a display text leaves in their buffer, so the blend
    // and mix controls get a number like their neighbours.
    number("LP <> HP ", kBlankLabel, shownAsIs, valueAsIs, kF2),
    number("BP-Level ", kBlankLabel, shownAsIs, valueAsIs, kF2),
    number("Dry-Wet ", kBlankLabel, shownAsIs, valueAsIs, kF2),
    number("Filter Vol ", "%", shownAsPercent, valueOfPercent, kF2),
    onOff("Clip ", "Off", "On"),
    steps("Dyna-Q ", &EngineSettings::dynaQMode, kDynaQTexts, countingRule<kDynaQ>),
    steps("Trig Sync ", &EngineSettings::trigSyncMode, kTrigSyncTexts, countingRule<kTrigSync>),
    number("Threshold ", "%", shownAsPercent, valueOfPercent, kF3),
    number("Selectivity ", kBlankLabel, shownAsIs, valueAsIs, kF2),
    number("LFO Amount ", kBlankLabel, shownAsIs, valueAsIs, kF2),
    number("LFO Delay ", kBlankLabel, shownAsIs, valueAsIs, kF2),
    ParameterInfo{"LFO Freq ", "Hz", DisplayKind::kLfoRate},
    onOff("LFO Range ", "Normal", "8x longer"),
    steps("LFO Freq Source ", &EngineSettings::lfoFreqSourceMode, kLfoFreqSourceTexts,
          countingRule<kLfoFreqSource>),
    steps("LFO Sync ", &EngineSettings::lfoSyncMode, kLfoSyncTexts, countingRule<kLfoSync>),
    onOff("LFO Sync Flip ", "Off", "On"),
    number("Env Speed", kBlankLabel, shownAsIs, valueAsIs, kF2),
    number("EnvMod ", kBlankLabel, shownAsBipolar, valueOfBipolar, kF2),
    onOff("Midi Trig ", "Off", "On"),
    onOff("Midi Track ", "Off", "On"),
    onOff("Midi Veloc ", "Off", "Filter Freq"),
};

// One text per position for each switch, and texts for the switches alone.
constexpr bool everySwitchPositionHasItsText() {
  for (int32_t index = 0; index < kNumParams; ++index) {
    // A parameter that is not a switch has 0 positions and an empty span, so one comparison covers
    // both demands. Dyna-Q passes with 5 texts for 5 positions.
    if (kParameters[index].stepTexts.size() != static_cast<std::size_t>(switchPositions(index)))
      return false;
  }
  return true;
}
static_assert(everySwitchPositionHasItsText());

// 1/(2*pi) as the nearest float.
constexpr float kInverseTwoPi = 0.15915494f;

// A text longer than the buffer is cut to capacity - 1 characters and still terminated, and the
// result is still true. Capacity must not be 0, which formatParameterDisplay rules out beforehand.
bool writeText(char* text, std::size_t capacity, const char* source) {
  std::snprintf(text, capacity, "%s", source);
  return true;
}

// A stored Filter Vol of 0.5 arrives here as 50 and becomes "  50.00  ".
bool writeNumber(char* text, std::size_t capacity, float number, const char* trailingBlanks) {
  std::snprintf(text, capacity, "  %.2f%s", static_cast<double>(number), trailingBlanks);
  return true;
}

// Strips spaces only, not tabs. The result points into the caller's characters, so it must not
// outlive them; a text of nothing but blanks gives an empty view.
std::string_view trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// A number, then nothing or the parameter's label.
std::optional<double> numberIn(std::string_view text, const char* label) {
  // strtod needs a terminator, which a view does not promise. The copy must live to the end of the
  // function, because end and rest point into it.
  const std::string digits(text);
  char* end = nullptr;
  const double number = std::strtod(digits.c_str(), &end);
  // An unmoved end means no number was found. strtod also accepts "inf" and "nan" and returns
  // infinity on overflow, so the finite test is needed as well.
  if (end == digits.c_str() || !std::isfinite(number)) return std::nullopt;
  const std::string_view rest = trimmed(std::string_view(end));
  // "50 %" is accepted where the label is "%". A blank label trims to nothing, so there any
  // trailing word makes the text invalid.
  if (!rest.empty() && rest != trimmed(label)) return std::nullopt;
  return number;
}

// Limits before narrowing to float: 150 typed for a percentage arrives as 1.5 and becomes 1.0.
float unitValue(double value) { return static_cast<float>(std::clamp(value, 0.0, 1.0)); }

// The first position of the switch whose value selects `step`.
std::optional<float> positionValueOf(const ParameterInfo& info, int32_t index, uint8_t step) {
  // Only rows of kind kSteps come here; they have at least 3 positions, so the division by
  // positions - 1 is never by zero.
  const int32_t positions = switchPositions(index);
  for (int32_t p = 0; p < positions; ++p) {
    const float value = static_cast<float>(p) / static_cast<float>(positions - 1);
    // Trying each position through the rule itself works for switches counting either way. For
    // "Quarter Note" of Trig Sync, step 2, position 2 gives 2/5 = 0.4 and trunc(5 * 0.4) = 2; for
    // "None" of a flip switch, step 0, the search ends at position 2, value 1.0.
    if (info.stepRule(value) == step) return value;
  }
  return std::nullopt;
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
      return writeText(text, capacity, settings.startIsEnd ? info.onText : info.offText);
    case DisplayKind::kNumber:
      return writeNumber(text, capacity, info.shown(settings.*kStoredValueFields[index]),
                         info.trailingBlanks);
    case DisplayKind::kOnOff:
      return writeText(text, capacity,
                       (settings.*kStoredValueFields[index]).load() == 0.0f ? info.offText
                                                                            : info.onText);
    case DisplayKind::kSteps: {
      // Read once into a local, so that the bound test and the lookup use the same step even if
      // another thread changes the parameter in between.
      const uint8_t step = settings.*info.stepField;
      // Switch values are not clamped: 1.5 on Dyna-Q gives trunc(4 * 1.5) = 6, beyond its 5 texts.
      if (step >= info.stepTexts.size()) return false;
      return writeText(text, capacity, info.stepTexts[step]);
    }
    case DisplayKind::kLfoRate:
      // The increment is the phase advance in radians per sample, so times the sample rate and
      // divided by 2*pi it is in Hz: 0.001 at 44100 shows "  7.02".
      return writeNumber(text, capacity,
                         settings.lfoIncrement * settings.currentSampleRate * kInverseTwoPi, kF0);
  }
  return false;
}

std::optional<float> parameterValueOfText(const SorvoEngine& engine, int32_t index,
                                          const char* text) {
  if (!isParameterIndex(index) || text == nullptr) return std::nullopt;
  const ParameterInfo& info = kParameters[index];
  const std::string_view shown = trimmed(text);
  switch (info.display) {
    case DisplayKind::kStartIsEnd:
    case DisplayKind::kOnOff:
      // The comparison is exact, including case, and the input is already trimmed, so texts in the
      // table must not begin or end with a blank.
      if (shown == info.offText) return 0.0f;
      if (shown == info.onText) return 1.0f;
      return std::nullopt;
    case DisplayKind::kSteps:
      // The first match wins, so the texts within one switch must differ from each other.
      for (std::size_t step = 0; step < info.stepTexts.size(); ++step)
        if (shown == info.stepTexts[step])
          return positionValueOf(info, index, static_cast<uint8_t>(step));
      return std::nullopt;
    case DisplayKind::kNumber:
      if (const auto number = numberIn(shown, info.label)) return unitValue(info.valueOf(*number));
      return std::nullopt;
    case DisplayKind::kLfoRate: {
      // A rate typed in is a manual one: setting LFO Freq selects the manual
      // source, at the sample rate and range in force.
      const auto hertz = numberIn(shown, info.label);
      if (!hertz) return std::nullopt;
      const EngineSettings& settings = engine.settings();
      // Undoes the display formula with the same constant: 7.02 Hz at 44100 gives an increment of
      // about 0.001.
      const double increment = *hertz / (static_cast<double>(settings.currentSampleRate) *
                                         static_cast<double>(kInverseTwoPi));
      // A rate beyond the reach of the control ends at 0.0 or 1.0 instead of being refused.
      return unitValue(
          manualLfoFreqFor(increment, settings.lfoRateScale, settings.lfoRangeFactor));
    }
  }
  return std::nullopt;
}

float parameterValue(const SorvoEngine& engine, int32_t index) {
  if (!isParameterIndex(index)) return 0.0f;
  const EngineSettings& settings = engine.settings();
  if (index == kStartIsEnd) return settings.startIsEnd ? 1.0f : 0.0f;
  // Returned as stored, neither limited to 0..1 nor rounded to a switch position.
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
      // The same count that positionValueOf divides by, so positions and values read from texts
      // agree.
      return switchPositions(index);
    case DisplayKind::kNumber:
    case DisplayKind::kLfoRate:
      return 0;
  }
  return 0;
}
