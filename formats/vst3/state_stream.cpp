/*
 * Repeats the host's partial reads and writes until all bytes are moved, or a call fails or moves
 * nothing.
 */
#include "formats/vst3/state_stream.h"

namespace drovanelle_vst3 {

std::vector<uint8_t> readStream(vst3::IBStream* stream, std::size_t limit) {
  // With a limit of 100, a result of 101 bytes means the stream was too long.
  std::vector<uint8_t> bytes(limit + 1);
  std::size_t got = 0;
  while (stream != nullptr && got < bytes.size()) {
    int32_t read = 0;
    const auto wanted = static_cast<int32_t>(bytes.size() - got);
    // Stopping without progress avoids an endless loop; the bytes read so far are still returned.
    if (stream->read(bytes.data() + got, wanted, &read) != vst3::kResultOk || read <= 0) break;
    got += static_cast<std::size_t>(read);
  }
  bytes.resize(got);
  return bytes;
}

bool writeStream(vst3::IBStream* stream, std::span<const uint8_t> bytes) {
  std::size_t written = 0;
  while (stream != nullptr && written < bytes.size()) {
    int32_t wrote = 0;
    // The format's write takes a mutable buffer; it only reads it.
    auto* from = const_cast<uint8_t*>(bytes.data() + written);
    if (stream->write(from, static_cast<int32_t>(bytes.size() - written), &wrote) !=
            vst3::kResultOk ||
        wrote <= 0) {
      return false;
    }
    written += static_cast<std::size_t>(wrote);
  }
  // A null stream succeeds only when there was nothing to write.
  return written == bytes.size();
}

}  // namespace drovanelle_vst3
