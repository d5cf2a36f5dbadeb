/*
 * Presents memory as the callback streams a plug-in reads and writes. The static callbacks find
 * their object through the record's ctx, which holds its address, so the object must stay where it
 * was built. Calls may move less than asked, so the plug-in has to loop.
 */
#include "hosts/clap/clap_streams.h"

#include <algorithm>
#include <cstring>

namespace {

// The bytes one call moves: what was asked, within the shape's limit per
// call; 0 asks can only be answered with 0.
std::size_t chunkOf(uint64_t asked, std::size_t available, const ClapStreamShape& shape) {
  // With 100 asked, 30 available and 16 per call, successive reads move 16, 14 and then 0 bytes.
  return static_cast<std::size_t>(
      std::min<uint64_t>({asked, static_cast<uint64_t>(available), shape.bytesPerCall}));
}

}  // namespace

ClapMemoryOutputStream::ClapMemoryOutputStream(ClapStreamShape streamShape)
    : shape(streamShape), record{this, &ClapMemoryOutputStream::write} {}

int64_t ClapMemoryOutputStream::write(const clap::OutputStream* stream, const void* buffer,
                                      uint64_t size) {
  auto* self = static_cast<ClapMemoryOutputStream*>(stream->ctx);
  const std::size_t chunk = chunkOf(size, std::numeric_limits<std::size_t>::max(), self->shape);
  // The total after the chunk counts, and a failing call stores nothing: with failAfter 20 and
  // chunks of 16, the second call returns -1 and 16 bytes remain.
  if (buffer == nullptr || self->written.size() + chunk > self->shape.failAfter) return -1;
  const auto* bytes = static_cast<const uint8_t*>(buffer);
  self->written.insert(self->written.end(), bytes, bytes + chunk);
  return static_cast<int64_t>(chunk);
}

ClapMemoryInputStream::ClapMemoryInputStream(std::span<const uint8_t> bytes,
                                             ClapStreamShape streamShape)
    : source(bytes), shape(streamShape), record{this, &ClapMemoryInputStream::read} {}

int64_t ClapMemoryInputStream::read(const clap::InputStream* stream, void* buffer, uint64_t size) {
  auto* self = static_cast<ClapMemoryInputStream*>(stream->ctx);
  // The position cannot pass the end, as each chunk is capped by what is left, so this subtraction
  // does not wrap.
  const std::size_t chunk = chunkOf(size, self->source.size() - self->position, self->shape);
  if (buffer == nullptr || self->position + chunk > self->shape.failAfter) return -1;
  // An empty source may have a null data pointer, which memcpy must not be given even for 0 bytes.
  if (chunk > 0) std::memcpy(buffer, self->source.data() + self->position, chunk);
  self->position += chunk;
  return static_cast<int64_t>(chunk);
}
