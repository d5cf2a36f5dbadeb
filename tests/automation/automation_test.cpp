// Automation from the user's text to the changes a render sends: times in
// every unit, files and options with their mistakes, and the changes of
// ramps and step lanes however a render cuts its blocks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "automation/automation_error.h"
#include "automation/automation_request.h"
#include "automation/automation_schedule.h"

namespace {

// At 120 quarter notes a minute and 44100 Hz a quarter note is 22050 frames, and the default
// render is 10 s long. The metre stays at TimeContext's defaults unless a test sets it.
TimeContext context44k(int64_t renderFrames = 441000) {
  TimeContext c;
  c.sampleRate = 44100.0;
  c.renderFrames = renderFrames;
  c.quarterNotesPerMinute = 120.0;
  return c;
}

struct TimeCase {
  const char* text;
  int beatsPerBar;
  int beatUnit;
  int64_t frame;
};

TEST(AutomationTime, EveryUnitFallsOnItsFrame) {
  // Bars and beats count from 1 and ticks from 0, with 960 ticks to a beat: "3.2.0" is two bars of
  // four beats plus one, 9 * 22050 = 198450. The percentage is of the render's length, and 0.00001
  // s is 0.441 of a frame, which must fall on frame 0.
  const TimeCase cases[] = {
      {"12000", 4, 4, 12000},
      {"0", 4, 4, 0},
      {"2.5s", 4, 4, 110250},
      {"0.00001s", 4, 4, 0},
      {"50%", 4, 4, 220500},
      {"1.1.0", 4, 4, 0},
      {"3.2.0", 4, 4, 198450},   // 9 beats at 120: 4.5 s
      {"1.1.480", 4, 4, 11025},  // half a beat
      {"2.1.0", 6, 8, 66150},    // a 6/8 bar is three quarter notes
  };
  for (const TimeCase& c : cases) {
    SCOPED_TRACE(c.text);
    std::string reason;
    const auto time = AutomationTime::parse(c.text, reason);
    ASSERT_TRUE(time.has_value()) << reason;
    // Parsing takes no context; rate, length, tempo and metre come in only when the parsed time is
    // turned into a frame.
    TimeContext context = context44k();
    context.beatsPerBar = c.beatsPerBar;
    context.beatUnit = c.beatUnit;
    EXPECT_EQ(time->frameIn(context), c.frame);
  }
}

TEST(AutomationTime, TextsThatAreNoTimeSayWhy) {
  // The second text is a fragment of the expected reason, so the wording around it may change.
  // "1.1.960" is the first tick too many, and "nan" is a word that number readers such as strtod
  // accept.
  const std::pair<const char*, const char*> cases[] = {
      {"", "empty"},          {"soon", "no time"},        {"-5", "before the start"},
      {"2.5x", "no time"},    {"0.1.0", "count from 1"},  {"1.0.0", "count from 1"},
      {"1.1.960", "ticks"},   {"1.a.0", "no bar.beat"},   {"nan", "no time"},
  };
  for (const auto& [text, why] : cases) {
    SCOPED_TRACE(text);
    std::string reason;
    EXPECT_FALSE(AutomationTime::parse(text, reason).has_value());
    EXPECT_NE(reason.find(why), std::string::npos) << reason;
  }
}

// Names and texts as a plug-in with two parameters would answer them.
ParameterLookup twoParameters() {
  // Both callbacks fill their list of known names or accepted texts before they answer, so that a
  // failed lookup can still say what would have been right. The digits are accepted as names too,
  // since some cases give the parameter as 0 or 1.
  ParameterLookup lookup;
  lookup.index = [](const std::string& name, std::vector<std::string>& known) -> std::optional<int32_t> {
    known = {"Start Freq", "Trig Sync"};
    if (name == "Start Freq" || name == "0") return 0;
    if (name == "Trig Sync" || name == "1") return 1;
    return std::nullopt;
  };
  lookup.valueOfText = [](int32_t parameter, const std::string& text,
                          std::vector<std::string>& accepted) -> std::optional<float> {
    // A continuous parameter leaves the accepted list empty; the cases below expect "give a
    // number" for it, and the list of texts for parameter 1.
    if (parameter != 1) return std::nullopt;
    accepted = {"Audio", "Quarter Note"};
    if (text == "Audio") return 0.0f;
    if (text == "Quarter Note") return 0.4f;
    return std::nullopt;
  };
  return lookup;
}

// Reads and resolves in one call, so a mistake found at either stage comes out of the same place.
// The render is 1000 frames long, and step is the spacing in frames of the changes a ramp sends.
AutomationSchedule scheduleOf(const std::string& json, int step = 32) {
  return AutomationSchedule(parseAutomationJson(json, "lanes.json"), context44k(1000),
                            twoParameters(), step);
}

// The key is compared whole, and an empty one means that the mistake belongs to the file rather
// than to an entry; the reason is only searched for.
struct BrokenCase {
  const char* name;
  const char* json;
  const char* key;
  const char* reason;
};

// Each mistake names the file, the key and the reason, whether reading or
// resolving finds it.
TEST(AutomationFile, MistakesNameTheKeyAndTheReason) {
  // Order is judged on resolved frames, not on the texts: "1s" is frame 44100, so a following 100
  // is too early and a following 44100 is the same frame. The two lanes clash although one says 1
  // and the other "Trig Sync", so duplicates have to be found after the names are looked up.
  const BrokenCase cases[] = {
      {"not json", "{\"automation\": [", "", "not readable as JSON"},
      {"no lanes", "{}", "", "\"automation\" is missing"},
      {"lanes not a list", R"({"automation": 3})", "automation", "a list"},
      {"no parameter", R"({"automation": [{"points": [{"time": 0, "value": 0}]}]})",
       "automation[0]", "\"parameter\" is missing"},
      {"no points", R"({"automation": [{"parameter": "Start Freq", "points": []}]})",
       "automation[0].points", "at least one"},
      {"bad interpolation",
       R"({"automation": [{"parameter": "Start Freq", "interpolation": "cubic", "points": [{"time": 0, "value": 0}]}]})",
       "automation[0].interpolation", "\"linear\" or \"step\""},
      {"bad time", R"({"automation": [{"parameter": "Start Freq", "points": [{"time": "soon", "value": 0}]}]})",
       "automation[0].points[0].time", "no time"},
      {"bool value", R"({"automation": [{"parameter": "Start Freq", "points": [{"time": 0, "value": true}]}]})",
       "automation[0].points[0].value", "a number from 0 to 1"},
      {"unknown parameter", R"({"automation": [{"parameter": "Volume", "points": [{"time": 0, "value": 0}]}]})",
       "automation[0]", "no parameter \"Volume\"; the parameters are \"Start Freq\", \"Trig Sync\""},
      {"out of range",
       R"({"automation": [{"parameter": "Start Freq", "points": [{"time": 0, "value": 1.5}]}]})",
       "automation[0].points[0]", "from 0 to 1"},
      {"unsorted",
       R"({"automation": [{"parameter": 0, "points": [{"time": "1s", "value": 0}, {"time": 100, "value": 1}]}]})",
       "automation[0].points[1]", "not after"},
      {"same frame",
       R"({"automation": [{"parameter": 0, "points": [{"time": "1s", "value": 0}, {"time": 44100, "value": 1}]}]})",
       "automation[0].points[1]", "(the same frame)"},
      {"unknown text",
       R"({"automation": [{"parameter": "Trig Sync", "points": [{"time": 0, "value": "Whole Note"}]}]})",
       "automation[0].points[0]", "it takes \"Audio\", \"Quarter Note\""},
      {"text of a continuous parameter",
       R"({"automation": [{"parameter": "Start Freq", "points": [{"time": 0, "value": "loud"}]}]})",
       "automation[0].points[0]", "give a number"},
      {"two lanes",
       R"({"automation": [{"parameter": 1, "points": [{"time": 0, "value": 0}]}, {"parameter": "Trig Sync", "points": [{"time": 0, "value": 0}]}]})",
       "automation[1]", "another lane"},
  };
  for (const BrokenCase& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      scheduleOf(c.json);
      // Does not end the test, so the remaining cases still run.
      ADD_FAILURE() << "accepted";
    } catch (const AutomationError& error) {
      EXPECT_EQ(error.where(), "lanes.json");
      EXPECT_EQ(error.key(), c.key);
      EXPECT_NE(error.reason().find(c.reason), std::string::npos) << error.reason();
    }
  }
}

TEST(AutomationFile, AMissingFileIsNamed) {
  try {
    readAutomationFile("/nonexistent/lanes.json");
    ADD_FAILURE() << "accepted";
  } catch (const AutomationError& error) {
    // With no key to name, the message is just the path and the reason.
    EXPECT_STREQ(error.what(), "/nonexistent/lanes.json: cannot be read");
  }
}

TEST(AutomationFile, TheSchemaExampleIsAValidFile) {
  const std::string schema = automationFileSchema();
  // Takes everything from the example's opening to the end of the schema text, so text added after
  // the example would reach the parser too. If the opening is not found, substr throws and the
  // test fails.
  const std::string example = schema.substr(schema.find("{\"automation\": [\n"));
  const std::vector<LaneRequest> lanes = parseAutomationJson(example, "example");
  ASSERT_EQ(lanes.size(), 2u);
  EXPECT_EQ(lanes[1].interpolation, Interpolation::kStep);
  EXPECT_EQ(lanes[1].points[1].value.text, "Eighth Note");
}

// Asks for the whole render as one block, which the block test below uses as its yardstick.
std::vector<ParameterChange> allChanges(const AutomationSchedule& s, int64_t frames) {
  std::vector<ParameterChange> out;
  s.changesIn(0, frames, out);
  return out;
}

TEST(AutomationSchedule, ARampSendsItsGridAndItsEndAndAStepLaneItsMoves) {
  const AutomationSchedule s = scheduleOf(R"({"automation": [
      {"parameter": "Start Freq", "points": [{"time": 0, "value": 0}, {"time": 100, "value": 1}]},
      {"parameter": "Trig Sync", "interpolation": "step",
       "points": [{"time": 50, "value": "Audio"}, {"time": 70, "value": "Audio"},
                  {"time": 80, "value": "Quarter Note"}]}]})");
  // The ramp sends every 32 frames with the value frame / 100, then its end at 100, which is off
  // that grid. The step lane sends its first value at frame 0 although its first point is at 50,
  // nothing at 70 where the value repeats, and 0.4 at 80. Where both lanes send on one frame,
  // parameter 0 comes first.
  const std::vector<ParameterChange> expected = {
      {0, 0, 0.0f},  {0, 1, 0.0f},  {32, 0, 0.32f}, {64, 0, 0.64f},
      {80, 1, 0.4f}, {96, 0, 0.96f}, {100, 0, 1.0f},
  };
  EXPECT_EQ(allChanges(s, 1000), expected);
}

// However a render cuts its blocks, it sends the same changes, and the next
// change after any frame is the one changesIn lists next.
TEST(AutomationSchedule, BlocksOfAnySizeSendTheSameChanges) {
  // The points cover a late first keyframe, a slope, a flat stretch from 333 to 400 and a ramp one
  // frame long. The step of 7 does not divide any of the block sizes, so a grid restarted at each
  // block would show.
  const AutomationSchedule s = scheduleOf(R"({"automation": [
      {"parameter": 0, "points": [{"time": 10, "value": 0.9}, {"time": 333, "value": 0.1},
                                   {"time": 400, "value": 0.1}, {"time": 401, "value": 0.5}]},
      {"parameter": 1, "interpolation": "step",
       "points": [{"time": 0, "value": 0.2}, {"time": 250, "value": 0.8}]}]})", 7);
  const std::vector<ParameterChange> whole = allChanges(s, 1000);
  // Blocks of 1 put a boundary at every frame, and blocks of 333 put one exactly on a keyframe.
  for (const int block : {1, 5, 64, 333}) {
    SCOPED_TRACE(block);
    std::vector<ParameterChange> pieced, part;
    for (int64_t start = 0; start < 1000; start += block) {
      // The end is exclusive, or a change on a boundary would be sent twice. part is not cleared
      // between calls, so changesIn must replace its contents rather than append. The last block
      // may run past 1000, where no points are left.
      s.changesIn(start, start + block, part);
      pieced.insert(pieced.end(), part.begin(), part.end());
    }
    EXPECT_EQ(pieced, whole);
  }
  for (std::size_t i = 0; i + 1 < whole.size(); ++i) {
    // nextChangeAfter looks strictly past its frame, so of several changes on one frame only the
    // last is followed by the one it should return.
    if (whole[i + 1].frame == whole[i].frame) continue;
    EXPECT_EQ(s.nextChangeAfter(whole[i].frame), whole[i + 1].frame) << whole[i].frame;
  }
  EXPECT_EQ(s.nextChangeAfter(whole.back().frame), std::nullopt);
  // The first value holds before its keyframe, the last after it.
  EXPECT_EQ(whole.front().frame, 0);
  // Parameter 0 has its first keyframe at 10, yet its 0.9 is already sent at frame 0.
  EXPECT_EQ(whole.front().value, 0.9f);
}

TEST(InlineLane, TimesAndValuesAsTheOptionTakesThem) {
  // Spaces around the name and after a comma are dropped, while the one inside "Quarter Note"
  // stays. "3.1.0" is eight beats in, 8 * 22050 = 176400, and 0.6 arrives as a number rather than
  // a text.
  const LaneRequest lane =
      parseInlineLane("Trig Sync = 0:Audio, 3.1.0:Quarter Note,2.5s:0.6", Interpolation::kStep,
                      "--step");
  EXPECT_EQ(lane.parameter, "Trig Sync");
  ASSERT_EQ(lane.points.size(), 3u);
  EXPECT_EQ(lane.points[0].value.text, "Audio");
  EXPECT_EQ(lane.points[1].value.text, "Quarter Note");
  EXPECT_EQ(lane.points[1].time.frameIn(context44k()), 176400);
  EXPECT_EQ(lane.points[2].value.number, 0.6);

  // One text for each way the form can fail: no equals sign, no name, no colon, nothing after the
  // colon, and a time that cannot be read.
  const std::pair<const char*, const char*> broken[] = {
      {"Start Freq", "NAME=TIME:VALUE"}, {"=0:1", "NAME=TIME:VALUE"},
      {"Start Freq=0", "no TIME:VALUE"}, {"Start Freq=0:", "value is missing"},
      {"Start Freq=x:1", "no time"},
  };
  for (const auto& [text, why] : broken) {
    SCOPED_TRACE(text);
    try {
      parseInlineLane(text, Interpolation::kLinear, "--ramp");
      ADD_FAILURE() << "accepted";
    } catch (const AutomationError& error) {
      // An inline lane has no file, so the error names the option it came from.
      EXPECT_EQ(error.where(), "--ramp");
      EXPECT_NE(error.reason().find(why), std::string::npos) << error.reason();
    }
  }
}

}  // namespace
