/*
 * Drives an effect from a thread of its own while other threads may use the same session. The
 * constructor resumes the session and starts run(), which repeats automation, input, processing
 * and scanning until stop() sets the flag and joins. The two scans are plain objects written by
 * that thread, so read them only after stop().
 */
#include "validator/processing_thread.h"

#include <algorithm>

#include "hosts/effect/channel_buffers.h"
#include "validator/effect_probe.h"
#include "validator/random_source.h"
#include "validator/test_signals.h"

ProcessingThread::ProcessingThread(HostSession& s, float rate, int size, uint64_t seed)
    : session(s), sampleRate(rate), blockSize(size) {
  session.resume(sampleRate, blockSize);
  thread = std::thread([this, seed] { run(seed); });
}

ProcessingThread::~ProcessingThread() { stop(); }

void ProcessingThread::stop() {
  stopping = true;
  if (thread.joinable()) thread.join();
}

void ProcessingThread::awaitBlocks(long count) const {
  // The target counts from the moment of the call: with 10 blocks done and count 5, it waits for
  // 15.
  const long target = processedBlocks.load() + count;
  while (processedBlocks.load() < target && !stopping.load()) std::this_thread::yield();
}

void ProcessingThread::run(uint64_t seed) {
  RandomSource random(seed);
  const int inputs = session.numInputs();
  const int outputs = session.numOutputs();
  ChannelBuffers buffers(std::max(inputs, outputs), blockSize);
  float** channels = buffers.pointers();
  InputGenerator noise(InputKind::kNoise, sampleRate, seed, 0);
  InputGenerator square(InputKind::kSquare, sampleRate, seed, 0);
  while (!stopping.load()) {
    // The flag is never cleared, so if it is true here, the load after processing is true too, and
    // this thread's own out-of-range values never reach the bounded scan.
    const bool hostile = hostileNow.load();
    // The host's own automation, on this thread, between blocks.
    if (random.chance(0.3)) {
      if (const std::optional<VstInt32> index = randomIndex(random, session.numParams()))
        session.setParameter(*index, hostile && random.chance(0.5) ? hostileValue(random) : inRangeValue(random));
    }
    (random.chance(0.5) ? noise : square).fill(channels, inputs, blockSize);
    session.process(channels, channels, blockSize);
    // Hostility only ever begins: still none now means none during the block.
    const bool inRangeThroughout = !hostileNow.load();
    for (int c = 0; c < outputs; ++c) {
      unbounded.scan(channels[c], blockSize, c);
      if (inRangeThroughout) bounded.scan(channels[c], blockSize, c);
    }
    unbounded.advance(blockSize);
    // Advances even when the block was skipped, so both scans number frames alike.
    bounded.advance(blockSize);
    processedBlocks.fetch_add(1);
  }
}
