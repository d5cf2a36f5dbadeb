/*
 * Turns the URIs that the plug-in and its UI use into the host's integer ids, so that atoms and
 * state keys are compared as numbers. The map that does this is itself a host feature: findUridMap
 * looks it up through featureData, and the constructor then calls it for each field.
 */
#include "formats/lv2/urids.h"

#include <cstring>

#include <lv2/atom/atom.h>
#include <lv2/midi/midi.h>
#include <lv2/time/time.h>

#include "formats/lv2/lv2_uris.h"

Urids::Urids(const LV2_URID_Map& map) {
  // The map function is called unchecked, so the map must have passed findUridMap.
  const auto id = [&map](const char* uri) { return map.map(map.handle, uri); };
  atomBlank = id(LV2_ATOM__Blank);
  atomChunk = id(LV2_ATOM__Chunk);
  atomDouble = id(LV2_ATOM__Double);
  atomEventTransfer = id(LV2_ATOM__eventTransfer);
  atomFloat = id(LV2_ATOM__Float);
  atomInt = id(LV2_ATOM__Int);
  atomLong = id(LV2_ATOM__Long);
  atomObject = id(LV2_ATOM__Object);
  atomSequence = id(LV2_ATOM__Sequence);
  atomVector = id(LV2_ATOM__Vector);
  midiEvent = id(LV2_MIDI__MidiEvent);
  timePosition = id(LV2_TIME__Position);
  timeBar = id(LV2_TIME__bar);
  timeBarBeat = id(LV2_TIME__barBeat);
  timeBeatUnit = id(LV2_TIME__beatUnit);
  timeBeatsPerBar = id(LV2_TIME__beatsPerBar);
  timeBeatsPerMinute = id(LV2_TIME__beatsPerMinute);
  timeSpeed = id(LV2_TIME__speed);
  message = id(lv2_uris::kMessage);
  messageIndex = id(lv2_uris::kMessageIndex);
  messageValue = id(lv2_uris::kMessageValue);
  editorOpened = id(lv2_uris::kEditorOpened);
  editorClosed = id(lv2_uris::kEditorClosed);
  editorScale = id(lv2_uris::kEditorScale);
  stateSetting = id(lv2_uris::kStateSetting);
  stateParameters = id(lv2_uris::kStateParameters);
  statePortValues = id(lv2_uris::kStatePortValues);
}

void* featureData(const LV2_Feature* const* features, const char* uri) {
  if (features == nullptr) return nullptr;
  // The list ends at a null pointer and the first match wins. A feature present with null data
  // looks the same as a missing one.
  for (const LV2_Feature* const* f = features; *f != nullptr; ++f)
    if ((*f)->URI != nullptr && std::strcmp((*f)->URI, uri) == 0) return (*f)->data;
  return nullptr;
}

const LV2_URID_Map* findUridMap(const LV2_Feature* const* features) {
  const auto* map = static_cast<const LV2_URID_Map*>(featureData(features, LV2_URID__map));
  // A map without its function counts as missing.
  return (map != nullptr && map->map != nullptr) ? map : nullptr;
}
