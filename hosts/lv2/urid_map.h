// The host's URID map and unmap features. Mapping allocates the first time a
// URI is seen, so a host maps what its audio thread needs beforehand.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include <lv2/core/lv2.h>
#include <lv2/urid/urid.h>

class UridMap {
 public:
  UridMap();
  UridMap(const UridMap&) = delete;
  UridMap& operator=(const UridMap&) = delete;

  LV2_URID map(const char* uri);
  // Null for an id that was never handed out.
  const char* unmap(LV2_URID id) const;

  LV2_URID_Map* mapFeatureData() { return &mapData; }
  const LV2_Feature* mapFeature() const { return &mapEntry; }
  const LV2_Feature* unmapFeature() const { return &unmapEntry; }

 private:
  std::unordered_map<std::string, LV2_URID> ids;
  std::vector<std::string> uris;
  LV2_URID_Map mapData;
  LV2_URID_Unmap unmapData;
  LV2_Feature mapEntry;
  LV2_Feature unmapEntry;
};
