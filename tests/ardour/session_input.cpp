/*
 * Edits a saved session's XML as plain text: the whole file is read into a string, checked for
 * what the edits rely on, changed in memory and written back to the same path. The new source,
 * region and range elements refer to each other by ids taken from the session's own counter. Most
 * edits go through a replacement that throws unless its target occurs exactly once, and the file
 * is opened for writing only after the last of them, so an unexpected layout leaves it as it was.
 * A second run on the same session throws, because the empty elements it fills are gone.
 */
#include "tests/ardour/session_input.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace {

// Ardour counts time in superclock ticks, 282240000 a second.
constexpr int64_t kSuperclocksPerSample44100 = 282240000 / 44100;

// A position or length of so many samples in Ardour's own notation.
std::string audioTime(int64_t frames) {
  // At 44100 Hz a sample is exactly 6400 ticks, so nothing is rounded: 220500 frames become
  // "a1411200000".
  char text[32];
  std::snprintf(text, sizeof text, "a%lld", static_cast<long long>(frames * kSuperclocksPerSample44100));
  return text;
}

// Works character by character, so the & of an entity it has just written is not escaped again.
std::string escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

// Throws before touching the text when the target is absent or repeated. The second search starts
// one character on, so overlapping matches count as repeats.
void replaceOnce(std::string& text, const std::string& what, const std::string& with) {
  const std::size_t at = text.find(what);
  if (at == std::string::npos || text.find(what, at + 1) != std::string::npos) {
    throw std::runtime_error("the session file has not exactly one " + what);
  }
  text.replace(at, what.size(), with);
}

}  // namespace

void addInputToSession(const std::string& sessionPath, const std::string& audioPath, int channels,
                       int64_t frames) {
  std::string session;
  {
    // The block closes the reading stream before the same path is opened for writing. An
    // unreadable file gives an empty text, which the sample-rate check then rejects.
    std::ifstream file(sessionPath);
    std::ostringstream text;
    text << file.rdbuf();
    session = text.str();
  }
  // audioTime's factor holds for this rate only; at 48000 Hz a sample would be 5880 ticks.
  if (session.find("sample-rate=\"44100\"") == std::string::npos) {
    throw std::runtime_error("the session does not run at 44100 Hz");
  }
  if (session.find("<Connection other=\"Master/audio_in 2\"/>") == std::string::npos) {
    throw std::runtime_error("the track is not connected to the master bus");
  }

  // New objects take ids from the session's counter: the sources, the region
  // and the range take the next ones and the counter moves past them.
  const std::string counterKey = "id-counter=\"";
  const std::size_t counterAt = session.find(counterKey);
  const std::size_t digitsAt = counterAt + counterKey.size();
  const std::size_t digitsEnd =
      counterAt == std::string::npos ? std::string::npos : session.find('"', digitsAt);
  // Without the key, digitsAt has wrapped round, but the first term stops the test before it is
  // used. The last term wants digits right up to the closing quote, so stoll gets nothing else.
  if (digitsEnd == std::string::npos || digitsEnd == digitsAt ||
      session.find_first_not_of("0123456789", digitsAt) != digitsEnd) {
    throw std::runtime_error("the session file has no id-counter");
  }
  const std::string counter = session.substr(counterAt, digitsEnd + 1 - counterAt);
  const int64_t firstId = std::stoll(session.substr(digitsAt, digitsEnd - digitsAt));
  // With a counter of 100 and two channels, the sources take 100 and 101, the region 102 and the
  // range 103, and the counter becomes 104.
  const int64_t regionId = firstId + channels;
  const int64_t rangeId = regionId + 1;
  replaceOnce(session, counter, counterKey + std::to_string(rangeId + 1) + "\"");

  const std::string length = audioTime(frames);
  std::string sources = "<Sources>";
  std::string regionSources;
  for (int c = 0; c < channels; ++c) {
    // Each channel of the file is a source of its own, with the same path but its own id and
    // channel number.
    const std::string id = std::to_string(firstId + c);
    sources += "<Source name=\"" + escaped(audioPath) + "\" type=\"audio\" flags=\"\" id=\"" + id +
               "\" channel=\"" + std::to_string(c) + "\" origin=\"\"/>";
    regionSources += " source-" + std::to_string(c) + "=\"" + id + "\" master-source-" +
                     std::to_string(c) + "=\"" + id + "\"";
  }
  replaceOnce(session, "<Sources/>", sources + "</Sources>");

  // Without fades, which Ardour would otherwise give the region's ends.
  const std::string region = "<Region name=\"input\" start=\"a0\" length=\"" + length +
                             "@a0\" position-locked=\"0\" whole-file=\"0\" layer=\"0\" "
                             "fade-in-active=\"0\" fade-out-active=\"0\" envelope-active=\"0\" "
                             "scale-amplitude=\"1\" type=\"audio\" id=\"" +
                             std::to_string(regionId) + "\" channels=\"" +
                             std::to_string(channels) + "\"" + regionSources + "/>";
  // The track's playlist, still an empty element.
  std::string empty;
  // Takes the first self-closing playlist that names a track; one that already has content does
  // not end in "/>" and is passed over.
  for (std::size_t at = session.find("<Playlist "); at != std::string::npos && empty.empty();
       at = session.find("<Playlist ", at + 1)) {
    const std::size_t end = session.find('>', at);
    if (end == std::string::npos) break;
    const std::string tag = session.substr(at, end + 1 - at);
    if (tag.find("orig-track-id=") != std::string::npos && tag.size() >= 2 &&
        tag.compare(tag.size() - 2, 2, "/>") == 0)
      empty = tag;
  }
  if (empty.empty()) throw std::runtime_error("the session file has no empty track playlist");
  // Cuts the "/>" off the tag and closes it with ">", so the playlist keeps its attributes and now
  // holds the region.
  replaceOnce(session, empty,
              empty.substr(0, empty.size() - 2) + ">" + region + "</Playlist>");

  replaceOnce(session, "<Locations/>",
              "<Locations><Location id=\"" + std::to_string(rangeId) +
                  "\" name=\"session\" start=\"a0\" end=\"" + length +
                  "\" flags=\"IsSessionRange\" locked=\"0\"/></Locations>");

  std::ofstream out(sessionPath, std::ios::trunc);
  out << session;
  if (!out) throw std::runtime_error("cannot write " + sessionPath);
}
