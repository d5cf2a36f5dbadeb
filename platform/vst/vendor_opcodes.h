// Vendor-specific dispatcher requests (effVendorSpecific, index below) that our
// command-line host sends to any effect; effects that do not know them answer 0.
#pragma once

#include "platform/vst/vst2_abi.h"

// ptr: a zero-terminated file path. Writes a PNG picture of the open editor to
// it; returns 1 on success. Hosts open the editor offscreen first with
// effEditOpen and a null parent window.
constexpr VstInt32 kVendorEditorSnapshot = fourCharCode('D', 'v', 'P', 'n');

// Answers 1 when the editor opens with a null parent window (effEditOpen) and
// then draws offscreen, as the snapshot request needs. Hosts on X11 always
// pass a window; an editor that answers 0 may need one.
constexpr VstInt32 kVendorOffscreenEditor = fourCharCode('D', 'v', 'O', 'f');
