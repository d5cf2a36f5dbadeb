/*
 * Keeps one byte vector and one cursor shared by reading, writing and seeking. The cursor may
 * stand past the end: reads there give nothing, and a write fills the gap. Refused calls leave
 * both the bytes and the cursor as they were.
 */
#include "hosts/vst3/memory_stream.h"

#include <algorithm>
#include <cstring>

vst3::tresult MemoryStream::read(void* buffer, int32_t bytes, int32_t* bytesRead) {
  if (bytesRead != nullptr) *bytesRead = 0;
  if (bytes < 0 || (buffer == nullptr && bytes > 0)) return vst3::kInvalidArgument;
  // With 10 bytes and the cursor at 8, a request for 4 copies 2. At or past the end the count is 0
  // and the answer is still kResultOk.
  const std::size_t available = cursor < data.size() ? data.size() - cursor : 0;
  const std::size_t count = std::min(available, static_cast<std::size_t>(bytes));
  if (count > 0) std::memcpy(buffer, data.data() + cursor, count);
  cursor += count;
  if (bytesRead != nullptr) *bytesRead = static_cast<int32_t>(count);
  return vst3::kResultOk;
}

vst3::tresult MemoryStream::write(void* buffer, int32_t bytes, int32_t* bytesWritten) {
  if (bytesWritten != nullptr) *bytesWritten = 0;
  if (bytes < 0 || (buffer == nullptr && bytes > 0)) return vst3::kInvalidArgument;
  const auto count = static_cast<std::size_t>(bytes);
  // Grows only when the write passes the end. With 4 bytes and the cursor at 6, writing 2 resizes
  // to 8 and leaves bytes 4 and 5 zero.
  if (data.size() < cursor + count) data.resize(cursor + count);
  if (count > 0) std::memcpy(data.data() + cursor, buffer, count);
  cursor += count;
  if (bytesWritten != nullptr) *bytesWritten = bytes;
  return vst3::kResultOk;
}

vst3::tresult MemoryStream::seek(int64_t position, int32_t mode, int64_t* result) {
  int64_t base = 0;
  switch (mode) {
    case vst3::IBStream::kSeekSet: base = 0; break;
    case vst3::IBStream::kSeekCur: base = static_cast<int64_t>(cursor); break;
    case vst3::IBStream::kSeekEnd: base = static_cast<int64_t>(data.size()); break;
    default: return vst3::kInvalidArgument;
  }
  const int64_t target = base + position;
  // Only positions before the start are refused: with 10 bytes, -3 from the end gives 7, and +3
  // gives 13.
  if (target < 0) return vst3::kInvalidArgument;
  cursor = static_cast<std::size_t>(target);
  if (result != nullptr) *result = target;
  return vst3::kResultOk;
}

vst3::tresult MemoryStream::tell(int64_t* position) {
  if (position == nullptr) return vst3::kInvalidArgument;
  *position = static_cast<int64_t>(cursor);
  return vst3::kResultOk;
}
