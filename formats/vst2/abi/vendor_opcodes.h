// Vendor-specific dispatcher requests (effVendorSpecific, index below) that our
// command-line host sends to any effect; effects that do not know them answer 0.
#pragma once

#include <cstdint>

#include "formats/vst2/abi/vst2_abi.h"

// ptr: a zero-terminated file path. Writes a PNG picture of the open editor to
// it; returns 1 on success. Hosts open the editor offscreen first with
// effEditOpen and a null parent window.
constexpr VstInt32 kVendorEditorSnapshot = fourCharCode('D', 'v', 'P', 'n');

// Answers 1 when the editor opens with a null parent window (effEditOpen) and
// then draws offscreen, as the snapshot request needs. Hosts on X11 always
// pass a window; an editor that answers 0 may need one.
constexpr VstInt32 kVendorOffscreenEditor = fourCharCode('D', 'v', 'O', 'f');

// The content scale some hosts set on an editor (index and value below, opt
// the scale, 1 for 100 %): the editor is drawn at that scale from its next
// getRect and open on, or at once when open. Answers 1 when the editor takes
// it. Our command-line host sends it before it opens the editor offscreen.
constexpr VstInt32 kVendorContentScale = fourCharCode('P', 'r', 'e', 'S');
constexpr VstIntPtr kVendorContentScaleValue = fourCharCode('A', 'e', 'C', 's');

// ptr: a VendorDisplayTally whose byteSize the host has set. Fills in how many
// display messages the engine has sent its editor since the effect was
// created, open or not: what a host could read off the editor's trace and
// lamps; returns 1. Read between blocks, not while one is processed.
constexpr VstInt32 kVendorDisplayTally = fourCharCode('D', 'v', 'T', 'y');

struct VendorDisplayTally {
  int32_t byteSize;
  // Trace points that mark the first point of a sweep (a trigger, or the
  // LFO's restart at a host bar).
  int32_t sweepStarts;
  // Trace points of any kind, one every 10 ms while the trace runs.
  int32_t tracePoints;
  // Notices that the input has fallen silent.
  int32_t silenceNotices;
  // Trace points at which the clip lamp was lit.
  int32_t clipLamps;
};
static_assert(sizeof(VendorDisplayTally) == 20);
