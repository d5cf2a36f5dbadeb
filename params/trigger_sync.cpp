#include "params/trigger_sync.h"

#include <array>

#include "engine/engine_controls.h"
#include "engine/engine_settings.h"
#include "params/host_resync.h"
#include "params/parameter_ids.h"
#include "params/switch_steps.h"

namespace {

enum class TriggerSource : uint8_t { kAudio, kHost, kLfo };

struct TriggerRow {
  double beats;
  TriggerSource source;
};

// By step: Audio, Half Note, Quarter Note, Eighth Note, Sixteenth Note, From LFO.
constexpr auto kTriggerRows = std::to_array<TriggerRow>({
    {1.0, TriggerSource::kAudio},
    {2.0, TriggerSource::kHost},
    {1.0, TriggerSource::kHost},
    {0.5, TriggerSource::kHost},
    {0.25, TriggerSource::kHost},
    {1.0, TriggerSource::kLfo},
});
static_assert(kTriggerRows.size() == switchPositions(kTrigSync));

}  // namespace

void applyTrigSync(EngineControls engine, float value) {
  EngineSettings& s = engine.settings();
  s.trigSync = value;
  const uint8_t step = switchStepOf(kTrigSync, value);
  s.trigSyncMode = step;
  s.trigFromHost = false;
  s.trigFromLfo = false;
  s.trigFromAudio = false;
  // A step outside the switch selects no source at all and keeps the grid.
  if (step < kTriggerRows.size()) {
    const TriggerRow& row = kTriggerRows[step];
    s.trigSyncBeats = row.beats;
    switch (row.source) {
      case TriggerSource::kAudio:
        s.trigFromAudio = true;
        break;
      case TriggerSource::kHost:
        s.trigFromHost = true;
        break;
      case TriggerSource::kLfo:
        s.trigFromLfo = true;
        break;
    }
  }
  resyncWithHost(engine);
}
