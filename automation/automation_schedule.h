// Automation resolved against a plug-in and a render: each lane a parameter
// index with keyframes at frames and normalised values, and the changes a
// render sends. A ramp is sent as a change every `step` frames (the value at
// that frame) and at its end; a step lane at its keyframes. Every lane's
// first value is sent at frame 0; a keyframe that repeats the value before it
// sends nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "automation/automation_request.h"

struct ParameterChange {
  int64_t frame;
  int32_t parameter;
  float value;
  bool operator==(const ParameterChange&) const = default;
};

// What resolution asks of the plug-in.
struct ParameterLookup {
  // The parameter's index, or nullopt; on nullopt `known` lists the names.
  std::function<std::optional<int32_t>(const std::string& name, std::vector<std::string>& known)>
      index;
  // The normalised value a text stands for, or nullopt; on nullopt
  // `accepted` lists the texts that are understood.
  std::function<std::optional<float>(int32_t parameter, const std::string& text,
                                     std::vector<std::string>& accepted)>
      valueOfText;
};

class AutomationSchedule {
 public:
  // Throws AutomationError for an unknown parameter, a text no value shows, a
  // number outside 0..1, times that do not rise strictly in a lane, or a
  // parameter in two lanes.
  AutomationSchedule(const std::vector<LaneRequest>& requests, const TimeContext& context,
                     const ParameterLookup& lookup, int step);

  bool empty() const { return lanes.empty(); }
  // The changes at frames from..to-1, in frame order (lane order within a
  // frame).
  void changesIn(int64_t from, int64_t to, std::vector<ParameterChange>& out) const;
  // The first frame after `frame` with a change, or nullopt.
  std::optional<int64_t> nextChangeAfter(int64_t frame) const;

 private:
  struct Lane {
    int32_t parameter;
    Interpolation interpolation;
    std::vector<int64_t> frames;
    std::vector<float> values;
  };
  float valueAt(const Lane& lane, int64_t frame) const;
  // The first frame at or after `frame` where the lane sends a change.
  std::optional<int64_t> changeAtOrAfter(const Lane& lane, int64_t frame) const;
  // Whether a change is sent at a frame changeAtOrAfter gave.
  bool moves(const Lane& lane, int64_t frame) const;

  std::vector<Lane> lanes;
  int step;
};
