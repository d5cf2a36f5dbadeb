// Mistakes in automation and in values given as text: one line naming the
// file or option, the key and the reason, exit status 2, and nothing written.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>

#include "tests/tool/audio_fixtures.h"
#include "tests/tool/tool_runner.h"

namespace {

// One row of the table below: what is wrong, how it reaches the tool, and what the error line has
// to say about it.
struct AutomationMistake {
  const char* what;
  // An automation file's text, or none for a case without one.
  const char* file;
  // Added after the common arguments. "@bundle" stands for the LV2 bundle's path, and any other
  // leading @ for a path in the scratch directory.
  std::vector<std::string> options;
  // Each part must occur somewhere in the error output; their order is not checked.
  std::vector<std::string> messageParts;
};

// Builds a file with a single lane. The points are pasted in as raw JSON, so a caller can pass a
// time or value of the wrong kind.
std::string lane(const std::string& parameter, const std::string& points,
                 const std::string& interpolation = "linear") {
  return R"({"automation": [{"parameter": ")" + parameter + R"(", "interpolation": ")" + interpolation +
         R"(", "points": [)" + points + "]}]}";
}

TEST(AutomationMistakes, EachExitsWithTwoAndOneLineAndWritesNothing) {
  const std::string unknown = lane("Wobble", R"({"time": 0, "value": 0.5})");
  // The input runs at 44100 Hz, so "1s" is frame 44100 and the plain number 100 lies before it.
  const std::string unsorted = lane("Start Freq", R"({"time": "1s", "value": 0.2}, {"time": 100, "value": 0.5})");
  // Two spellings of one position: one second and frame 44100 are the same at the input's rate.
  const std::string sameFrame = lane("Start Freq", R"({"time": "1s", "value": 0.2}, {"time": 44100, "value": 0.5})");
  const std::string outOfRange = lane("Dry-Wet", R"({"time": 0, "value": 1.5})");
  const std::string unknownText = lane("Trig Sync", R"({"time": 0, "value": "Quaver"})", "step");
  const std::string textOfNoSwitch = lane("Dry-Wet", R"({"time": 0, "value": "loud"})");
  // The names differ only in case, so the error is expected only if the lookup treats "Clip" and
  // "clip" as one parameter.
  const std::string twoLanes = R"({"automation": [{"parameter": "Clip", "points": [{"time": 0, "value": 1}]},
                                                  {"parameter": "clip", "points": [{"time": 0, "value": 0}]}]})";
  const std::string badTime = lane("Clip", R"({"time": "3 bars", "value": 1})");
  // The rows keep bare pointers from c_str(), so the strings above must stay alive and unchanged
  // until the loop is done.
  const std::vector<AutomationMistake> mistakes = {
      {"no JSON", "{\"automation\": [", {}, {"auto.json: ", "not readable as JSON"}},
      {"no lanes", "{\"lanes\": []}", {}, {"auto.json: ", "\"automation\" is missing"}},
      {"unknown parameter", unknown.c_str(), {}, {"auto.json: automation[0]: ", "no parameter \"Wobble\"", "\"Trig Sync\""}},
      {"unsorted times", unsorted.c_str(), {}, {"automation[0].points[1]: ", "\"100\" is not after the keyframe before it"}},
      {"two times on one frame", sameFrame.c_str(), {}, {"automation[0].points[1]: ", "(the same frame)"}},
      {"value out of range", outOfRange.c_str(), {}, {"automation[0].points[0]: ", "a value lies from 0 to 1"}},
      {"a text no step shows", unknownText.c_str(), {},
       {"automation[0].points[0]: ", "\"Quaver\" is no value of \"Trig Sync\"", "\"Quarter Note\", \"Eighth Note\""}},
      {"a text for a parameter without steps", textOfNoSwitch.c_str(), {},
       {"automation[0].points[0]: ", "\"loud\" is no value of \"Dry-Wet\"; give a number from 0 to 1"}},
      {"one parameter in two lanes", twoLanes.c_str(), {}, {"automation[1]: ", "has another lane already"}},
      {"a time of no form", badTime.c_str(), {}, {"automation[0].points[0].time: "}},
      {"a missing file", nullptr, {"--automate", "@none.json"}, {"none.json: cannot be read"}},
      {"a ramp without keyframes", nullptr, {"--ramp", "Start Freq"}, {"--ramp: ", "is NAME=TIME:VALUE"}},
      {"a step on an unknown text", nullptr, {"--step", "Trig Sync=0:Audio,2s:Dotted"},
       {"--step: Trig Sync keyframe 2: ", "\"Dotted\" is no value of \"Trig Sync\""}},
      {"a text --set does not know", nullptr, {"--set", "Trig Sync=Quaver"},
       {"--set \"Trig Sync=Quaver\" is no value of \"Trig Sync\"", "\"Audio\", \"Half Note\"", "\"From LFO\""}},
      {"a text --set gives a parameter without steps", nullptr, {"--set", "Dry-Wet=loud"},
       {"\"Dry-Wet=loud\" is not a number", "\"Dry-Wet\" shows no texts"}},
      {"a text the LV2 scale points do not have", nullptr, {"--plugin", "@bundle", "--set", "LFO Sync=Bar"},
       {"is no value of \"LFO Sync\"", "\"Trigger\""}},
      {"an automation step of none", nullptr, {"--automation-step", "0"}, {"--automation-step must be"}},
  };
  const ScratchDirectory scratch;
  // A valid input, so that the mistake in the row is the only reason to fail. Its 4410 frames last
  // 0.1 s; the keyframes at one second lie past its end and must still be checked.
  writeAudio(scratch.path("in.wav"), sineAudio(2, 4410, 440.0, 0.5f), SF_FORMAT_WAV | SF_FORMAT_FLOAT);
  for (const AutomationMistake& mistake : mistakes) {
    SCOPED_TRACE(mistake.what);
    std::vector<std::string> args = {"render", scratch.path("in.wav"), "-o", scratch.path("out.wav")};
    // Each row with a file replaces the auto.json of the row before. Rows without one leave the
    // old file in place but do not pass it to the tool.
    if (mistake.file != nullptr) {
      writeTextFile(scratch.path("auto.json"), mistake.file);
      args.insert(args.end(), {"--automate", scratch.path("auto.json")});
    }
    for (const std::string& option : mistake.options) {
      // Must be tested before the general @ rule, which would turn it into a scratch path named
      // "bundle". "@none.json" takes that rule and becomes the path of a file that is never
      // created.
      if (option == "@bundle") args.push_back(drovanelleBundlePath());
      else args.push_back(option[0] == '@' ? scratch.path(option.substr(1)) : option);
    }
    // Taken after auto.json is written, so that only what the tool itself adds can make a
    // difference.
    const std::vector<std::string> before = scratch.entries();
    const ToolRun run = runTool(args);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    // Searching backwards from position 0 can match only at the start, so this asks for the prefix
    // and not just for its presence.
    EXPECT_EQ(run.err.rfind("drovanelle: ", 0), 0u) << run.err;
    for (const std::string& part : mistake.messageParts) {
      EXPECT_NE(run.err.find(part), std::string::npos) << "missing \"" << part << "\" in " << run.err;
    }
    EXPECT_EQ(scratch.entries(), before);
  }
}

// A whole folder is refused before any render starts, with the same line and
// status.
TEST(AutomationMistakes, RefuseABatchBeforeItStarts) {
  struct BatchMistake {
    std::vector<std::string> options;
    std::string messagePart;
  };
  const std::vector<BatchMistake> mistakes = {
      {{"--ramp", "Wobble=0:0.1,1s:0.5"}, "--ramp: Wobble: no parameter \"Wobble\""},
      {{"--set", "Trig Sync=Quaver"}, "\"Trig Sync=Quaver\" is no value of \"Trig Sync\""},
  };
  const ScratchDirectory scratch;
  writeAudio(scratch.path("in.wav"), sineAudio(2, 4410, 440.0, 0.5f), SF_FORMAT_WAV | SF_FORMAT_FLOAT);
  // One listing serves both rows: neither run may leave anything behind, so the second must find
  // the directory as the first did.
  const std::vector<std::string> before = scratch.entries();
  for (const BatchMistake& mistake : mistakes) {
    SCOPED_TRACE(mistake.messagePart);
    // The output folder does not exist yet, so a batch that got as far as creating it would show
    // up in the listing.
    std::vector<std::string> args = {"render", scratch.path("in.wav"), "--out-dir", scratch.path("out")};
    args.insert(args.end(), mistake.options.begin(), mistake.options.end());
    const ToolRun run = runTool(args);
    EXPECT_EQ(run.exitCode, 2) << run.err;
    EXPECT_NE(run.err.find(mistake.messagePart), std::string::npos) << run.err;
    EXPECT_EQ(scratch.entries(), before);
  }
}

}  // namespace
