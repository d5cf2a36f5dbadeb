#include "tests/ardour/session_input.h"

#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>

namespace {

// Ardour counts time in superclock ticks, 282240000 a second.
constexpr int64_t kSuperclocksPerSample44100 = 282240000 / 44100;

// A position or length of so many samples in Ardour's own notation.
std::string audioTime(int64_t frames) {
  char text[32];
  std::snprintf(text, sizeof text, "a%lld", static_cast<long long>(frames * kSuperclocksPerSample44100));
  return text;
}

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
    std::ifstream file(sessionPath);
    std::ostringstream text;
    text << file.rdbuf();
    session = text.str();
  }
  if (session.find("sample-rate=\"44100\"") == std::string::npos) {
    throw std::runtime_error("the session does not run at 44100 Hz");
  }
  if (session.find("<Connection other=\"Master/audio_in 2\"/>") == std::string::npos) {
    throw std::runtime_error("the track is not connected to the master bus");
  }

  // New objects take ids from the session's counter: the sources, the region
  // and the range take the next ones and the counter moves past them.
  std::smatch counter;
  if (!std::regex_search(session, counter, std::regex("id-counter=\"([0-9]+)\""))) {
    throw std::runtime_error("the session file has no id-counter");
  }
  const int64_t firstId = std::stoll(counter[1]);
  const int64_t regionId = firstId + channels;
  const int64_t rangeId = regionId + 1;
  replaceOnce(session, counter[0], "id-counter=\"" + std::to_string(rangeId + 1) + "\"");

  const std::string length = audioTime(frames);
  std::string sources = "<Sources>";
  std::string regionSources;
  for (int c = 0; c < channels; ++c) {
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
  std::smatch playlist;
  if (!std::regex_search(session, playlist, std::regex("<Playlist [^>]*orig-track-id=[^>]*/>"))) {
    throw std::runtime_error("the session file has no empty track playlist");
  }
  const std::string empty = playlist[0].str();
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
