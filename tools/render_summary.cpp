/*
 * Turns what a render measured into the text shown when it ends. LevelMeter gathers peaks block by
 * block and readTriggerSettings asks the effect how its sweeps are triggered. Both results travel
 * in a RenderFacts, from which summaryLine and noSweepHint build their text without touching the
 * effect again. The settings must therefore be read while the plug-in is still loaded, but the
 * text can be made after it is gone.
 */
#include "tools/render_summary.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "cli/text_match.h"

namespace {

// The format must take exactly one double. Text beyond 63 characters is cut off by snprintf, not
// written past the array.
std::string formatted(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

std::string percentText(float level) { return formatted("%.1f %%", 100.0 * static_cast<double>(level)); }

// The first match in index order wins. Without a match the callers leave their field at its
// default.
std::optional<int> parameterNamed(const EffectInstance& effect, const char* name) {
  for (int i = 0; i < effect.parameterCount(); ++i) {
    if (sameNameLoosely(effect.parameterName(i), name)) return i;
  }
  return std::nullopt;
}

// Changes ASCII letters only, whatever the locale; other bytes, such as those of UTF-8 text, pass
// through unchanged.
std::string lowerAscii(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// How the Trig Sync setting names the source of the sweeps.
std::string sourcePhrase(const std::string& trigSync) {
  if (trigSync == "Audio") return "by audio transients";
  if (trigSync == "From LFO") return "by the LFO's zero crossings";
  // The size test comes first because size() - 5 would wrap around for a shorter text. "Quarter
  // Note" has 12 characters, so the comparison starts at 7 and the phrase ends in "every quarter
  // note".
  if (trigSync.size() > 5 && trigSync.compare(trigSync.size() - 5, 5, " Note") == 0)
    return "on the host's beat grid, every " + lowerAscii(trigSync);
  // An empty phrase makes summaryLine leave the source out.
  return {};
}

// The setting alone is not enough: at least one note-on must have been sent.
bool midiTriggered(const RenderFacts& facts) { return facts.triggers.midiTrig && facts.midiNoteOns > 0; }

// About half the peak: the loudest hits then pass it clearly, quieter ones too.
float thresholdToTry(float peak) {
  // Rounds down to three decimals, the precision the hint prints: a peak of 0.0987 gives 49.35,
  // then 49, then 0.049.
  const float half = std::floor(500.0f * peak) / 1000.0f;
  // A peak under 0.002 rounds down to 0, so the minimum keeps the suggestion above zero.
  return std::max(half, 0.001f);
}

}  // namespace

// Frames form the outer loop because the mix needs the samples of all channels at the same
// instant. Left 0.8 with right -0.6 raises the input peak to 0.8 but the mono mix only to 0.1. A
// count of 0 leaves both peaks as they were.
void LevelMeter::measureInput(const float* const* channels, int count, int frames) {
  for (int i = 0; i < frames; ++i) {
    float sum = 0.0f;
    for (int c = 0; c < count; ++c) {
      input = std::max(input, std::fabs(channels[c][i]));
      sum += channels[c][i];
    }
    // A mono file reaches a stereo effect on both inputs: its mix is itself.
    monoMix = std::max(monoMix, std::fabs(count == 1 ? sum : 0.5f * sum));
  }
}

// The peak only rises and is kept between calls, so a render can be measured one block after
// another.
void LevelMeter::measureOutput(const float* const* channels, int count, int frames) {
  for (int c = 0; c < count; ++c) {
    for (int i = 0; i < frames; ++i) output = std::max(output, std::fabs(channels[c][i]));
  }
}

std::string dbfsText(float peak) {
  // Written as a negation so that NaN is caught along with zero and never reaches the logarithm.
  if (!(peak > 0.0f)) return "-inf dBFS";
  // A peak of 1.0 gives 0.0 dBFS, 0.1 gives -20.0 dBFS.
  return formatted("%.1f dBFS", 20.0 * std::log10(static_cast<double>(peak)));
}

// Each parameter is looked up on its own, so an effect that has only some of them fills only those
// fields. Display texts are trimmed because they are later compared exactly.
TriggerSettings readTriggerSettings(const EffectInstance& effect) {
  TriggerSettings settings;
  if (const auto index = parameterNamed(effect, "Trig Sync")) settings.trigSync = trimBlanks(effect.parameterDisplay(*index));
  if (const auto index = parameterNamed(effect, "Midi Trig")) settings.midiTrig = trimBlanks(effect.parameterDisplay(*index)) == "On";
  if (const auto index = parameterNamed(effect, "LFO Sync")) settings.lfoSync = trimBlanks(effect.parameterDisplay(*index));
  // The raw value, not the display text, because noSweepHint compares it with a sample peak.
  if (const auto index = parameterNamed(effect, "Threshold")) settings.threshold = effect.parameterValue(*index);
  return settings;
}

// A full line reads: 3 sweeps triggered by audio transients (Trig Sync "Audio") and by MIDI notes
// (4 note-ons sent); input peak -6.0 dBFS, output peak -3.1 dBFS.
std::string summaryLine(const RenderFacts& facts) {
  const std::string output = "output peak " + dbfsText(facts.levels.outputPeak());
  const std::string levels =
      facts.hasInput ? "input peak " + dbfsText(facts.levels.inputPeak()) + ", " + output : output;
  // No tally means the effect does not count sweeps, so only the levels can be reported.
  if (!facts.tally) return levels;
  const long sweeps = facts.tally->sweepStarts;
  std::string line = std::to_string(sweeps) + (sweeps == 1 ? " sweep" : " sweeps") + " triggered";
  const std::string source = sourcePhrase(facts.triggers.trigSync);
  if (!source.empty()) line += " " + source + " (Trig Sync \"" + facts.triggers.trigSync + "\")";
  if (midiTriggered(facts)) {
    // The "and" is needed only when a source phrase already stands before it.
    line += (source.empty() ? " by" : " and by") + std::string(" MIDI notes (") +
            std::to_string(facts.midiNoteOns) + " note-ons sent)";
  }
  if (facts.triggers.lfoSync == "Host, Bar") line += ", LFO restarts at each bar included";
  return line + "; " + levels;
}

std::optional<std::string> noSweepHint(const RenderFacts& facts) {
  // Each of these conditions rules the hint out: no count, a sweep that did fire, another trigger
  // source, MIDI notes that could have triggered, or no threshold to compare with.
  if (!facts.tally || facts.tally->sweepStarts > 0 || facts.triggers.trigSync != "Audio" ||
      midiTriggered(facts) || !facts.triggers.threshold) {
    return std::nullopt;
  }
  const float peak = facts.levels.monoMixPeak();
  const float threshold = *facts.triggers.threshold;
  // Silence is settled first; otherwise it would count as below the threshold and the user would
  // be told to try a value that silence cannot reach.
  if (!(peak > 0.0f)) return "hint: the input is silent, so nothing could trigger a sweep";
  const std::string heard = "the input, as the trigger hears it (the mono mix of its channels), peaks at " +
                            dbfsText(peak) + " (" + percentText(peak) + " of full scale)";
  // A peak of 0.1 against a threshold of 0.25 is reported as 10.0 % below 25.0 %, with 0.050 as
  // the value to try.
  if (peak < threshold) {
    return "hint: no sweep fired: " + heard + ", below the \"Threshold\" of " + percentText(threshold) +
           " (" + dbfsText(threshold) + "); try --set Threshold=" +
           formatted("%.3f", static_cast<double>(thresholdToTry(peak)));
  }
  // At or above the threshold the level cannot be the reason, so the advice turns to the other
  // setting.
  return "hint: no sweep fired although " + heard + ", above the \"Threshold\" of " +
         percentText(threshold) + ": its rises are gentler than \"Selectivity\" asks; try --set Selectivity=0.1";
}

// The example figures follow thresholdToTry: -20 dBFS is a peak of 0.100, and half of it is 0.050.
std::string thresholdExplanation(float threshold) {
  return "\"Threshold\" is an absolute level: the audio trigger hears the mono mix of the input "
         "((left + right) / 2) and fires only on a peak at or above it. Now " +
         percentText(threshold) + " of full scale (" + dbfsText(threshold) +
         "). A recording that peaks at -20 dBFS (10.0 %) never reaches more than 0.100; set "
         "Threshold to about half the input's peak, e.g. --set Threshold=0.050 for -20 dBFS. "
         "After a render that triggered nothing, drovanelle names the input's peak and the value to try.";
}
