/*
 * Reads a written time into a unit and an amount, and leaves the frame number open until frameIn
 * is given the render's rate, length and tempo. parse picks the form: three fields between dots
 * are a musical position, otherwise a final "s" or "%" sets the unit, and a bare number is frames.
 * The written text travels along for messages.
 */
#include "automation/automation_time.h"

#include <charconv>
#include <cmath>
#include <vector>

namespace {

// The whole text must be used up, so "12x" fails, and the finite test refuses "inf" and "nan".
// from_chars ignores the locale: the decimal sign is a dot everywhere.
std::optional<double> plainNumber(std::string_view text) {
  double value = 0.0;
  const char* end = text.data() + text.size();
  const auto [at, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || at != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<long> wholeNumber(std::string_view text) {
  long value = 0;
  const char* end = text.data() + text.size();
  const auto [at, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || at != end) return std::nullopt;
  return value;
}

// Empty fields are kept, so "3..0" gives three, the middle one empty. The pass at i == size adds
// the last field. The views point into `text`.
std::vector<std::string_view> fields(std::string_view text, char separator) {
  std::vector<std::string_view> out;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == separator) {
      out.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  return out;
}

}  // namespace

std::optional<AutomationTime> AutomationTime::parse(std::string_view text, std::string& reason) {
  const std::string written(text);
  if (text.empty()) {
    reason = "an empty time";
    return std::nullopt;
  }
  const std::vector<std::string_view> parts = fields(text, '.');
  // "2.5" has two fields and stays a number of frames.
  if (parts.size() == 3) {
    const auto bar = wholeNumber(parts[0]);
    const auto beat = wholeNumber(parts[1]);
    const auto tick = wholeNumber(parts[2]);
    if (!bar || !beat || !tick) {
      reason = "\"" + written + "\" is no bar.beat.tick position";
      return std::nullopt;
    }
    // A beat may exceed the bar's length: in four-beat bars "1.5.0" is the same frame as "2.1.0".
    if (*bar < 1 || *beat < 1 || *tick < 0 || *tick >= kTicksPerBeat) {
      reason = "\"" + written + "\": bars and beats count from 1, ticks from 0 to " +
               std::to_string(kTicksPerBeat - 1);
      return std::nullopt;
    }
    // A bar's length in beats is the time signature's, known only at frameIn.
    return AutomationTime(Unit::kMusical,
                          static_cast<double>(*beat - 1) + static_cast<double>(*tick) / kTicksPerBeat,
                          static_cast<double>(*bar - 1), written);
  }
  Unit unit = Unit::kFrames;
  std::string_view number = text;
  if (text.back() == 's') {
    unit = Unit::kSeconds;
    number.remove_suffix(1);
  } else if (text.back() == '%') {
    unit = Unit::kPercent;
    number.remove_suffix(1);
  }
  const auto value = plainNumber(number);
  if (!value) {
    reason = "\"" + written + "\" is no time (frames, seconds as 2.5s, a share as 50% or bar.beat.tick)";
    return std::nullopt;
  }
  if (*value < 0.0) {
    reason = "\"" + written + "\" lies before the start";
    return std::nullopt;
  }
  return AutomationTime(unit, *value, 0.0, written);
}

AutomationTime AutomationTime::frames(double count) {
  // The shortest form of a double that reads back exactly fits in 32 characters.
  char text[32];
  const auto [end, error] = std::to_chars(text, text + sizeof text, count);
  (void)error;
  return AutomationTime(Unit::kFrames, count, 0.0, std::string(text, end));
}

int64_t AutomationTime::frameIn(const TimeContext& context) const {
  double frame = 0.0;
  switch (unit) {
    case Unit::kFrames:
      frame = amount;
      break;
    case Unit::kSeconds:
      frame = amount * context.sampleRate;
      break;
    case Unit::kPercent:
      frame = amount / 100.0 * static_cast<double>(context.renderFrames);
      break;
    case Unit::kMusical: {
      // "3.2.0" in 4/4 is 2 * 4 + 1 = 9 beats; at 120 quarter notes a minute that is 4.5 seconds,
      // or frame 198450 at 44100 Hz. With a beat unit of 8 each beat counts as half a quarter
      // note.
      const double beats = bars * context.beatsPerBar + amount;
      const double quarters = beats * 4.0 / context.beatUnit;
      frame = quarters * 60.0 / context.quarterNotesPerMinute * context.sampleRate;
      break;
    }
  }
  // Halves round away from zero, so 10.5 becomes frame 11.
  return static_cast<int64_t>(std::llround(frame));
}
