#include "tools/midi_file.h"

#include <glib.h>
#include <smf.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include "cli/tool_error.h"

namespace {

// libsmf reports what is wrong with a file through GLib's log; the tool has its
// own one-line message, so those reports are swallowed while a file loads.
extern "C" void ignoreLibraryLog(const gchar*, GLogLevelFlags, const gchar*, gpointer) {}

class QuietLibraryLog {
 public:
  QuietLibraryLog() : previous(g_log_set_default_handler(ignoreLibraryLog, nullptr)) {}
  ~QuietLibraryLog() { g_log_set_default_handler(previous, nullptr); }
  QuietLibraryLog(const QuietLibraryLog&) = delete;
  QuietLibraryLog& operator=(const QuietLibraryLog&) = delete;

 private:
  GLogFunc previous;
};

struct SmfDeleter {
  void operator()(smf_t* smf) const { smf_delete(smf); }
};

bool isChannelMessage(const smf_event_t& event) {
  if (event.midi_buffer_length < 1 || event.midi_buffer_length > 3) return false;
  const unsigned char status = event.midi_buffer[0];
  return status >= 0x80 && status < 0xF0;
}

std::unique_ptr<smf_t, SmfDeleter> loadMidiFile(const std::string& path) {
  // libsmf says nothing useful about a file it cannot open, so look first.
  if (FILE* probe = std::fopen(path.c_str(), "rb")) {
    std::fclose(probe);
  } else {
    throw ToolError("cannot read the MIDI file " + path + ": " + std::strerror(errno));
  }
  std::unique_ptr<smf_t, SmfDeleter> smf;
  {
    const QuietLibraryLog quiet;
    smf.reset(smf_load(path.c_str()));
  }
  if (!smf) throw ToolError(path + " is not a valid Standard MIDI File");
  return smf;
}

}  // namespace

std::vector<TimedMidiEvent> readMidiFile(const std::string& path, double sampleRate) {
  const std::unique_ptr<smf_t, SmfDeleter> smf = loadMidiFile(path);
  std::vector<TimedMidiEvent> events;
  smf_rewind(smf.get());
  // smf_get_next_event merges the tracks in time order.
  while (smf_event_t* event = smf_get_next_event(smf.get())) {
    if (!isChannelMessage(*event)) continue;
    TimedMidiEvent timed;
    timed.frame = std::llround(event->time_seconds * sampleRate);
    timed.size = event->midi_buffer_length;
    for (int i = 0; i < timed.size; ++i) {
      timed.bytes[static_cast<std::size_t>(i)] = event->midi_buffer[i];
    }
    events.push_back(timed);
  }
  return events;
}

double midiFileSeconds(const std::string& path) { return smf_get_length_seconds(loadMidiFile(path).get()); }
