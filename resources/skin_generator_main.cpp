// Build-time tool: paints the editor's skin and writes it out as PNG files,
// the C++ source embedding them, and a preview of the window.
//   skin_generator <output directory>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "resources/embed_source_writer.h"
#include "resources/png_encoder.h"
#include "resources/skin_bitmaps.h"
#include "resources/skin_preview.h"

namespace {

// Reports a failure on stderr and returns false, leaving the caller to decide whether to go on.
bool writeFile(const std::string& path, const void* data, std::size_t size) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
  // Closing flushes the buffer, so the test below also catches data that could not be written at
  // the end.
  file.close();
  if (!file) std::fprintf(stderr, "skin_generator: cannot write %s\n", path.c_str());
  return static_cast<bool>(file);
}

bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  return writeFile(path, bytes.data(), bytes.size());
}

}  // namespace

// Returns 2 for wrong usage, 1 if a file could not be written and 0 otherwise. The directory must
// exist, as opening a file does not create it.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: skin_generator <output directory>\n");
    return 2;
  }
  const std::string directory = argv[1];
  const std::vector<skin::SkinBitmap> bitmaps = skin::renderSkin();
  std::vector<skin::EncodedBitmap> encoded;
  bool ok = true;
  for (const skin::SkinBitmap& bitmap : bitmaps) {
    encoded.push_back({bitmap.id, skin::encodePng(bitmap.image)});
    // The write stands left of `ok`, so one failure does not stop the later files from being
    // written.
    ok = writeFile(directory + "/bitmap_" + std::to_string(bitmap.id) + ".png",
                   encoded.back().png) &&
         ok;
  }
  // Embeds the same PNG bytes that were just written as files.
  const std::string source = skin::embedSource(encoded);
  ok = writeFile(directory + "/embedded_skin.cpp", source.data(), source.size()) && ok;
  ok = writeFile(directory + "/resources-preview.png",
                 skin::encodePng(skin::renderPreview(bitmaps))) &&
       ok;
  return ok ? 0 : 1;
}
