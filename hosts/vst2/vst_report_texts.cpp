/*
 * Turns the numeric identity values of an effect into text through byte tests and lookup tables,
 * keeping no state.
 */
#include "hosts/vst2/vst_report_texts.h"

#include <array>
#include <cstdio>
#include <utility>

std::string uniqueIdText(VstInt32 id) {
  const auto bits = static_cast<uint32_t>(id);
  std::string text;
  // Takes the highest byte first, so 0x71543777 gives "qT7w".
  for (int shift = 24; shift >= 0; shift -= 8) {
    const auto c = static_cast<char>((bits >> shift) & 0xFFu);
    // One unprintable byte discards the letters gathered so far: 0x41420043 becomes "0x41420043",
    // not "AB". Where char is signed, bytes from 0x80 up are negative and fail the first test.
    if (c < 0x20 || c > 0x7E) {
      char hex[16];
      std::snprintf(hex, sizeof hex, "0x%08x", bits);
      return hex;
    }
    text += c;
  }
  return text;
}

std::string categoryName(VstIntPtr category) {
  static constexpr std::array<const char*, 12> kNames = {
      "unknown",     "effect",        "synth",      "analysis",    "mastering", "spatializer",
      "room effect", "surround effect", "restoration", "offline",  "shell",     "generator"};
  // Must come before the cast, which would turn a negative category into a huge index.
  if (category < 0 || category >= static_cast<VstIntPtr>(kNames.size())) return "unknown";
  return kNames[static_cast<std::size_t>(category)];
}

std::vector<std::string> flagNames(VstInt32 flags) {
  static constexpr std::array<std::pair<VstInt32, const char*>, 6> kFlags = {{
      {effFlagsHasEditor, "hasEditor"},
      {effFlagsCanReplacing, "canReplacing"},
      {effFlagsProgramChunks, "programChunks"},
      {effFlagsIsSynth, "isSynth"},
      {effFlagsNoSoundInStop, "noSoundInStop"},
      {effFlagsCanDoubleReplacing, "canDoubleReplacing"},
  }};
  std::vector<std::string> names;
  for (const auto& [bit, name] : kFlags) {
    // Names follow the table's order, and set bits that the table lacks are left out.
    if ((flags & bit) != 0) names.emplace_back(name);
  }
  return names;
}
