// What the engine needs of the effect that hosts it: the host's time
// information and the editor's message channel. Both are called on the audio
// thread from inside the block processing.
#pragma once

#include <cstdint>

// The host's time record as the engine reads it: each field is used only when
// its flag says the host filled it in.
struct HostTime {
  double ppqPos = 0.0;
  double tempo = 0.0;
  double barStartPos = 0.0;
  int32_t timeSigNumerator = 0;
  bool ppqPosValid = false;
  bool tempoValid = false;
  bool barsValid = false;
  bool timeSigValid = false;
};

class EngineHost {
 public:
  // Asks the host for ppq position, tempo, bar start and time signature. Returns
  // false when the host gives no time information at all.
  virtual bool fetchHostTime(HostTime& time) = 0;
  // One display message (EditorMessage) to the editor object.
  virtual void sendToEditor(int32_t index, float value) = 0;

 protected:
  ~EngineHost() = default;
};
