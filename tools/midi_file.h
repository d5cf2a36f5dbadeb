// Standard MIDI Files read with libsmf: the channel messages, placed on the
// sample grid by the file's own tempo map.
#pragma once

#include <string>
#include <vector>

#include "hosts/effect/timed_midi_event.h"

// Events in time order (file order among events at the same time). System
// messages, SysEx and meta events are left out. Throws ToolError.
std::vector<TimedMidiEvent> readMidiFile(const std::string& path, double sampleRate);

// How long the file plays: up to its last event of any kind (the end of its
// longest track), in seconds. Throws ToolError.
double midiFileSeconds(const std::string& path);
