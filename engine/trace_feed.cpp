#include "engine/editor_messages.h"
#include "engine/sorvo_engine.h"

namespace {

constexpr float kClearDisplayValue = 999.0f;

}  // namespace

void SorvoEngine::processPixel() {
  const float position = smoothed.tracePos;
  if (trace.traceMark) {
    // While the trace pauses the mark waits for the first point after it.
    if (trace.traceActive) {
      host.sendToEditor(kTraceValue, kSweepStartMark + position);
      trace.traceMark = false;
    }
  } else if (trace.traceActive) {
    host.sendToEditor(kTraceValue, position);
  }

  // The peak is zero only after a whole detector window of digital silence.
  if (detector.peak <= 0.0f) {
    if (trace.traceActive) {
      envelope.sweepCount = kSweepFinished;
      host.sendToEditor(kClearDisplay, kClearDisplayValue);
      trace.traceActive = false;
    }
  } else {
    trace.traceActive = true;
  }

  host.sendToEditor(kLampClip, trace.clipFlag);
  trace.clipFlag = 0.0f;
}
