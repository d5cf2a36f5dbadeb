// Runs code that may crash or hang (a plug-in opened to learn its name) in
// forked child processes, several at a time, each with a time limit, and
// collects what each wrote. The caller must not have started a thread: a
// child continues with a copy of the caller's memory only.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

struct ProbeOutcome {
  enum class End { kFinished, kFailed, kCrashed, kTimedOut, kNotStarted };
  End end = End::kNotStarted;
  std::string output;  // what the work returned (kFinished only)
  int detail = 0;      // the exit status (kFailed) or the signal (kCrashed)
};

struct ProbeLimits {
  std::chrono::milliseconds timeout{10000};  // per child, from its start
  int running = 1;                           // children at a time
};

// work(i) for i in 0..count-1, each in a child of its own whose standard
// output and error are discarded; a child that outlives the timeout is
// killed.
std::vector<ProbeOutcome> runProbes(int count, const std::function<std::string(int)>& work,
                                    const ProbeLimits& limits);

// "crashed (signal 11, Segmentation fault)", "gave no answer within 10 s", ...
std::string describeProbeEnd(const ProbeOutcome& outcome, const ProbeLimits& limits);
