// The URIs the plug-in and its editor read and write, mapped once at
// instantiation.
#pragma once

#include <lv2/core/lv2.h>
#include <lv2/urid/urid.h>

struct Urids {
  LV2_URID atomBlank = 0;
  LV2_URID atomChunk = 0;
  LV2_URID atomDouble = 0;
  LV2_URID atomEventTransfer = 0;
  LV2_URID atomFloat = 0;
  LV2_URID atomInt = 0;
  LV2_URID atomLong = 0;
  LV2_URID atomObject = 0;
  LV2_URID atomSequence = 0;
  LV2_URID atomVector = 0;
  LV2_URID midiEvent = 0;
  LV2_URID timePosition = 0;
  LV2_URID timeBar = 0;
  LV2_URID timeBarBeat = 0;
  LV2_URID timeBeatUnit = 0;
  LV2_URID timeBeatsPerBar = 0;
  LV2_URID timeBeatsPerMinute = 0;
  LV2_URID timeSpeed = 0;
  LV2_URID message = 0;
  LV2_URID messageIndex = 0;
  LV2_URID messageValue = 0;
  LV2_URID editorOpened = 0;
  LV2_URID editorClosed = 0;
  LV2_URID editorScale = 0;
  LV2_URID stateSetting = 0;
  LV2_URID stateParameters = 0;
  LV2_URID statePortValues = 0;

  explicit Urids(const LV2_URID_Map& map);
};

// The data of the host's feature with this URI, or null.
void* featureData(const LV2_Feature* const* features, const char* uri);
// The URID map among the host's features, or null.
const LV2_URID_Map* findUridMap(const LV2_Feature* const* features);
