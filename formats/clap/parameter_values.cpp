#include "formats/clap/parameter_values.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "params/parameter_ids.h"
#include "plugin/plugin_core.h"

namespace {

bool isIndex(int32_t index) { return index >= 0 && index < kNumParams; }

// The highest position of a switch; 0 for a continuous parameter.
int32_t highestPosition(int32_t index) {
  const int32_t positions = PluginCore::parameterSteps(index);
  return positions > 1 ? positions - 1 : 0;
}

// The name without the trailing blanks the VST 2.4 texts carry.
void copyName(const char* name, char (&target)[clap::kNameSize]) {
  std::size_t length = std::strlen(name);
  while (length > 0 && name[length - 1] == ' ') --length;
  length = std::min(length, sizeof target - 1);
  std::memcpy(target, name, length);
  target[length] = '\0';
}

}  // namespace

bool describeParameter(uint32_t index, clap::ParamInfo& info) {
  const auto parameter = static_cast<int32_t>(index);
  if (!isIndex(parameter)) return false;
  info = clap::ParamInfo{};
  info.id = index;
  info.flags = clap::kParamIsAutomatable;
  const int32_t highest = highestPosition(parameter);
  if (highest > 0) info.flags |= clap::kParamIsStepped | clap::kParamIsEnum;
  info.cookie = nullptr;
  copyName(PluginCore::parameterName(parameter), info.name);
  info.minValue = 0.0;
  info.maxValue = highest > 0 ? highest : 1.0;
  info.defaultValue = plainOfValue(parameter, PluginCore::parameterDefault(parameter));
  return true;
}

double plainOfValue(int32_t index, float value) {
  const int32_t highest = highestPosition(index);
  if (highest == 0) return value;
  // An on/off parameter as Start=End reads it: on above one half.
  if (highest == 1) return value > 0.5f ? 1.0 : 0.0;
  // In float, as the engine picks a switch's step.
  const float product = static_cast<float>(highest) * value;
  if (!(product > 0.0f)) return 0.0;
  return std::min(std::trunc(product), static_cast<float>(highest));
}

float valueOfPlain(int32_t index, double plain) {
  const int32_t highest = highestPosition(index);
  if (highest == 0) return static_cast<float>(plain);
  if (!(plain > 0.0)) return 0.0f;
  const double position = std::min(std::trunc(plain), static_cast<double>(highest));
  return static_cast<float>(position) / static_cast<float>(highest);
}
