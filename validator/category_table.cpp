/*
 * Ties each category's name and summary to the function that runs it, with one table per plug-in
 * format. The accessors return spans that view these constant arrays without copying; the arrays
 * have static storage, so a span stays valid for the whole run.
 */
#include <array>

#include "validator/category.h"

namespace {

// The length is written out and has to match the entries. Too small a number does not compile, but
// too large a one does, leaving a last Category whose name and run are null.
constexpr std::array<Category, 10> kCategories = {{
    {"lifecycle", "open and close, cold and warm; several instances; set-up orders",
     runLifecycleChecks},
    {"texts", "identity, parameter and program texts", runTextChecks},
    {"programs", "switching, names, renaming, out-of-range numbers", runProgramChecks},
    {"audio", "every sample rate, block size, input and program", runAudioChecks},
    {"automation", "parameter changes between sub-blocks, in and out of range",
     runAutomationChecks},
    {"threaded-automation", "parameter changes from a second thread while processing",
     runThreadedAutomationChecks},
    {"midi", "random MIDI events with every MIDI switch on", runMidiChecks},
    {"host-time", "hostile and missing host time answers", runHostTimeChecks},
    {"editor", "open, idle and close, offscreen and in an X11 window", runEditorChecks},
    {"threaded-editor", "the editor while another thread processes and automates",
     runThreadedEditorChecks},
}};

// The prefix keeps these names distinct from those of the other tables, such as lv2-audio from
// audio. According to category.h a category's seed is derived from its name, so renaming one also
// changes its random cases.
constexpr std::array<Category, 4> kLv2Categories = {{
    {"lv2-lifecycle", "instantiate and free, cold and warm; activation cycles; no features",
     runLv2LifecycleChecks},
    {"lv2-audio", "every sample rate, block size and input", runLv2AudioChecks},
    {"lv2-parameters", "control values at random, at their ends and beyond, between runs",
     runLv2ParameterChecks},
    {"lv2-events", "random MIDI and hostile time:Position objects", runLv2EventChecks},
}};

constexpr std::array<Category, 4> kClapCategories = {{
    {"clap-lifecycle", "create and destroy, activation cycles, no host extensions, interleaved",
     runClapLifecycleChecks},
    {"clap-audio", "every sample rate, block size and input; in place", runClapAudioChecks},
    {"clap-parameters", "value events at random offsets and beyond range; texts read back",
     runClapParameterChecks},
    {"clap-state", "streams of few bytes, broken streams", runClapStateChecks},
}};

// State has no category of its own here, unlike in the CLAP table; the summaries place it under
// vst3-parameters.
constexpr std::array<Category, 4> kVst3Categories = {{
    {"vst3-lifecycle", "instances made and released, cold and warm; set-up cycles",
     runVst3LifecycleChecks},
    {"vst3-audio", "every sample rate, block size and input; in place", runVst3AudioChecks},
    {"vst3-parameters", "texts, values at random offsets and beyond, programs, state",
     runVst3ParameterChecks},
    {"vst3-events", "random MIDI and calls of no frames", runVst3EventChecks},
}};

}  // namespace

std::span<const Category> allCategories() { return kCategories; }
std::span<const Category> clapCategories() { return kClapCategories; }
std::span<const Category> lv2Categories() { return kLv2Categories; }
std::span<const Category> vst3Categories() { return kVst3Categories; }
