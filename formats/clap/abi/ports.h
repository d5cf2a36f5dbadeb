// The plug-in's audio and note ports. Both lists are read while the plug-in
// is not active and stay fixed while it is.
#pragma once

#include <cstddef>
#include <cstdint>

#include "formats/clap/abi/events.h"
#include "formats/clap/abi/plugin.h"
#include "formats/clap/abi/text_sizes.h"

namespace clap {

inline constexpr char kExtAudioPorts[] = "clap.audio-ports";
inline constexpr char kPortMono[] = "mono";
inline constexpr char kPortStereo[] = "stereo";

enum AudioPortFlags : uint32_t {
  // The one main input or output; always at index 0.
  kAudioPortIsMain = 1u << 0,
  kAudioPortSupports64Bits = 1u << 1,
  kAudioPortPrefers64Bits = 1u << 2,
  kAudioPortRequiresCommonSampleSize = 1u << 3,
};

struct AudioPortInfo {
  // Stable; inputs and outputs may share IDs.
  Id id;
  char name[kNameSize];
  uint32_t flags;
  uint32_t channelCount;
  // kPortMono, kPortStereo, or null or empty for unspecified.
  const char* portType;
  // The port of the other direction that may share this one's buffers, or
  // kInvalidId.
  Id inPlacePair;
};

struct PluginAudioPorts {
  // [main]
  uint32_t (*count)(const Plugin* plugin, bool isInput);
  // [main]
  bool (*get)(const Plugin* plugin, uint32_t index, bool isInput, AudioPortInfo* info);
};

inline constexpr char kExtNotePorts[] = "clap.note-ports";

enum NoteDialect : uint32_t {
  // NoteEvent records.
  kNoteDialectClap = 1u << 0,
  // MidiEvent records.
  kNoteDialectMidi = 1u << 1,
  kNoteDialectMidiMpe = 1u << 2,
  kNoteDialectMidi2 = 1u << 3,
};

struct NotePortInfo {
  Id id;
  // Bits of NoteDialect.
  uint32_t supportedDialects;
  // One NoteDialect.
  uint32_t preferredDialect;
  char name[kNameSize];
};

struct PluginNotePorts {
  // [main]
  uint32_t (*count)(const Plugin* plugin, bool isInput);
  // [main]
  bool (*get)(const Plugin* plugin, uint32_t index, bool isInput, NotePortInfo* info);
};

static_assert(sizeof(AudioPortInfo) == 288);
static_assert(offsetof(AudioPortInfo, name) == 4);
static_assert(offsetof(AudioPortInfo, flags) == 260);
static_assert(offsetof(AudioPortInfo, channelCount) == 264);
static_assert(offsetof(AudioPortInfo, portType) == 272);
static_assert(offsetof(AudioPortInfo, inPlacePair) == 280);
static_assert(sizeof(PluginAudioPorts) == 16);
static_assert(offsetof(PluginAudioPorts, get) == 8);

static_assert(sizeof(NotePortInfo) == 268);
static_assert(offsetof(NotePortInfo, supportedDialects) == 4);
static_assert(offsetof(NotePortInfo, preferredDialect) == 8);
static_assert(offsetof(NotePortInfo, name) == 12);
static_assert(sizeof(PluginNotePorts) == 16);
static_assert(offsetof(PluginNotePorts, get) == 8);

}  // namespace clap
