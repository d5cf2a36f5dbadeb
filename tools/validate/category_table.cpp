/*
 * Ties each category's name and summary to the function that runs it, in one constant table that
 * callers reach through the span from allCategories.
 */
#include <array>

#include "tools/validate/category.h"

namespace {

// The size is written by hand: an eleventh entry does not compile, but removing one without
// lowering 10 leaves a last Category whose name, summary and run are null.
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

}  // namespace

// The span views static storage, so it stays valid until the program ends.
std::span<const Category> allCategories() { return kCategories; }
