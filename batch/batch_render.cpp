/*
 * Renders many inputs side by side, each in a process of its own, so a crash in a plug-in fails
 * one input and not the batch. runBatchRender settles the output names, refuses collisions, tries
 * the settings in a child and makes the folder; then BatchRun starts jobs up to a limit and polls
 * their pipes. A child reports in lines written by sendLine, and readReports stores them in its
 * Job for the progress bar and the verdict. The end of a pipe marks the end of a job, whose exit
 * status is collected then.
 */
#include "batch/batch_render.h"

#include <poll.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <thread>

#include "batch/batch_progress.h"
#include "batch/child_process.h"
#include "cli/tool_error.h"
#include "tools/midi_file.h"
#include "tools/pending_output.h"
#include "tools/render_command.h"

namespace fs = std::filesystem;

namespace {

// A render process tells its parent, one line each: "S <frames> <rate>" when
// it starts, "P <frames done>" as it goes, "E <message>" when it fails.
constexpr auto kReportInterval = std::chrono::milliseconds(50);

void sendLine(int descriptor, std::string line) {
  // A newline ends a report, so one inside a message would cut it in two and have its tail read as
  // another report.
  std::replace(line.begin(), line.end(), '\n', ' ');
  line += '\n';
  std::size_t sent = 0;
  while (sent < line.size()) {
    // write may take only part of the line, hence the loop over what remains.
    const ssize_t count = write(descriptor, line.data() + sent, line.size() - sent);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return;  // the parent is gone; the render ends with it
    sent += static_cast<std::size_t>(count);
  }
}

// Passes a render's progress to the parent over the pipe, holding back counts that follow within
// the report interval. renderFinished must be called after the render to send the last one.
class PipeReporter : public RenderObserver {
 public:
  explicit PipeReporter(int pipe) : descriptor(pipe) {}

  void renderStarted(int64_t expectedFrames, double sampleRate) override {
    sendLine(descriptor, "S " + std::to_string(expectedFrames) + " " + std::to_string(sampleRate));
    lastSent = std::chrono::steady_clock::now();
  }

  void renderAdvanced(int64_t framesDone) override {
    // Stored before the interval test, so a count that is held back is still there for
    // renderFinished.
    latest = framesDone;
    const auto now = std::chrono::steady_clock::now();
    if (now - lastSent < kReportInterval) return;
    lastSent = now;
    sendLine(descriptor, "P " + std::to_string(framesDone));
  }

  // The last count, which the interval may have held back.
  void renderFinished() { sendLine(descriptor, "P " + std::to_string(latest)); }

 private:
  int descriptor;
  int64_t latest = 0;
  std::chrono::steady_clock::time_point lastSent;
};

// Runs in the child: its exit status is the job's result.
int reportingFailures(int descriptor, const std::function<void()>& work) {
  // The two failure statuses matter to checkSettings, which turns 2 back into a UsageError and
  // anything else reported into a ToolError.
  try {
    work();
    return 0;
  } catch (const UsageError& error) {
    // A mistake in the command line, which the batch reports as one.
    sendLine(descriptor, std::string("E ") + error.what());
    return 2;
  } catch (const std::exception& error) {
    sendLine(descriptor, std::string("E ") + error.what());
    return 1;
  }
}

// The affinity mask counts the processors this process may use, which can be fewer than the
// machine has. If it cannot be read, the hardware count serves; that may be 0 when unknown, hence
// the minimum of 1.
int processorCount() {
  cpu_set_t cpus;
  CPU_ZERO(&cpus);
  if (sched_getaffinity(0, sizeof cpus, &cpus) == 0 && CPU_COUNT(&cpus) > 0) return CPU_COUNT(&cpus);
  return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

// Compares names as the file system would resolve them, whether they exist yet or not.
std::string resolvedName(const std::string& path) {
  // Links are followed in the part of the path that exists and the rest is tidied as text, so
  // "out/../a.wav" and "a.wav" compare equal when "out" is a plain folder.
  std::error_code ignored;
  return fs::weakly_canonical(fs::absolute(path, ignored), ignored).string();
}

// No output may replace a file a render reads, nor another output.
void refuseCollisions(const BatchOptions& options, const std::vector<std::string>& outputs) {
  std::map<std::string, std::size_t> outputOwners;
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    // emplace leaves an earlier entry in place, so on a clash `place` still holds the index of the
    // first input. The inputs a/x.wav and b/x.wav clash this way, since only the file name goes
    // into the output.
    const auto [place, fresh] = outputOwners.emplace(resolvedName(outputs[i]), i);
    if (!fresh) {
      throw ToolError("the inputs " + options.inputs[place->second] + " and " + options.inputs[i] +
                      " would both be written to " + outputs[i] +
                      "; give them different names or render them apart");
    }
  }
  struct NamedFile {
    std::string path;
    std::string role;
  };
  std::vector<NamedFile> read;
  for (const std::string& input : options.inputs) read.push_back({input, "the input"});
  const RenderOptions& render = options.render;
  if (render.midiPath) read.push_back({*render.midiPath, "the MIDI file"});
  for (const ChainEffect& effect : render.chain) {
    if (effect.settings.presetPath) read.push_back({*effect.settings.presetPath, "the preset file"});
    read.push_back({effect.settings.pluginPath, "the plug-in"});
  }
  // The map points into `read`, which must be complete by now: a later push_back could move its
  // elements. For a file listed twice, the first role is the one reported.
  std::map<std::string, const NamedFile*> readByName;
  for (const NamedFile& file : read) readByName.emplace(resolvedName(file.path), &file);
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    const NamedFile* victim = nullptr;
    if (const auto found = readByName.find(resolvedName(outputs[i])); found != readByName.end()) {
      victim = found->second;
    } else if (fs::exists(outputs[i])) {
      // Hard links share no name; only the file itself tells.
      for (const NamedFile& file : read) {
        if (namesSameFile(outputs[i], file.path)) victim = &file;
      }
    }
    if (victim != nullptr) {
      throw ToolError("refusing to overwrite " + victim->role + " " + victim->path +
                      " with the output of " + options.inputs[i]);
    }
  }
}

// An existing folder is accepted as it is. Success of the creation is judged by the error code,
// because create_directories also returns false when there was nothing to make.
void makeOutputDirectory(const std::string& directory) {
  std::error_code error;
  if (fs::is_directory(directory, error)) return;
  if (fs::exists(directory, error)) throw ToolError("--out-dir " + directory + " is not a folder");
  fs::create_directories(directory, error);
  if (error) throw ToolError("cannot make the folder " + directory + ": " + error.message());
}

// One running render as the parent sees it. `input` indexes both the inputs and the outputs, and
// `framesDone` and `sampleRate` hold what the latest reports said. BatchRun::end closes the
// descriptor and waits for the process, once for each job.
struct Job {
  std::size_t input = 0;
  ChildProcess process;
  std::string received;  // the part of a line that has arrived
  int64_t framesDone = 0;
  double sampleRate = 0.0;
  std::optional<std::string> failure;
};

// Takes the complete lines that have arrived from the job's process.
void readReports(Job& job) {
  std::size_t end = 0;
  // A read can stop in the middle of a line: "P 12" may arrive before "00", so what has no newline
  // yet stays in `received` for the next call.
  while ((end = job.received.find('\n')) != std::string::npos) {
    const std::string line = job.received.substr(0, end);
    job.received.erase(0, end + 1);
    // Also drops the empty line that arises when a newline is added after a report that was
    // already complete.
    if (line.size() < 2) continue;
    const std::string rest = line.substr(2);
    if (line[0] == 'S') {
      // From "S 441000 44100.000000" only the rate after the blank is kept; the expected length is
      // not used.
      const std::size_t blank = rest.find(' ');
      if (blank != std::string::npos) job.sampleRate = std::strtod(rest.c_str() + blank + 1, nullptr);
    } else if (line[0] == 'P') {
      // Each report carries the total so far, so it replaces the old count and is not added to it.
      job.framesDone = std::strtoll(rest.c_str(), nullptr, 10);
    } else if (line[0] == 'E') {
      job.failure = rest;
    }
  }
}

// Zero until the start line has brought a sample rate, which also avoids dividing by zero.
double audioSecondsOf(const Job& job) {
  return job.sampleRate > 0.0 ? static_cast<double>(job.framesDone) / job.sampleRate : 0.0;
}

// Why a process ended without the render's own word for it.
std::string endedWithout(const ChildEnd& end) {
  if (!end.exited) {
    return "the render process was ended by signal " + std::to_string(end.signal) + " (" +
           strsignal(end.signal) + ")";
  }
  return "the render process ended with status " + std::to_string(end.exitCode);
}

// The plug-in is asked once, in a process of its own, whether it takes the
// settings, so that a mistake in them is one line instead of one per input.
void checkSettings(const BatchOptions& options) {
  const RenderOptions& render = options.render;
  const ChildProcess check = startChild(
      [&render](int descriptor) {
        return reportingFailures(descriptor, [&render] {
          // No input is opened for this check, so a fixed rate takes the place of the input's own.
          constexpr double kCheckRate = 44100.0;
          // Read only for the errors it may throw; the result is dropped.
          if (render.midiPath) readMidiFile(*render.midiPath, kCheckRate);
          checkRenderSettings(render, kCheckRate);
        });
      },
      {});
  Job job;
  job.process = check;
  char buffer[4096];
  // Reading goes on to the end of the pipe before the process is waited for. The other way round,
  // a child blocked on a full pipe and a parent waiting for it could hold each other up.
  for (;;) {
    const ssize_t count = read(check.reportDescriptor, buffer, sizeof buffer);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) break;
    job.received.append(buffer, static_cast<std::size_t>(count));
  }
  close(check.reportDescriptor);
  // Completes a last line that was cut off before its newline, so that readReports takes it.
  job.received += '\n';
  readReports(job);
  const ChildEnd outcome = waitForChild(check.pid);
  // The child's own message comes first, and status 2 marks it as a usage mistake.
  if (job.failure && outcome.exited && outcome.exitCode == 2) throw UsageError(*job.failure);
  if (job.failure) throw ToolError(*job.failure);
  // A bad end without a message means the process could not report, as after a crash, so the exit
  // status or signal has to explain it. The chain must hold at least one effect, as its first
  // plug-in is named.
  if (!outcome.exited || outcome.exitCode != 0) {
    throw ToolError("the plug-in " + render.chain.front().settings.pluginPath +
                    " failed while it was prepared: " + endedWithout(outcome));
  }
}

// Runs the jobs of one batch. An input waits until `next` passes it, sits in `running` while its
// process lives, and is then counted in `finished` and, if it went wrong, in `failed` as well.
class BatchRun {
 public:
  // The initialisers read the member `options`, which is therefore declared first. It is a
  // reference, so the caller's options must outlive the run.
  BatchRun(const BatchOptions& batchOptions, std::vector<std::string> outputPaths)
      : options(batchOptions),
        outputs(std::move(outputPaths)),
        jobLimit(static_cast<std::size_t>(options.jobs.value_or(processorCount()))),
        progress(options.inputs.size(), !options.render.quiet) {}

  // Returns the number of inputs that failed.
  std::size_t run() {
    // Each round fills the free places, waits briefly for reports and updates the bar. The loop
    // ends when no input is left to start and no process is running.
    while (next < options.inputs.size() || !running.empty()) {
      while (running.size() < jobLimit && next < options.inputs.size()) start(next++);
      waitForReports();
      progress.update(finished, failed, audioSeconds());
    }
    progress.finish(finished, failed, audioSeconds());
    return failed;
  }

 private:
  void start(std::size_t input) {
    std::vector<int> siblings;
    for (const Job& job : running) siblings.push_back(job.process.reportDescriptor);
    // Every child works on its own copy with its own paths. It is made quiet because the parent
    // alone keeps the progress line.
    RenderOptions render = options.render;
    render.inputPath = options.inputs[input];
    render.outputPath = outputs[input];
    render.quiet = true;
    Job job;
    job.input = input;
    job.process = startChild(
        [&render](int descriptor) {
          PipeReporter reporter(descriptor);
          return reportingFailures(descriptor, [&] {
            runRender(render, &reporter);
            // Reached only when runRender returns; a failed render throws past it and sends its
            // error line instead.
            reporter.renderFinished();
          });
        },
        siblings);
    running.push_back(std::move(job));
  }

  void waitForReports() {
    std::vector<pollfd> watched;
    // watched[i] belongs to running[i], so `running` keeps its order and size until the loop below
    // is done.
    for (const Job& job : running) watched.push_back({job.process.reportDescriptor, POLLIN, 0});
    // The timeout of 100 ms lets the progress line be refreshed even when no child reports.
    if (poll(watched.data(), watched.size(), 100) < 0) return;  // EINTR: look again
    std::vector<Job> stillRunning;
    for (std::size_t i = 0; i < running.size(); ++i) {
      Job& job = running[i];
      bool ended = false;
      // Any event leads to a read, as a closed pipe may show up as a hang-up without POLLIN. Bytes
      // still in the pipe are read first, one buffer a round, and only then does read return 0 and
      // end the job.
      if (watched[i].revents != 0) {
        char buffer[4096];
        const ssize_t count = read(job.process.reportDescriptor, buffer, sizeof buffer);
        if (count > 0) {
          job.received.append(buffer, static_cast<std::size_t>(count));
          readReports(job);
        } else if (count == 0 || errno != EINTR) {
          ended = true;
        }
      }
      if (ended) {
        end(job);
      } else {
        // Jobs that go on are gathered in a new list, because erasing from `running` here would
        // shift the indexes shared with `watched`.
        stillRunning.push_back(std::move(job));
      }
    }
    running = std::move(stillRunning);
  }

  void end(Job& job) {
    close(job.process.reportDescriptor);
    // Completes a last line that came without its newline, so the final count or message is not
    // lost.
    job.received += '\n';
    readReports(job);
    const ChildEnd outcome = waitForChild(job.process.pid);
    ++finished;
    const std::string& input = options.inputs[job.input];
    // Success needs a normal exit, status 0 and no error line; if one of them is missing, the
    // input counts as failed.
    if (outcome.exited && outcome.exitCode == 0 && !job.failure) {
      // The job leaves `running` after this, so its audio moves to the sum of finished work. A
      // failed job adds nothing, and its seconds drop out of the total.
      doneSeconds += audioSecondsOf(job);
      return;
    }
    ++failed;
    // A render that crashed or was killed could not remove its temporary file.
    removeAbandonedTemporaries(outputs[job.input]);
    // The render's own message is preferred; the exit status or signal speaks only when there is
    // none.
    const std::string reason = job.failure.value_or(endedWithout(outcome));
    // Most reasons name the input already; the others get it in front.
    progress.printLine("drovanelle: " + (reason.find(input) != std::string::npos
                                             ? reason
                                             : input + ": " + reason));
  }

  double audioSeconds() const {
    // Finished jobs plus what the running ones have reported, so the rate grows during a file and
    // not just at its end.
    double seconds = doneSeconds;
    for (const Job& job : running) seconds += audioSecondsOf(job);
    return seconds;
  }

  const BatchOptions& options;
  std::vector<std::string> outputs;
  std::size_t jobLimit;
  BatchProgress progress;
  std::vector<Job> running;
  std::size_t next = 0;
  std::size_t finished = 0;
  std::size_t failed = 0;
  double doneSeconds = 0.0;
};

}  // namespace

// The suffix goes before the last extension: "in/mix.v2.wav" with the folder "out" and the suffix
// "-wet" gives "out/mix.v2-wet.wav". The input's own folder is dropped.
std::string batchOutputPath(const std::string& input, const std::string& directory,
                            const std::string& suffix) {
  const fs::path name = fs::path(input).filename();
  return (fs::path(directory) / (name.stem().string() + suffix + name.extension().string())).string();
}

int runBatchRender(const BatchOptions& options) {
  std::vector<std::string> outputs;
  for (const std::string& input : options.inputs) {
    // A path such as "takes/" ends in a separator and has no file name to build an output from.
    if (fs::path(input).filename().empty()) throw ToolError("the input " + input + " names no file");
    outputs.push_back(batchOutputPath(input, options.outputDirectory, options.suffix));
  }
  // Both checks come before the folder is made, so a batch they refuse leaves no new folder
  // behind.
  refuseCollisions(options, outputs);
  checkSettings(options);
  makeOutputDirectory(options.outputDirectory);

  // `outputs` is moved into the run and must not be read after this line.
  BatchRun batch(options, std::move(outputs));
  const std::size_t failed = batch.run();
  if (failed == 0) return 0;
  // The reasons were printed as each input failed; this line sums them up, and the status is 1
  // even if the other inputs succeeded.
  std::fprintf(stderr, "drovanelle: %zu of %zu inputs failed\n", failed, options.inputs.size());
  return 1;
}
