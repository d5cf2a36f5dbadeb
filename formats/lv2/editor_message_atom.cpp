/*
 * Checks an atom step by step, from its outer size to its property types, before reading a message
 * from it.
 */
#include "formats/lv2/editor_message_atom.h"

#include <lv2/atom/util.h>

std::optional<EditorMessageAtom> readEditorMessage(const LV2_Atom* atom, uint32_t size,
                                                   const Urids& urids) {
  // The header must fit before its size field is read, and testing that first keeps the
  // subtraction from wrapping: with size 40, a body of 33 is refused.
  if (atom == nullptr || size < sizeof(LV2_Atom) || size - sizeof(LV2_Atom) < atom->size)
    return std::nullopt;
  if ((atom->type != urids.atomObject && atom->type != urids.atomBlank) ||
      atom->size < sizeof(LV2_Atom_Object_Body))
    return std::nullopt;
  const auto* object = reinterpret_cast<const LV2_Atom_Object*>(atom);
  if (object->body.otype != urids.message) return std::nullopt;
  const LV2_Atom* index = nullptr;
  const LV2_Atom* value = nullptr;
  // A key that is not found leaves its pointer null.
  lv2_atom_object_get(object, urids.messageIndex, &index, urids.messageValue, &value, 0);
  if (index == nullptr || value == nullptr || index->type != urids.atomInt ||
      index->size < sizeof(int32_t) || value->type != urids.atomFloat || value->size < sizeof(float))
    return std::nullopt;
  return EditorMessageAtom{reinterpret_cast<const LV2_Atom_Int*>(index)->body,
                           reinterpret_cast<const LV2_Atom_Float*>(value)->body};
}
