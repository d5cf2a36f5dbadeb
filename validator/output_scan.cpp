/*
 * Judges the samples an effect wrote and holds the loudness limit they must meet. The
 * useOutputBoundOf functions store either the finite limit or infinity in one file-wide variable,
 * and a default-built OutputScan copies it in its constructor, so the choice must be made before
 * the scan object exists. scan() classifies each sample and passes faults to record(), which
 * counts them all but keeps the text of the first.
 */
#include "validator/output_scan.h"

#include <cmath>

#include "formats/lv2/lv2_uris.h"
#include "validator/check_report.h"

namespace {

constexpr VstInt32 kDrovanelleId = fourCharCode('q', 'T', '7', 'w');
float boundOfEffect = kOutputBound;

}  // namespace

void useOutputBoundOf(VstInt32 uniqueId) { boundOfEffect = uniqueId == kDrovanelleId ? kOutputBound : kNoBound; }

void useOutputBoundOfLv2(const std::string& pluginUri) {
  boundOfEffect = pluginUri == lv2_uris::kPlugin ? kOutputBound : kNoBound;
}

void useOutputBoundOfVst3(const std::string& name, const std::string& vendor) {
  boundOfEffect = name == "Drovanelle" && vendor == "Vandrek" ? kOutputBound : kNoBound;
}

void useOutputBoundOfClap(const std::string& pluginId) {
  boundOfEffect = pluginId == "com.vandrek.drovanelle" ? kOutputBound : kNoBound;
}

float effectOutputBound() { return boundOfEffect; }

std::string cleanOutputText() {
  if (boundOfEffect == kNoBound) return "clean (finite, not subnormal)";
  return textf("clean within +-%g", static_cast<double>(boundOfEffect));
}

void OutputScan::scan(const float* samples, int frames, int channel) {
  for (int i = 0; i < frames; ++i) {
    const float x = samples[i];
    const float magnitude = std::fabs(x);
    if (std::isnan(x)) {
      record(position + i, channel, "NaN");
    } else if (std::isinf(x)) {
      record(position + i, channel, textf("%s infinity", x > 0 ? "+" : "-"));
    } else if (std::fpclassify(x) == FP_SUBNORMAL) {
      record(position + i, channel, textf("subnormal %g", static_cast<double>(x)));
    } else {
      // Only zero and normal numbers get here, so peak() stays finite even after an infinity was
      // seen.
      if (magnitude > largest) largest = magnitude;
      // With kNoBound this compares against infinity and is never true.
      if (magnitude > bound)
        record(position + i, channel,
               textf("%g, beyond the bound %g", static_cast<double>(x), static_cast<double>(bound)));
    }
  }
}

void OutputScan::record(int64_t frame, int channel, const std::string& what) {
  if (faults++ == 0)
    first = textf("output %d, frame %lld: %s", channel + 1, static_cast<long long>(frame), what.c_str());
}
