/*
 * Turns an RGB picture into the bytes of a PNG file in three stages. filterRows replaces pixels by
 * their differences from neighbours, zlibCompress replaces repeated bytes by references to earlier
 * ones, and putChunk frames the result with its length and checksum. Under the compressor,
 * BitWriter joins codes of varying length into whole bytes.
 */
#include "resources/png_encoder.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string_view>

namespace skin {

namespace {

// Deflate's bits go out least significant first; Huffman codes are
// reversed into that order by the caller.
class BitWriter {
 public:
  explicit BitWriter(std::vector<uint8_t>& output) : out(output) {}

  // Takes the low count bits, lowest first. Bits that do not fill a byte wait in pending, so
  // finish must follow the last put.
  void put(uint32_t bits, int count) {
    for (int i = 0; i < count; ++i) {
      pending |= ((bits >> i) & 1u) << filled;
      if (++filled == 8) flushByte();
    }
  }
  // Huffman codes travel top bit first but put sends the lowest first, hence the mirroring: 110
  // becomes 011.
  void putCode(uint32_t code, int length) {
    uint32_t reversed = 0;
    for (int i = 0; i < length; ++i) reversed |= ((code >> i) & 1u) << (length - 1 - i);
    put(reversed, length);
  }
  // Pads the last byte with zero bits, so that the checksum after it starts on a byte boundary.
  void finish() {
    if (filled > 0) flushByte();
  }

 private:
  void flushByte() {
    out.push_back(static_cast<uint8_t>(pending));
    pending = 0;
    filled = 0;
  }
  std::vector<uint8_t>& out;
  uint32_t pending = 0;
  int filled = 0;
};

// The fixed literal/length code of RFC 1951, 3.2.6.
void putLiteralOrLength(BitWriter& bits, int symbol) {
  // Symbols below 256 are plain bytes, 256 ends the block and higher ones start a match. Byte 65
  // becomes 0x30 + 65 = 0x71 in 8 bits.
  if (symbol < 144)
    bits.putCode(static_cast<uint32_t>(0x30 + symbol), 8);
  else if (symbol < 256)
    bits.putCode(static_cast<uint32_t>(0x190 + symbol - 144), 9);
  else if (symbol < 280)
    bits.putCode(static_cast<uint32_t>(symbol - 256), 7);
  else
    bits.putCode(static_cast<uint32_t>(0xc0 + symbol - 280), 8);
}

// Entry k covers lengths from kLengthBase[k] upwards, told apart by kLengthExtra[k] further bits.
// The distance tables work the same way.
constexpr std::array<int, 29> kLengthBase = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                             15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                             67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<int, 29> kLengthExtra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                              2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<int, 30> kDistanceBase = {
    1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<int, 30> kDistanceExtra = {0, 0, 0,  0,  1,  1,  2,  2,  3,  3,
                                                4, 4, 5,  5,  6,  6,  7,  7,  8,  8,
                                                9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// Expects length 3 to 258 and distance 1 to 32768. Length 20 with distance 100 picks base 19
// (symbol 269, extra value 1 in 2 bits) and base 97 (code 13, extra value 3 in 5 bits).
void putMatch(BitWriter& bits, int length, int distance) {
  int code = 0;
  while (code + 1 < static_cast<int>(kLengthBase.size()) && kLengthBase[code + 1] <= length) ++code;
  putLiteralOrLength(bits, 257 + code);
  bits.put(static_cast<uint32_t>(length - kLengthBase[code]), kLengthExtra[code]);
  int dcode = 0;
  while (dcode + 1 < static_cast<int>(kDistanceBase.size()) && kDistanceBase[dcode + 1] <= distance)
    ++dcode;
  bits.putCode(static_cast<uint32_t>(dcode), 5);
  bits.put(static_cast<uint32_t>(distance - kDistanceBase[dcode]), kDistanceExtra[dcode]);
}

constexpr int kWindow = 32768;
constexpr int kMinMatch = 3;
constexpr int kMaxMatch = 258;
constexpr int kHashSize = 1 << 15;
// Limits the search on repetitive data. A longer match may be missed, but the stream stays valid.
constexpr int kMaxChain = 96;

// Reads three bytes, so i + 2 must be inside data. Different triples can share a hash, which is
// why the search compares from the first byte.
uint32_t hashAt(const std::vector<uint8_t>& data, std::size_t i) {
  return ((uint32_t{data[i]} << 10) ^ (uint32_t{data[i + 1]} << 5) ^ uint32_t{data[i + 2]}) &
         (kHashSize - 1);
}

uint32_t adler32(const std::vector<uint8_t>& data) {
  uint32_t a = 1;
  uint32_t b = 0;
  for (const uint8_t byte : data) {
    a = (a + byte) % 65521u;
    b = (b + a) % 65521u;
  }
  return (b << 16) | a;
}

}  // namespace

std::vector<uint8_t> zlibCompress(const std::vector<uint8_t>& data) {
  // Deflate with a 32 KB window; the second byte makes 0x7801 divisible by 31, as zlib requires.
  std::vector<uint8_t> out = {0x78, 0x01};
  BitWriter bits(out);
  bits.put(1, 1);  // the final block
  bits.put(1, 2);  // fixed Huffman codes

  // Greedy LZ77 over hash chains: head holds the latest position of each hash,
  // previous the position before it with the same hash.
  std::vector<int> head(kHashSize, -1);
  // Positions are held as int with -1 ending a chain, so the input must stay below 2^31 bytes.
  std::vector<int> previous(data.size(), -1);
  const std::size_t size = data.size();
  auto insert = [&](std::size_t i) {
    if (i + kMinMatch > size) return;
    const uint32_t h = hashAt(data, i);
    previous[i] = head[h];
    head[h] = static_cast<int>(i);
  };
  std::size_t i = 0;
  while (i < size) {
    int bestLength = 0;
    int bestDistance = 0;
    if (i + kMinMatch <= size) {
      int candidate = head[hashAt(data, i)];
      // Keeps the comparison inside data. The earlier copy may overlap the current position: ten
      // equal bytes become one literal and a match of length 9 at distance 1.
      const int limit = static_cast<int>(std::min<std::size_t>(kMaxMatch, size - i));
      for (int chain = 0; candidate >= 0 && chain < kMaxChain; ++chain) {
        const int distance = static_cast<int>(i) - candidate;
        // Chains run from newest to oldest, so the remaining candidates are farther still.
        if (distance > kWindow) break;
        int length = 0;
        while (length < limit && data[static_cast<std::size_t>(candidate + length)] ==
                                     data[i + static_cast<std::size_t>(length)])
          ++length;
        // Strictly greater, so among equal lengths the nearest wins, which never needs more
        // distance bits.
        if (length > bestLength) {
          bestLength = length;
          bestDistance = distance;
          if (length == limit) break;
        }
        candidate = previous[static_cast<std::size_t>(candidate)];
      }
    }
    if (bestLength >= kMinMatch) {
      putMatch(bits, bestLength, bestDistance);
      // Positions inside the match are entered too, so later matches can start there. This follows
      // the search, or a position would find itself at distance 0.
      for (int k = 0; k < bestLength; ++k) insert(i + static_cast<std::size_t>(k));
      i += static_cast<std::size_t>(bestLength);
    } else {
      putLiteralOrLength(bits, data[i]);
      insert(i);
      ++i;
    }
  }
  putLiteralOrLength(bits, 256);
  bits.finish();
  // Taken over the uncompressed bytes and stored high byte first.
  const uint32_t check = adler32(data);
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(check >> shift));
  return out;
}

namespace {

uint32_t crc32(const uint8_t* data, std::size_t size, uint32_t crc = 0) {
  crc = ~crc;
  for (std::size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    // The subtraction yields all ones when the low bit is set and zero otherwise, applying the
    // polynomial without a branch.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

void putBigEndian(std::vector<uint8_t>& out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

// The length counts only the body, while the checksum covers type and body. type must have four
// characters.
void putChunk(std::vector<uint8_t>& out, std::string_view type, const std::vector<uint8_t>& body) {
  putBigEndian(out, static_cast<uint32_t>(body.size()));
  const std::size_t start = out.size();
  out.insert(out.end(), type.begin(), type.end());
  out.insert(out.end(), body.begin(), body.end());
  putBigEndian(out, crc32(out.data() + start, out.size() - start));
}

// Ties prefer a, then b, then c, an order decoders repeat. For 10, 20, 12 the estimate is 18, and
// 20 is nearest.
uint8_t paeth(int a, int b, int c) {
  const int p = a + b - c;
  const int pa = std::abs(p - a);
  const int pb = std::abs(p - b);
  const int pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return static_cast<uint8_t>(a);
  if (pb <= pc) return static_cast<uint8_t>(b);
  return static_cast<uint8_t>(c);
}

// Each row with the one of the five filters whose output has the smallest
// sum of magnitudes, the usual heuristic.
std::vector<uint8_t> filterRows(const Image& image) {
  const std::size_t rowBytes = static_cast<std::size_t>(image.width) * 3;
  std::vector<uint8_t> out;
  std::vector<uint8_t> above(rowBytes, 0);
  std::vector<uint8_t> candidate(rowBytes);
  std::vector<uint8_t> best(rowBytes);
  for (int y = 0; y < image.height; ++y) {
    const uint8_t* row = image.pixel(0, y);
    long bestScore = -1;
    uint8_t bestFilter = 0;
    for (uint8_t filter = 0; filter < 5; ++filter) {
      long score = 0;
      for (std::size_t x = 0; x < rowBytes; ++x) {
        const int left = x >= 3 ? row[x - 3] : 0;
        const int up = above[x];
        const int upLeft = x >= 3 ? above[x - 3] : 0;
        int predicted = 0;
        switch (filter) {
          case 1:
            predicted = left;
            break;
          case 2:
            predicted = up;
            break;
          case 3:
            predicted = (left + up) / 2;
            break;
          case 4:
            predicted = paeth(left, up, upLeft);
            break;
          default:
            break;
        }
        // Wraps modulo 256: 10 - 20 is stored as 246 and scores 10.
        const auto value = static_cast<uint8_t>(row[x] - predicted);
        candidate[x] = value;
        score += value < 128 ? value : 256 - value;
      }
      // A tie keeps the lower filter number; -1 marks that none has been scored.
      if (bestScore < 0 || score < bestScore) {
        bestScore = score;
        bestFilter = filter;
        best.swap(candidate);
      }
    }
    out.push_back(bestFilter);
    out.insert(out.end(), best.begin(), best.end());
    // The next row is predicted from unfiltered bytes, as the decoder will have them.
    above.assign(row, row + rowBytes);
  }
  return out;
}

}  // namespace

std::vector<uint8_t> encodePng(const Image& image) {
  std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  std::vector<uint8_t> header;
  putBigEndian(header, static_cast<uint32_t>(image.width));
  putBigEndian(header, static_cast<uint32_t>(image.height));
  header.insert(header.end(),
                {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, adaptive filters, no interlace
  putChunk(out, "IHDR", header);
  putChunk(out, "IDAT", zlibCompress(filterRows(image)));
  putChunk(out, "IEND", {});
  return out;
}

}  // namespace skin
