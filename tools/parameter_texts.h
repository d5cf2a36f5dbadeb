// Values as the plug-in shows them: the normalised value a text such as
// "Quarter Note" stands for. The plug-in's own conversion comes first, where
// its format has one; then the values its format's description names (LV2's
// scale points); otherwise the texts of a switch's steps, found by setting
// the parameter along its range and reading its display, as a VST 2.4 host
// shows them. The probing happens on an instance of its
// own, loaded when a text is first asked for, so the instance that renders
// never sees it.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hosts/effect/effect_instance.h"

class ParameterTexts {
 public:
  // loadProbe makes a fresh, active instance of the plug-in.
  explicit ParameterTexts(std::function<std::unique_ptr<EffectInstance>()> loadProbe);

  // The value of a text for the parameter, or nullopt with `accepted` set to
  // the texts the parameter's steps show (empty for a parameter without
  // steps, which takes numbers only).
  std::optional<float> valueOf(int index, const std::string& text, std::vector<std::string>& accepted);

  // Drops the probing instance (its texts stay known).
  void release() { probe.reset(); }

 private:
  struct Step {
    std::string text;
    float value;
  };
  EffectInstance& probeInstance();
  const std::vector<Step>& stepsOf(int index);

  std::function<std::unique_ptr<EffectInstance>()> loadProbe;
  std::unique_ptr<EffectInstance> probe;
  std::map<int, std::vector<Step>> steps;
};
