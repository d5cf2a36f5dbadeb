// The 44 views of the editor's window where the skin's layout puts them, in
// the editor's drawing order: what the tests of the skin and of the window
// compare against.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "resources/skin_layout.h"

// A view of the editor: the box it covers, and the bitmap whose size (one of
// its images) the editor gives it; 0 for the two views that take their box as
// it is.
struct LayoutView {
  std::string name;
  skin::Box box;
  int32_t bitmap;
  int32_t images;
};

// The 44 views in the editor's drawing order.
inline std::vector<LayoutView> layoutViews() {
  std::vector<LayoutView> views = {
      {"decay slider", skin::kDecaySlider, 151, 1},
      {"hold slider", skin::kHoldSlider, 151, 1},
      {"filter Q slider", skin::kFilterQSlider, 151, 1},
      {"LP/HP slider", skin::kLpHpSlider, 151, 1},
      {"BP level slider", skin::kBpLevelSlider, 151, 1},
      {"start freq slider", skin::kStartFreqSlider, 152, 1},
      {"end freq slider", skin::kEndFreqSlider, 152, 1},
      {"LFO amount slider", skin::kLfoAmountSlider, 152, 1},
      {"LFO delay slider", skin::kLfoDelaySlider, 152, 1},
      {"LFO freq slider", skin::kLfoFreqSlider, 152, 1},
      {"selectivity slider", skin::kSelectivitySlider, 152, 1},
      {"threshold slider", skin::kThresholdSlider, 152, 1},
      {"dry/wet slider", skin::kDryWetSlider, 152, 1},
      {"filter vol slider", skin::kFilterVolSlider, 152, 1},
      {"env speed slider", skin::kEnvSpeedSlider, 152, 1},
      {"env mod slider", skin::kEnvModSlider, 152, 1},
      {"attack slider", skin::kAttackSlider, 159, 1},
      {"LFO sync switch", skin::kLfoSyncSwitch, 139, 3},
      {"end flip switch", skin::kEndFlipSwitch, 140, 3},
      {"start flip switch", skin::kStartFlipSwitch, 140, 3},
      {"trig sync switch", skin::kTrigSyncSwitch, 141, 6},
      {"LFO freq source switch", skin::kLfoSourceSwitch, 142, 6},
      {"Dyna-Q switch", skin::kDynaQSwitch, 173, 5},
      {"threshold meter", skin::kThresholdMeter, 163, 1},
      {"selectivity meter", skin::kSelectivityMeter, 165, 1},
      {"clip lamp", skin::kClipLamp, 175, 1},
      // The curve view paints its black square one row above and one column
      // right of its box.
      {"curve view",
       {skin::kCurveView.left, skin::kCurveView.top - 1, skin::kCurveView.right + 1,
        skin::kCurveView.bottom},
       0, 0},
      {"EnvMod reset button", skin::kEnvModResetButton, 137, 2},
  };
  for (int k = 0; k < 8; ++k)
    views.push_back({"preset button " + std::to_string(k + 1), skin::presetButton(k), 129, 2});
  const std::vector<LayoutView> buttons = {
      {"Start=End button", skin::kStartIsEndButton, 138, 2},
      {"clip button", skin::kClipButton, 144, 2},
      {"LFO sync flip button", skin::kLfoSyncFlipButton, 143, 2},
      {"LFO range button", skin::kLfoRangeButton, 178, 2},
      {"MIDI trigger button", skin::kMidiTrigButton, 172, 2},
      {"MIDI track button", skin::kMidiTrackButton, 171, 2},
      {"MIDI velocity button", skin::kMidiVelocButton, 177, 2},
      {"tempo display", skin::kTempoDisplay, 0, 0},
  };
  views.insert(views.end(), buttons.begin(), buttons.end());
  return views;
}
