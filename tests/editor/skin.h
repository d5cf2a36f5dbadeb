// The editor's bitmaps as the editor draws them (with the transparent colour
// where the editor sets it), decoded afresh from the embedded resources.
#pragma once

#include <map>

#include "editor/skin_lookup.h"
#include "gui/cbitmap.h"

class Skin {
 public:
  Skin() { useEmbeddedSkin(); }
  Skin(const Skin&) = delete;
  Skin& operator=(const Skin&) = delete;
  ~Skin() {
    for (auto& [id, bitmap] : bitmaps) bitmap->forget();
  }

  CBitmap& operator[](int32_t id) {
    CBitmap*& bitmap = bitmaps[id];
    if (bitmap == nullptr) {
      bitmap = new CBitmap(id);
      if (keyed(id)) bitmap->setTransparentColor({0, 255, 255, 0});
    }
    return *bitmap;
  }
  int32_t W(int32_t id) { return (*this)[id].getWidth(); }
  int32_t H(int32_t id) { return (*this)[id].getHeight(); }

 private:
  static bool keyed(int32_t id) {
    return (id >= 129 && id <= 136) || (id >= 138 && id <= 145) || (id >= 166 && id <= 170) ||
           id == 173;
  }

  std::map<int32_t, CBitmap*> bitmaps;
};
