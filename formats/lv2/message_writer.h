// Writes the plug-in's messages to its editor into the atom output of one run:
// a sequence of kMessage objects. Audio thread; writes only into the host's
// buffer and drops what does not fit.
#pragma once

#include <cstdint>

#include <lv2/atom/atom.h>
#include <lv2/atom/forge.h>

#include "formats/lv2/urids.h"

class MessageWriter {
 public:
  explicit MessageWriter(const Urids& urids);

  // Starts an empty sequence in the port's buffer, whose atom size the host
  // set to its capacity. A null port takes nothing.
  void begin(LV2_Atom_Sequence* port);
  void write(int32_t index, float value);
  // Closes the sequence; nothing is written until the next begin.
  void end();

 private:
  const Urids& urids;
  LV2_Atom_Forge forge{};
  LV2_Atom_Forge_Frame sequence{};
  bool active = false;
};
