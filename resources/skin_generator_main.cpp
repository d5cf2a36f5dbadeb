// Build-time tool: paints the editor's skin and writes it out as PNG files,
// the C++ source embedding them, and a preview of the window.
//   skin_generator <output directory>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "resources/embed_source_writer.h"
#include "resources/skin_bitmaps.h"
#include "resources/skin_preview.h"

namespace {

cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
  auto* out = static_cast<std::vector<uint8_t>*>(closure);
  out->insert(out->end(), data, data + length);
  return CAIRO_STATUS_SUCCESS;
}

// cairo's PNG writer (libpng and zlib). No file, test or hash depends on the
// exact bytes: what is compared everywhere is the decoded pixels.
std::vector<uint8_t> encodePng(const skin::Image& image) {
  const skin::Surface opaque(
      cairo_image_surface_create(CAIRO_FORMAT_RGB24, image.width, image.height));
  const skin::Surface painted = skin::toSurface(image);
  const skin::Context context = skin::makeContext(opaque);
  cairo_set_source_surface(context.get(), painted.get(), 0, 0);
  cairo_paint(context.get());
  cairo_surface_flush(opaque.get());
  std::vector<uint8_t> png;
  if (cairo_surface_write_to_png_stream(opaque.get(), appendBytes, &png) != CAIRO_STATUS_SUCCESS)
    png.clear();
  return png;
}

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

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: skin_generator <output directory>\n");
    return 2;
  }
  const std::string directory = argv[1];
  const std::vector<skin::SkinBitmap> bitmaps = skin::renderSkin(1.0);
  std::vector<skin::EncodedBitmap> encoded;
  bool ok = true;
  for (const skin::SkinBitmap& bitmap : bitmaps) {
    encoded.push_back({bitmap.id, encodePng(bitmap.image)});
    ok = writeFile(directory + "/bitmap_" + std::to_string(bitmap.id) + ".png",
                   encoded.back().png) &&
         ok;
  }
  const std::string source = skin::embedSource(encoded);
  ok = writeFile(directory + "/embedded_skin.cpp", source.data(), source.size()) && ok;
  ok = writeFile(directory + "/resources-preview.png",
                 encodePng(skin::renderPreview(bitmaps))) &&
       ok;
  return ok ? 0 : 1;
}
