// Binary interface of VST 3 on 64-bit Linux, the part every interface shares:
// scalar types, result codes, 16-byte interface identifiers and FUnknown.
//
// Interfaces are C++ classes of pure virtual functions without a virtual
// destructor, so that the Itanium C++ ABI lays out their vtables exactly as
// hosts and plug-ins built with other toolchains expect: one pointer per
// function in declaration order, a derived interface's functions after its
// base's. There is no special calling convention on Linux. Records use the
// compiler's natural alignment on this platform; offsets are pinned below
// each record so that a change that would break real hosts fails to compile.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace vst3 {

static_assert(sizeof(void*) == 8, "the layouts in this layer are those of 64-bit Linux");

using tresult = int32_t;
using TBool = uint8_t;
using char16 = char16_t;
// Text in parameter, bus, unit and program records: UTF-16, zero-terminated.
using String128 = char16[128];
// Identifier strings (class and interface ids are passed as `const char*`
// to their 16 bytes, attribute and message ids as zero-terminated text).
using FIDString = const char*;

// Result codes of a platform that is not COM-compatible (Linux, macOS).
enum Result : tresult {
  kNoInterface = -1,
  kResultOk = 0,
  kResultTrue = kResultOk,
  kResultFalse = 1,
  kInvalidArgument = 2,
  kNotImplemented = 3,
  kInternalError = 4,
  kNotInitialized = 5,
  kOutOfMemory = 6,
};

// A class or interface identifier: 16 bytes compared bytewise. Written as
// four 32-bit words, each word's bytes are stored most significant first on
// Linux (Windows stores the first half in COM's mixed order instead).
struct Uid {
  char bytes[16];

  const char* data() const { return bytes; }
  bool operator==(const Uid& other) const = default;
  static Uid fromBytes(const char* source) {
    Uid uid{};
    std::memcpy(uid.bytes, source, sizeof uid.bytes);
    return uid;
  }
};

constexpr Uid makeUid(uint32_t word1, uint32_t word2, uint32_t word3, uint32_t word4) {
  Uid uid{};
  const uint32_t words[4] = {word1, word2, word3, word4};
  for (int w = 0; w < 4; ++w) {
    for (int b = 0; b < 4; ++b) {
      uid.bytes[w * 4 + b] = static_cast<char>((words[w] >> (24 - 8 * b)) & 0xFFu);
    }
  }
  return uid;
}

// Whether the 16 bytes at `candidate` (an id as the other side passed it)
// are `uid`.
inline bool sameUid(const char* candidate, const Uid& uid) {
  return candidate != nullptr && std::memcmp(candidate, uid.bytes, sizeof uid.bytes) == 0;
}

class FUnknown {
 public:
  // On success *object holds the interface with one reference added for the
  // caller; otherwise it is null and the answer kNoInterface.
  virtual tresult queryInterface(const char* interfaceId, void** object) = 0;
  // Both answer the new count; an object starts with one reference.
  virtual uint32_t addRef() = 0;
  virtual uint32_t release() = 0;

  static constexpr Uid iid = makeUid(0x00000000, 0x00000000, 0xC0000000, 0x00000046);

 protected:
  // Lifetime goes through release(), never through delete on an interface.
  ~FUnknown() = default;
};

// The identifier's first and last bytes fix the byte order.
static_assert(FUnknown::iid.bytes[0] == 0 && FUnknown::iid.bytes[8] == static_cast<char>(0xC0) &&
              FUnknown::iid.bytes[15] == 0x46);
static_assert(sizeof(Uid) == 16);

}  // namespace vst3
