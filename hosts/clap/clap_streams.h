// Memory streams for a plug-in's state, shaped like the streams of real
// hosts: at most a given number of bytes per call, and optionally an error
// once a given number of bytes has passed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

#include "formats/clap/abi/stream.h"

struct ClapStreamShape {
  std::size_t bytesPerCall = std::numeric_limits<std::size_t>::max();
  // A call that would take the total beyond this many bytes fails (-1).
  std::size_t failAfter = std::numeric_limits<std::size_t>::max();
};

class ClapMemoryOutputStream {
 public:
  explicit ClapMemoryOutputStream(ClapStreamShape shape = {});
  ClapMemoryOutputStream(const ClapMemoryOutputStream&) = delete;
  ClapMemoryOutputStream& operator=(const ClapMemoryOutputStream&) = delete;

  const clap::OutputStream* stream() const { return &record; }
  const std::vector<uint8_t>& bytes() const { return written; }

 private:
  static int64_t write(const clap::OutputStream* stream, const void* buffer, uint64_t size);

  ClapStreamShape shape;
  std::vector<uint8_t> written;
  clap::OutputStream record;
};

class ClapMemoryInputStream {
 public:
  // The bytes must outlive the stream.
  explicit ClapMemoryInputStream(std::span<const uint8_t> bytes, ClapStreamShape shape = {});
  ClapMemoryInputStream(const ClapMemoryInputStream&) = delete;
  ClapMemoryInputStream& operator=(const ClapMemoryInputStream&) = delete;

  const clap::InputStream* stream() const { return &record; }

 private:
  static int64_t read(const clap::InputStream* stream, void* buffer, uint64_t size);

  std::span<const uint8_t> source;
  ClapStreamShape shape;
  std::size_t position = 0;
  clap::InputStream record;
};
