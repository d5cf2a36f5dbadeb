/*
 * Checks the text bpmConvert writes against a table. Zero of either sign gives N/A, while 1e-7
 * gives 0.0, so the zero test looks at the value and not at the rounded text.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "editor/bpm_convert.h"

TEST(BpmConvert, WritesNotAvailableForZeroAndOneDecimalOtherwise) {
  const struct {
    float value;
    const char* text;
  } cases[] = {
      {0.0f, "N/A"},     {-0.0f, "N/A"},     {120.0f, "120.0"}, {-80.0f, "-80.0"},
      {99.95f, "99.9"},  {133.25f, "133.2"}, {1e-7f, "0.0"},    {NAN, "nan"},
      {INFINITY, "inf"}, {3.4028235e38f, "340282346638528859811704183484516925440.0"},
  };
  // 133.25 is an exact tie and goes to the even digit; 99.95f is stored slightly below 99.95.
  for (const auto& c : cases) {
    char text[kBpmTextBytes];
    bpmConvert(c.value, text);
    EXPECT_EQ(std::string(text), c.text) << c.value;
  }
}
