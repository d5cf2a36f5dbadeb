// A host's audio thread: processes blocks continuously until stopped, with
// automation of its own between blocks, scanning every output sample. Output
// is held to the bound only for blocks that ran wholly while the other threads
// sent in-range values (see setHostile).
#pragma once

#include <atomic>
#include <cstdint>
#include <thread>

#include "validator/host_session.h"
#include "validator/output_scan.h"

class ProcessingThread {
 public:
  ProcessingThread(HostSession& session, float sampleRate, int blockSize, uint64_t seed);
  ~ProcessingThread();
  ProcessingThread(const ProcessingThread&) = delete;
  ProcessingThread& operator=(const ProcessingThread&) = delete;

  // From now on values out of range may arrive (from any thread, this one
  // included); blocks that end after this are only checked for NaN,
  // infinities and subnormals. Call it before sending the first such value.
  void becomeHostile() { hostileNow.store(true); }
  // Joins the thread; the scans are complete afterwards.
  void stop();

  const OutputScan& boundedScan() const { return bounded; }
  const OutputScan& anyScan() const { return unbounded; }
  long blocks() const { return processedBlocks.load(); }
  // Returns once the thread has processed this many more blocks (or stopped).
  void awaitBlocks(long count) const;

 private:
  void run(uint64_t seed);

  HostSession& session;
  float sampleRate;
  int blockSize;
  std::atomic<bool> stopping{false};
  std::atomic<bool> hostileNow{false};
  std::atomic<long> processedBlocks{0};
  OutputScan bounded;
  OutputScan unbounded{kNoBound};
  std::thread thread;
};
