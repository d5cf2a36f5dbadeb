#include "formats/lv2/message_writer.h"

namespace {

// One event: its time stamp, the object header and two properties (key and
// context, then an atom padded to 8 bytes).
constexpr uint32_t kEventBytes = sizeof(int64_t) + sizeof(LV2_Atom_Object) +
                                 2 * (sizeof(LV2_Atom_Property_Body) + sizeof(int64_t));
static_assert(kEventBytes == 72);

}  // namespace

MessageWriter::MessageWriter(const Urids& ids) : urids(ids) {
  forge.Sequence = urids.atomSequence;
  forge.Object = urids.atomObject;
  forge.Int = urids.atomInt;
  forge.Float = urids.atomFloat;
}

void MessageWriter::begin(LV2_Atom_Sequence* port) {
  active = false;
  if (port == nullptr) return;
  // Hosts differ on whether the capacity counts the atom header; taking it as
  // the whole buffer is safe for both.
  lv2_atom_forge_set_buffer(&forge, reinterpret_cast<uint8_t*>(port), port->atom.size);
  active = lv2_atom_forge_sequence_head(&forge, &sequence, 0) != 0;
}

void MessageWriter::end() {
  if (active) lv2_atom_forge_pop(&forge, &sequence);
  active = false;
}

void MessageWriter::write(int32_t index, float value) {
  // A partly written event would corrupt the sequence, so it goes in whole or
  // not at all.
  if (!active || forge.size - forge.offset < kEventBytes) return;
  LV2_Atom_Forge_Frame object;
  lv2_atom_forge_frame_time(&forge, 0);
  lv2_atom_forge_object(&forge, &object, 0, urids.message);
  lv2_atom_forge_key(&forge, urids.messageIndex);
  lv2_atom_forge_int(&forge, index);
  lv2_atom_forge_key(&forge, urids.messageValue);
  lv2_atom_forge_float(&forge, value);
  lv2_atom_forge_pop(&forge, &object);
}
