// An IBStream over bytes in memory, as a host hands one to getState and
// setState: writes grow it, reads stop at its end.
#pragma once

#include <cstdint>
#include <vector>

#include "formats/vst3/abi/vst3_factory.h"
#include "hosts/vst3/host_object.h"

class MemoryStream final : public HostObject<vst3::IBStream> {
 public:
  MemoryStream() = default;
  explicit MemoryStream(std::vector<uint8_t> contents) : data(std::move(contents)) {}

  vst3::tresult read(void* buffer, int32_t bytes, int32_t* bytesRead) override;
  vst3::tresult write(void* buffer, int32_t bytes, int32_t* bytesWritten) override;
  vst3::tresult seek(int64_t position, int32_t mode, int64_t* result) override;
  vst3::tresult tell(int64_t* position) override;

  const std::vector<uint8_t>& bytes() const { return data; }
  void rewind() { cursor = 0; }

 private:
  std::vector<uint8_t> data;
  std::size_t cursor = 0;
};
