// A keyframe's time as a user writes it: frames ("12000"), seconds ("2.5s"),
// a share of the input ("50%") or a musical position at the host's tempo
// ("3.2.0": bar 3, beat 2, tick 0, counted from bar 1 beat 1, 960 ticks a
// beat of the time signature's unit).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// What a time needs to become a frame.
struct TimeContext {
  double sampleRate = 44100.0;
  int64_t renderFrames = 0;
  double quarterNotesPerMinute = 120.0;
  int beatUnit = 4;
  int beatsPerBar = 4;
};

class AutomationTime {
 public:
  static constexpr int kTicksPerBeat = 960;

  // Nullopt, with `reason` set, for a text that is none of the forms.
  static std::optional<AutomationTime> parse(std::string_view text, std::string& reason);
  static AutomationTime frames(double count);

  // The frame it falls on, rounded to the nearest.
  int64_t frameIn(const TimeContext& context) const;
  const std::string& text() const { return written; }

 private:
  enum class Unit { kFrames, kSeconds, kPercent, kMusical };
  AutomationTime(Unit u, double v, double b, std::string t)
      : unit(u), amount(v), bars(b), written(std::move(t)) {}

  Unit unit;
  // Frames, seconds or percent; for a musical position the beats into its
  // bar, the bar being whole `bars` from the start.
  double amount;
  double bars;
  std::string written;
};
