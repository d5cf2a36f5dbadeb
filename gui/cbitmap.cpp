/*
 * Turns PNG data or a ready cairo image into drawable pixels, held in two surfaces: decoded keeps
 * the picture as read, and shown is what gets drawn, with the transparent colour cleared. A bitmap
 * made from a resource reads only the header at first; getSurface and getPixels call decode, which
 * tries once, and draw goes through getPixels. The transparent colour may be set before or after
 * decoding, since applyTransparency rebuilds shown in either case.
 */
#include "gui/cbitmap.h"

#include <atomic>
#include <cstring>

#include "gui/cdraw_context.h"

namespace {

std::atomic<CResourceLookup> resourceLookup{nullptr};
static_assert(std::atomic<CResourceLookup>::is_always_lock_free);

struct PngReader {
  const unsigned char* data;
  std::size_t size;
  std::size_t position = 0;
};

cairo_status_t readPng(void* closure, unsigned char* out, unsigned int length) {
  auto* reader = static_cast<PngReader*>(closure);
  // The position never passes the size, so the subtraction cannot wrap. A read beyond the end
  // fails as a whole, and cairo then reports an error for the picture.
  if (length > reader->size - reader->position) return CAIRO_STATUS_READ_ERROR;
  std::memcpy(out, reader->data + reader->position, length);
  reader->position += length;
  return CAIRO_STATUS_SUCCESS;
}

uint32_t bigEndian32(const unsigned char* p) {
  // The bytes 00 00 01 2C give 256 + 44 = 300. Widening each byte before the shift keeps a first
  // byte of 0x80 or more out of the sign bit of an int.
  return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | uint32_t{p[3]};
}

// Width and height from the IHDR chunk that every PNG starts with; false for
// data that is no PNG.
bool readPngSize(const CResourceData& resource, int32_t& width, int32_t& height) {
  constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  // The 24 bytes are the signature (8), the chunk's length (4) and type (4), then width (4) and
  // height (4), which puts the type at 12 and the sizes at 16 and 20.
  if (resource.png == nullptr || resource.size < 24) return false;
  if (std::memcmp(resource.png, kSignature, 8) != 0) return false;
  if (std::memcmp(resource.png + 12, "IHDR", 4) != 0) return false;
  const uint32_t w = bigEndian32(resource.png + 16);
  const uint32_t h = bigEndian32(resource.png + 20);
  constexpr uint32_t kLargest = 1u << 15;  // what an editor rectangle can hold
  // Compared while still unsigned, so the casts below cannot turn negative.
  if (w == 0 || h == 0 || w > kLargest || h > kLargest) return false;
  width = static_cast<int32_t>(w);
  height = static_cast<int32_t>(h);
  return true;
}

// Decodes into a premultiplied ARGB32 image whatever format the PNG had, so that
// the transparency pass sees one layout.
cairo_surface_t* decodePng(const CResourceData& resource) {
  PngReader reader{resource.png, resource.size};
  cairo_surface_t* png = cairo_image_surface_create_from_png_stream(readPng, &reader);
  if (cairo_surface_status(png) != CAIRO_STATUS_SUCCESS) {
    // On failure cairo returns an error surface rather than null, and it is destroyed like any
    // other.
    cairo_surface_destroy(png);
    return nullptr;
  }
  const int w = cairo_image_surface_get_width(png);
  const int h = cairo_image_surface_get_height(png);
  cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_t* cr = cairo_create(image);
  // Copies colour and alpha as they are, without blending.
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_surface(cr, png, 0, 0);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_destroy(png);
  // Finishes cairo's drawing before applyTransparency reads the pixels directly.
  cairo_surface_flush(image);
  return image;
}

}  // namespace

void CBitmap::setResourceLookup(CResourceLookup lookup) {
  // Pairs with the acquire in the constructor: a thread that sees the lookup also sees what was
  // written before it was installed.
  resourceLookup.store(lookup, std::memory_order_release);
}

CBitmap::CBitmap(int32_t resourceId) {
  const CResourceLookup lookup = resourceLookup.load(std::memory_order_acquire);
  if (lookup == nullptr) return;
  const CResourceData found = lookup(resourceId);
  // Data with an unusable header is not kept, so the size stays 0 x 0 and decode finds nothing to
  // do.
  if (readPngSize(found, width, height)) resource = found;
}

CBitmap::CBitmap(cairo_surface_t* picture) {
  decodeTried = true;
  if (picture == nullptr || cairo_surface_get_type(picture) != CAIRO_SURFACE_TYPE_IMAGE ||
      cairo_image_surface_get_format(picture) != CAIRO_FORMAT_ARGB32)
    return;
  decoded = cairo_surface_reference(picture);
  width = cairo_image_surface_get_width(picture);
  height = cairo_image_surface_get_height(picture);
  applyTransparency();
}

CBitmap::~CBitmap() {
  if (shown) cairo_surface_destroy(shown);
  if (decoded) cairo_surface_destroy(decoded);
}

void CBitmap::forget() {
  if (--references == 0) delete this;
}

void CBitmap::decode() const {
  if (decodeTried) return;
  // Set before the attempt, so data that fails is not decoded again at every draw.
  decodeTried = true;
  if (resource.png == nullptr) return;
  decoded = decodePng(resource);
  // A picture whose pixels disagree with its header is not drawn at all.
  if (decoded && (cairo_image_surface_get_width(decoded) != width ||
                  cairo_image_surface_get_height(decoded) != height)) {
    cairo_surface_destroy(decoded);
    decoded = nullptr;
  }
  if (decoded) applyTransparency();
}

void CBitmap::setTransparentColor(CColor color) {
  transparent = true;
  transparentColor = color;
  // Before decoding the colour is only stored, and decode applies it later.
  if (decoded) applyTransparency();
}

// Always derived from the decoded picture, so a second colour replaces the
// first instead of adding to it.
void CBitmap::applyTransparency() const {
  // This drops the bitmap's hold on the previous surface, so pixels or a surface fetched earlier
  // must be fetched again after a colour change.
  if (shown) cairo_surface_destroy(shown);
  if (transparent) {
    shown = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    const unsigned char* from = cairo_image_surface_get_data(decoded);
    unsigned char* to = cairo_image_surface_get_data(shown);
    const int fromStride = cairo_image_surface_get_stride(decoded);
    const int toStride = cairo_image_surface_get_stride(shown);
    // Red 255, green 0, blue 255 gives 0xffff00ff. The whole pixel is compared, alpha included, so
    // a half-transparent pixel of that colour stays.
    const uint32_t key = 0xff000000u | (uint32_t{transparentColor.red} << 16) |
                         (uint32_t{transparentColor.green} << 8) | uint32_t{transparentColor.blue};
    for (int32_t y = 0; y < height; ++y) {
      const auto* in = reinterpret_cast<const uint32_t*>(from + y * fromStride);
      auto* out = reinterpret_cast<uint32_t*>(to + y * toStride);
      for (int32_t x = 0; x < width; ++x) out[x] = in[x] == key ? 0u : in[x];
    }
    // The pixels were written behind cairo's back, so it must be told before it uses the surface.
    cairo_surface_mark_dirty(shown);
  } else {
    // Both pointers then share one surface with a reference each, which matches the two destroys
    // in the destructor.
    shown = cairo_surface_reference(decoded);
  }
  // Never written again, so the pixels can be read in place from now on.
  cairo_surface_flush(shown);
  shownPixels = {cairo_image_surface_get_data(shown), cairo_image_surface_get_stride(shown),
                 width, height, false};
  bool opaque = true;
  for (int32_t y = 0; y < height && opaque; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(shownPixels.data + y * shownPixels.stride);
    // The scan stops at the first pixel with alpha below 255, so one cleared pixel is enough to
    // make the picture count as not opaque.
    for (int32_t x = 0; x < width && opaque; ++x) opaque = (row[x] >> 24) == 0xffu;
  }
  shownPixels.opaque = opaque;
}

cairo_surface_t* CBitmap::getSurface() const {
  decode();
  return shown;
}

const CImagePixels& CBitmap::getPixels() const {
  decode();
  return shownPixels;
}

void CBitmap::draw(CDrawContext* context, const CRect& destination, CPoint source) const {
  // Returning here also avoids decoding a picture for an empty destination.
  if (context == nullptr || destination.isEmpty()) return;
  context->drawImage(getPixels(), destination, source);
}
