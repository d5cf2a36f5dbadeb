#include "tools/parameter_texts.h"

#include "cli/text_match.h"

namespace {

// The parameter is set to k / kProbePoints for every k. A switch shows each
// of its texts over one stretch of the range; a parameter that shows more
// distinct texts than kMostSteps is continuous and takes numbers only.
constexpr int kProbePoints = 240;
constexpr int kMostSteps = 48;

float probeValue(int k) { return static_cast<float>(k) / static_cast<float>(kProbePoints); }

}  // namespace

ParameterTexts::ParameterTexts(std::function<std::unique_ptr<EffectInstance>()> load)
    : loadProbe(std::move(load)) {}

EffectInstance& ParameterTexts::probeInstance() {
  if (!probe) probe = loadProbe();
  return *probe;
}

const std::vector<ParameterTexts::Step>& ParameterTexts::stepsOf(int index) {
  const auto known = steps.find(index);
  if (known != steps.end()) return known->second;
  EffectInstance& plugin = probeInstance();
  if (const auto named = plugin.namedValues(index); !named.empty()) {
    std::vector<Step> listed;
    for (const auto& [value, label] : named) listed.push_back({trimBlanks(label), value});
    return steps.emplace(index, std::move(listed)).first->second;
  }
  // Each stretch of one text: its text and its first and last probe point.
  struct Stretch {
    std::string text;
    int first;
    int last;
  };
  std::vector<Stretch> stretches;
  bool isSwitch = true;
  // Put back afterwards, so that the next parameter's texts are probed from
  // the state the plug-in started in as far as it can be.
  const float before = plugin.parameterValue(index);
  for (int k = 0; k <= kProbePoints && isSwitch; ++k) {
    plugin.setParameterValue(index, probeValue(k));
    const std::string text = trimBlanks(plugin.parameterDisplay(index));
    if (!stretches.empty() && stretches.back().text == text) {
      stretches.back().last = k;
      continue;
    }
    for (const Stretch& earlier : stretches) isSwitch = isSwitch && earlier.text != text;
    stretches.push_back({text, k, k});
    isSwitch = isSwitch && static_cast<int>(stretches.size()) <= kMostSteps;
  }
  std::vector<Step> found;
  if (isSwitch && stretches.size() > 1) {
    // A switch of N positions takes the values 0, 1/(N-1), .., 1; where its
    // display does not show the k-th text at k/(N-1), the middle of the
    // stretch stands for it.
    const auto last = static_cast<float>(stretches.size() - 1);
    for (std::size_t k = 0; k < stretches.size(); ++k) {
      const float even = static_cast<float>(k) / last;
      plugin.setParameterValue(index, even);
      const bool evenShows = trimBlanks(plugin.parameterDisplay(index)) == stretches[k].text;
      const float middle = probeValue((stretches[k].first + stretches[k].last) / 2);
      found.push_back({stretches[k].text, evenShows ? even : middle});
    }
  }
  plugin.setParameterValue(index, before);
  return steps.emplace(index, std::move(found)).first->second;
}

std::optional<float> ParameterTexts::valueOf(int index, const std::string& text,
                                             std::vector<std::string>& accepted) {
  accepted.clear();
  const std::string wanted = trimBlanks(text);
  if (const std::optional<float> own = probeInstance().parameterValueOfText(index, wanted)) return own;
  for (const Step& step : stepsOf(index)) {
    if (sameNameLoosely(step.text, wanted)) return step.value;
    accepted.push_back(step.text);
  }
  return std::nullopt;
}
