/*
 * Cuts a generated signal into blocks and puts them through one instance, scanning the output and,
 * if asked, appending it to a recording. The buffers are sized once, from the main buses, so no
 * block may exceed the constructor's maximum, and the instance must outlive the drive. Recordings
 * add up over runs.
 */
#include "validator/vst3_drive.h"

#include <algorithm>

Vst3Drive::Vst3Drive(Vst3Instance& vst3, int maxBlock)
    : instance(vst3),
      in(static_cast<std::size_t>(std::max(0, vst3.mainInputChannels())),
         std::vector<float>(static_cast<std::size_t>(maxBlock))),
      out(static_cast<std::size_t>(std::max(0, vst3.mainOutputChannels())),
          std::vector<float>(static_cast<std::size_t>(maxBlock))) {}

bool Vst3Drive::run(InputGenerator& input, int64_t frames, const std::function<int()>& blockSize,
                    OutputScan& scan, const std::function<void(int64_t, int)>& before,
                    bool inPlace) {
  std::vector<float*> inputs(in.size());
  std::vector<float*> outputs(out.size());
  for (int64_t done = 0; done < frames;) {
    // The last block is cut to what remains. blockSize must return at least 1, or the loop would
    // never advance.
    const int n = static_cast<int>(std::min<int64_t>(blockSize(), frames - done));
    for (std::size_t c = 0; c < in.size(); ++c) inputs[c] = in[c].data();
    input.fill(inputs.data(), static_cast<int>(inputs.size()), n);
    for (std::size_t c = 0; c < out.size(); ++c) {
      if (inPlace && c < in.size()) {
        // The signal moves into the output buffer, which then serves as both. Inputs beyond the
        // output count keep their own buffers.
        std::copy(in[c].begin(), in[c].begin() + n, out[c].begin());
        inputs[c] = out[c].data();
      }
      outputs[c] = out[c].data();
    }
    if (before) before(done, n);
    if (instance.process(inputs.empty() ? nullptr : inputs.data(),
                         outputs.empty() ? nullptr : outputs.data(), n) != vst3::kResultOk) {
      return false;
    }
    for (std::size_t c = 0; c < out.size(); ++c) {
      scan.scan(out[c].data(), n, static_cast<int>(c));
      if (recordingOn) recording.insert(recording.end(), out[c].begin(), out[c].begin() + n);
    }
    scan.advance(n);
    done += n;
  }
  return true;
}
