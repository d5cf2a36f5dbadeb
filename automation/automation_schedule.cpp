/*
 * Resolves lane requests into frames and normalised values once, in the constructor, and then
 * answers which parameter changes a stretch of frames holds. changesIn and nextChangeAfter walk a
 * lane alike: changeAtOrAfter proposes a frame and moves decides whether anything is sent there,
 * while valueAt supplies the value for changesIn. The queries alter no state of the schedule, so
 * the changes do not depend on how a render is cut into blocks. They rely on each lane having a
 * keyframe and on its frames rising strictly.
 */
#include "automation/automation_schedule.h"

#include <algorithm>
#include <cmath>

#include "automation/automation_error.h"

namespace {

std::string listed(const std::vector<std::string>& texts) {
  std::string out;
  for (const std::string& t : texts) out += (out.empty() ? "\"" : ", \"") + t + "\"";
  return out;
}

}  // namespace

// The step is raised to at least 1 because changeAtOrAfter divides by it. Each request must bring
// at least one keyframe, which both parsers ensure.
AutomationSchedule::AutomationSchedule(const std::vector<LaneRequest>& requests,
                                       const TimeContext& context, const ParameterLookup& lookup,
                                       int changeStep)
    : step(std::max(1, changeStep)) {
  for (const LaneRequest& request : requests) {
    std::vector<std::string> known;
    const std::optional<int32_t> index = lookup.index(request.parameter, known);
    if (!index)
      throw AutomationError(request.where, request.key,
                            "no parameter \"" + request.parameter + "\"; the parameters are " +
                                listed(known));
    // Lanes are compared by resolved index, so two different spellings that the lookup maps to one
    // parameter still clash.
    for (const Lane& other : lanes)
      if (other.parameter == *index)
        throw AutomationError(request.where, request.key,
                              "\"" + request.parameter + "\" has another lane already");
    Lane lane{*index, request.interpolation, {}, {}};
    for (const Keyframe& point : request.points) {
      float value = 0.0f;
      if (point.value.number) {
        const double number = *point.value.number;
        // Written as a negated range so that NaN, which fails both comparisons, is refused too; an
        // inline value "nan" arrives here as a number.
        if (!(number >= 0.0 && number <= 1.0))
          throw AutomationError(request.where, point.key,
                                "a value lies from 0 to 1 (or is a text the plug-in shows)");
        value = static_cast<float>(number);
      } else {
        std::vector<std::string> accepted;
        const std::optional<float> read = lookup.valueOfText(*index, point.value.text, accepted);
        if (!read)
          throw AutomationError(request.where, point.key,
                                "\"" + point.value.text + "\" is no value of \"" +
                                    request.parameter + "\"" +
                                    (accepted.empty() ? std::string("; give a number from 0 to 1")
                                                      : "; it takes " + listed(accepted)));
        value = *read;
      }
      const int64_t frame = point.time.frameIn(context);
      // Times in different units can be compared only as frames, and rounding may join two of
      // them: 10.2 and 10.4 both fall on frame 10. Strict rise also keeps the divisor in valueAt
      // above zero.
      if (!lane.frames.empty() && frame <= lane.frames.back())
        throw AutomationError(request.where, point.key,
                              "\"" + point.time.text() + "\" is not after the keyframe before it" +
                                  (frame == lane.frames.back() ? " (the same frame)" : ""));
      lane.frames.push_back(frame);
      lane.values.push_back(value);
    }
    lanes.push_back(std::move(lane));
  }
}

// The last keyframe at or before the frame governs; before the first one its value holds, and
// after the last one the last value. With 0.2 at frame 0 and 0.6 at frame 100, frame 25 has a
// share of 0.25 and gives 0.3 on a ramp, but 0.2 in a step lane.
float AutomationSchedule::valueAt(const Lane& lane, int64_t frame) const {
  const auto after = std::upper_bound(lane.frames.begin(), lane.frames.end(), frame);
  if (after == lane.frames.begin()) return lane.values.front();
  const std::size_t at = static_cast<std::size_t>(after - lane.frames.begin()) - 1;
  if (after == lane.frames.end() || lane.interpolation == Interpolation::kStep)
    return lane.values[at];
  const double from = static_cast<double>(lane.frames[at]);
  const double to = static_cast<double>(lane.frames[at + 1]);
  const double share = (static_cast<double>(frame) - from) / (to - from);
  return static_cast<float>(lane.values[at] + (lane.values[at + 1] - lane.values[at]) * share);
}

std::optional<int64_t> AutomationSchedule::changeAtOrAfter(const Lane& lane, int64_t frame) const {
  // Each lane sends its first value at frame 0, even when its first keyframe comes later.
  if (frame <= 0) return 0;
  const auto next = std::lower_bound(lane.frames.begin(), lane.frames.end(), frame);
  if (lane.interpolation == Interpolation::kLinear && next != lane.frames.begin() &&
      next != lane.frames.end()) {
    const std::size_t at = static_cast<std::size_t>(next - lane.frames.begin()) - 1;
    // Between equal values there is nothing to ramp, so the grid is skipped and the next keyframe
    // is proposed.
    if (lane.values[at] != lane.values[at + 1]) {
      // Within a ramp: the next point on its grid, or its end.
      const int64_t start = lane.frames[at];
      // Rounds up to the grid, which counts from the ramp's own start and not from frame 0. With a
      // start of 100, a step of 64 and frame 165, the result is 100 + 128 = 228; if the ramp ends
      // at 200, the minimum below gives 200.
      const int64_t grid = start + (frame - start + step - 1) / step * step;
      return std::min(grid, *next);
    }
  }
  if (next == lane.frames.end()) return std::nullopt;
  return *next;
}

bool AutomationSchedule::moves(const Lane& lane, int64_t frame) const {
  if (frame == 0) return true;
  const auto at = std::lower_bound(lane.frames.begin(), lane.frames.end(), frame);
  // A point on a ramp's grid.
  if (at == lane.frames.end() || *at != frame) return true;
  // A keyframe: the first one's value held before it; a switch is not set
  // again to the position it has.
  const std::size_t k = static_cast<std::size_t>(at - lane.frames.begin());
  // Of the step values 0.5, 0.5, 0.8 the second keyframe sends nothing and the third does. A
  // ramp's end differs from its start, so it is sent.
  return k > 0 && lane.values[k] != lane.values[k - 1];
}

void AutomationSchedule::changesIn(int64_t from, int64_t to,
                                   std::vector<ParameterChange>& out) const {
  out.clear();
  for (const Lane& lane : lanes) {
    // Going on from one past the last frame found makes the walk advance each time, and the test
    // against `to` leaves that frame to the next range.
    for (std::optional<int64_t> frame = changeAtOrAfter(lane, from); frame && *frame < to;
         frame = changeAtOrAfter(lane, *frame + 1))
      if (moves(lane, *frame)) out.push_back({*frame, lane.parameter, valueAt(lane, *frame)});
  }
  // The lanes were appended one after another, so the frames need merging; a stable sort keeps
  // lane order where frames are equal.
  std::stable_sort(out.begin(), out.end(),
                   [](const ParameterChange& a, const ParameterChange& b) { return a.frame < b.frame; });
}

std::optional<int64_t> AutomationSchedule::nextChangeAfter(int64_t frame) const {
  std::optional<int64_t> first;
  for (const Lane& lane : lanes) {
    // Keyframes that send nothing are passed over, until the lane yields a real change or runs
    // out. Asking with -1 finds the changes at frame 0.
    std::optional<int64_t> at = changeAtOrAfter(lane, frame + 1);
    while (at && !moves(lane, *at)) at = changeAtOrAfter(lane, *at + 1);
    if (at && (!first || *at < *first)) first = at;
  }
  return first;
}
