// The engine's block loop without a plug-in format around it, cut after one of
// its stages, for the benchmarks' breakdown: the modulation pass alone (with
// the trace points, which the chunks end for), then with the sines of the
// filter frequencies and the coefficients the filter takes from them, or the
// whole loop. The cut loops repeat SorvoEngine::processFrames chunk by chunk.
#pragma once

#include <cstdint>

#include "engine/chunk_frames.h"
#include "engine/engine_host.h"
#include "engine/sorvo_engine.h"
#include "params/factory_programs.h"
#include "params/parameter_application.h"

struct EngineStages {
  enum Until : int64_t { kModulation, kSines, kFilter };

  // The engine with the program's values (0..7 a factory program, 8 the
  // start-up values) at the sample rate.
  EngineStages(float sampleRate, int32_t program) {
    for (int32_t i = 0; i < kNumParams; ++i)
      applyParameter(engine, i, fProgramValues[program][i], listener);
    engine.setSampleRate(sampleRate);
  }

  void processBlock(const float* inLeft, const float* inRight, float* outLeft, float* outRight,
                    int32_t count, Until until) {
    if (until == kFilter) {
      float* inputs[2] = {const_cast<float*>(inLeft), const_cast<float*>(inRight)};
      float* outputs[2] = {outLeft, outRight};
      engine.processReplacing(inputs, outputs, count);
      return;
    }
    const float slewStep = engine.startBlock();
    for (int32_t done = 0; done < count;) {
      const int32_t wanted = count - done < kChunkFrames ? count - done : kChunkFrames;
      const SorvoEngine::ChunkEnd end =
          engine.modulationPass(inLeft + done, inRight + done, wanted, slewStep, frames);
      if (until == kSines) coefficients(end.count, outLeft + done);
      done += end.count;
      if (end.tracePointDue) engine.processPixel();
    }
    engine.endBlock();
  }

 private:
  class SilentHost : public EngineHost {
   public:
    bool fetchHostTime(HostTime&) override { return false; }
    void sendToEditor(int32_t, float) override {}
  };
  class NoListener : public LinkedParameterListener {
   public:
    void linkedParameterChanged(int32_t, float) override {}
  };

  // What the filter pass computes before the recursion: the damping in force
  // and the coefficient from the sine of each sample's argument.
  void coefficients(int32_t count, float* out) {
    FilterVoice v = engine.filter;
    for (int32_t i = 0; i < count; ++i) {
      v.damping = i < frames.steadyUntil ? frames.steady.damping : frames.varying[i].damping;
      v.takeSineArgument(frames.argument[i]);
      out[i] = v.stableSineCoefficient();
    }
    engine.filter.sineArgument = v.sineArgument;
    engine.filter.sineCoeff = v.sineCoeff;
  }

  SilentHost host;
  NoListener listener;
  SorvoEngine engine{host};
  ChunkFrames frames{};
};
