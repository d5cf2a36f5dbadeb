// Capacities of the fixed text fields in info records, terminator included.
#pragma once

#include <cstddef>

namespace clap {

inline constexpr std::size_t kNameSize = 256;
// A path within the plug-in's own hierarchy (a parameter's module).
inline constexpr std::size_t kPathSize = 1024;

}  // namespace clap
