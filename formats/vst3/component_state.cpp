/*
 * Joins the plug-in's blob and its bypass flag into one run of bytes, and splits it again into
 * views that borrow the caller's bytes, which must outlive them.
 */
#include "formats/vst3/component_state.h"

namespace drovanelle_vst3 {

std::vector<uint8_t> encodeComponentState(const PluginStateBlob& blob, bool bypassed) {
  std::vector<uint8_t> bytes(blob.begin(), blob.end());
  bytes.push_back(bypassed ? 1 : 0);
  bytes.insert(bytes.end(), kBypassWordBytes - 1, 0);
  return bytes;
}

std::optional<ComponentState> splitComponentState(std::span<const uint8_t> bytes) {
  // Any other length, even zero, goes through whole for the blob's reader to judge.
  if (bytes.size() != kComponentStateBytes) return ComponentState{bytes, false};
  const std::span<const uint8_t> word = bytes.subspan(kPluginStateBytes);
  if (word[1] != 0 || word[2] != 0 || word[3] != 0 || word[0] > 1) return std::nullopt;
  return ComponentState{bytes.first(kPluginStateBytes), word[0] == 1};
}

}  // namespace drovanelle_vst3
