// The component's state as this format saves it: the tier's blob, then the
// bypass as a little-endian 32-bit word (1 on, 0 off). Hosts expect the
// bypass to come back with a session or preset, and the tier's blob has no
// room for it. A bare blob reads with the bypass off.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "plugin/plugin_state.h"

namespace drovanelle_vst3 {

inline constexpr std::size_t kBypassWordBytes = 4;
inline constexpr std::size_t kComponentStateBytes = kPluginStateBytes + kBypassWordBytes;

struct ComponentState {
  std::span<const uint8_t> blob;
  bool bypassed = false;
};

std::vector<uint8_t> encodeComponentState(const PluginStateBlob& blob, bool bypassed);
// Splits the bytes into the blob and the bypass; the blob is then the
// tier's to accept or refuse. Empty for a bypass word other than 0 or 1.
std::optional<ComponentState> splitComponentState(std::span<const uint8_t> bytes);

}  // namespace drovanelle_vst3
