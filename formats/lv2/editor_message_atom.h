// Reading one of the plug-in's messages to its editor (a kMessage object with
// an index and a value, lv2_uris.h) out of an atom: the editor, the
// command-line host and the tests all read them so.
#pragma once

#include <cstdint>
#include <optional>

#include <lv2/atom/atom.h>

#include "formats/lv2/urids.h"

struct EditorMessageAtom {
  int32_t index;
  float value;
};

// The message the atom (header and body, `size` bytes in all) carries, or none
// for any other atom or one cut short.
std::optional<EditorMessageAtom> readEditorMessage(const LV2_Atom* atom, uint32_t size,
                                                   const Urids& urids);
