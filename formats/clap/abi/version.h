// The version of the CLAP interface these declarations describe. Records that
// carry a version (the entry, descriptors, the host) announce this one; a
// counterpart is usable when its major number is at least 1 (0.x were
// development releases with another binary interface).
#pragma once

#include <cstddef>
#include <cstdint>

namespace clap {

struct Version {
  uint32_t majorNumber;
  uint32_t minorNumber;
  uint32_t revision;
};

// Everything declared here exists unchanged since 1.2.0.
inline constexpr Version kVersion{1, 2, 0};

constexpr bool isCompatible(const Version& version) { return version.majorNumber >= 1; }

static_assert(sizeof(Version) == 12);
static_assert(offsetof(Version, minorNumber) == 4);
static_assert(offsetof(Version, revision) == 8);
static_assert(kVersion.majorNumber == 1 && kVersion.minorNumber == 2 && kVersion.revision == 0);
static_assert(isCompatible(kVersion) && !isCompatible(Version{0, 19, 0}));

}  // namespace clap
