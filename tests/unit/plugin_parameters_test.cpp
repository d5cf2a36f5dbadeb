// Parameter texts read back: every step of a switch from its display text, a
// number in the display's unit within the display's precision.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

#include "params/parameter_ids.h"
#include "tests/unit/plugin_fixture.h"

namespace {

std::string displayOf(const PluginCore& core, int32_t index) {
  char text[64] = {};
  EXPECT_TRUE(core.parameterDisplay(index, text, sizeof text)) << index;
  return text;
}

double numberIn(const std::string& text) { return std::strtod(text.c_str(), nullptr); }

TEST(PluginParameters, EverySwitchStepReadsBackFromItsText) {
  TierRig rig;
  PluginCore& core = rig.core;
  int32_t switches = 0;
  for (int32_t index = 0; index < kNumParams; ++index) {
    const int32_t positions = PluginCore::parameterSteps(index);
    if (positions == 0) continue;
    ++switches;
    for (int32_t p = 0; p < positions; ++p) {
      const float value = static_cast<float>(p) / static_cast<float>(positions - 1);
      core.setParameter(index, value);
      const std::string text = displayOf(core, index);
      const std::optional<float> read = core.parameterValueOfText(index, text.c_str());
      ASSERT_TRUE(read) << index << " '" << text << "'";
      EXPECT_EQ(*read, value) << index << " '" << text << "'";
      // Blanks around the text do not matter.
      EXPECT_EQ(core.parameterValueOfText(index, ("  " + text + " ").c_str()), read) << index;
    }
  }
  // Six switches and seven on/off parameters.
  EXPECT_EQ(switches, 13);
}

void expectNumbersReadBack(PluginCore& core, int32_t index) {
  for (float value : {0.0f, 0.04f, 0.13f, 0.37f, 0.5f, 0.77f, 0.99f, 1.0f}) {
    core.setParameter(index, value);
    const std::string text = displayOf(core, index);
    const std::optional<float> read = core.parameterValueOfText(index, text.c_str());
    ASSERT_TRUE(read) << index << " '" << text << "'";
    core.setParameter(index, *read);
    // Two decimals: the value read back shows the same number, give or take
    // the rounding of its last digit.
    EXPECT_NEAR(numberIn(displayOf(core, index)), numberIn(text), 0.0051)
        << index << " '" << text << "' read as " << *read;
    // With the unit after the number, as a user may type it.
    const std::string label = PluginCore::parameterLabel(index);
    if (label != "    ") {
      EXPECT_EQ(core.parameterValueOfText(index, (text + " " + label).c_str()), read) << index;
    }
  }
}

TEST(PluginParameters, NumbersReadBackWithinTheDisplayPrecision) {
  TierRig rig;
  int32_t numbers = 0;
  for (int32_t index = 0; index < kNumParams; ++index) {
    if (PluginCore::parameterSteps(index) != 0) continue;
    ++numbers;
    expectNumbersReadBack(rig.core, index);
  }
  EXPECT_EQ(numbers, 17);
  // The LFO rate in Hz also reads back eight times slower and at another rate.
  rig.core.setParameter(kLfoRange, 1.0f);
  expectNumbersReadBack(rig.core, kLfoFreq);
  TierRig fast;
  fast.core.setSampleRate(96000.0f);
  expectNumbersReadBack(fast.core, kLfoFreq);
}

TEST(PluginParameters, TypedNumbersAreInTheDisplaysUnit) {
  TierRig rig;
  const struct {
    int32_t index;
    const char* text;
    float value;
  } cases[] = {
      {kThreshold, "12.5", 0.125f}, {kFilterVol, "48 %", 0.48f}, {kEnvMod, "-1", 0.0f},
      {kEnvMod, "0.5", 0.75f},      {kDecay, "0.25", 0.25f},     {kThreshold, "250", 1.0f},
      {kStartFreq, "-3", 0.0f},
  };
  for (const auto& c : cases)
    EXPECT_EQ(rig.core.parameterValueOfText(c.index, c.text), std::optional<float>(c.value))
        << c.index << " " << c.text;
}

TEST(PluginParameters, TextsThatStandForNothingAreRefused) {
  TierRig rig;
  const struct {
    int32_t index;
    const char* text;
  } cases[] = {
      {kTrigSync, "Whole Note"}, {kClip, "Maybe"},      {kStartIsEnd, "On"},
      {kFilterQ, "high"},        {kThreshold, "12 Hz"}, {kFilterQ, ""},
      {kLfoFreq, "nan"},         {kNumParams, "0.5"},   {-1, "0.5"},
  };
  for (const auto& c : cases)
    EXPECT_FALSE(rig.core.parameterValueOfText(c.index, c.text))
        << c.index << " '" << c.text << "'";
}

TEST(PluginParameters, DefaultsAreTheStartUpValues) {
  TierRig rig;
  for (int32_t index = 0; index < kNumParams; ++index)
    EXPECT_EQ(PluginCore::parameterDefault(index), rig.core.parameterValue(index)) << index;
}

}  // namespace
