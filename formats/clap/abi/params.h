// Parameters: the plug-in describes them by stable ID and reports values as
// plain numbers in each parameter's own range. Values travel as
// ParamValueEvent records, into process or, while not processing, flush;
// the plug-in's own changes travel back the same way on the output list.
#pragma once

#include <cstddef>
#include <cstdint>

#include "formats/clap/abi/events.h"
#include "formats/clap/abi/plugin.h"
#include "formats/clap/abi/text_sizes.h"

namespace clap {

inline constexpr char kExtParams[] = "clap.params";

enum ParamInfoFlags : uint32_t {
  // Whole numbers only; a fraction counts as truncated toward zero.
  kParamIsStepped = 1u << 0,
  kParamIsHidden = 1u << 2,
  kParamIsReadonly = 1u << 3,
  kParamIsBypass = 1u << 4,
  kParamIsAutomatable = 1u << 5,
  kParamIsModulatable = 1u << 10,
  // A change takes effect only through process while the plug-in is active.
  kParamRequiresProcess = 1u << 15,
  // Every step between min and max has a name; needs kParamIsStepped.
  kParamIsEnum = 1u << 16,
};

struct ParamInfo {
  // Never changes across versions.
  Id id;
  uint32_t flags;
  // Handed back in events for this parameter, or null.
  void* cookie;
  char name[kNameSize];
  // Groups as a '/'-separated path; may be empty.
  char module[kPathSize];
  double minValue;
  double maxValue;
  double defaultValue;
};

struct PluginParams {
  // [main]
  uint32_t (*count)(const Plugin* plugin);
  // [main]
  bool (*getInfo)(const Plugin* plugin, uint32_t paramIndex, ParamInfo* info);
  // [main]
  bool (*getValue)(const Plugin* plugin, Id paramId, double* value);
  // [main] A zero-terminated text of at most capacity bytes.
  bool (*valueToText)(const Plugin* plugin, Id paramId, double value, char* text,
                      uint32_t capacity);
  // [main]
  bool (*textToValue)(const Plugin* plugin, Id paramId, const char* text, double* value);
  // [audio when active, else main; never during process] Applies the input
  // events and reports the plug-in's own changes without audio.
  void (*flush)(const Plugin* plugin, const InputEvents* in, const OutputEvents* out);
};

enum ParamRescanFlags : uint32_t {
  kParamRescanValues = 1u << 0,
  kParamRescanText = 1u << 1,
  kParamRescanInfo = 1u << 2,
  // Only while not active.
  kParamRescanAll = 1u << 3,
};

enum ParamClearFlags : uint32_t {
  kParamClearAll = 1u << 0,
  kParamClearAutomations = 1u << 1,
  kParamClearModulations = 1u << 2,
};

struct HostParams {
  // [main]
  void (*rescan)(const Host* host, uint32_t flags);
  // [main]
  void (*clear)(const Host* host, Id paramId, uint32_t flags);
  // [any thread but audio] Asks for a process or flush call soon, to collect
  // the plug-in's own changes.
  void (*requestFlush)(const Host* host);
};

static_assert(sizeof(ParamInfo) == 1320);
static_assert(offsetof(ParamInfo, flags) == 4);
static_assert(offsetof(ParamInfo, cookie) == 8);
static_assert(offsetof(ParamInfo, name) == 16);
static_assert(offsetof(ParamInfo, module) == 272);
static_assert(offsetof(ParamInfo, minValue) == 1296);
static_assert(offsetof(ParamInfo, maxValue) == 1304);
static_assert(offsetof(ParamInfo, defaultValue) == 1312);
static_assert(sizeof(PluginParams) == 48);
static_assert(offsetof(PluginParams, getValue) == 16);
static_assert(offsetof(PluginParams, valueToText) == 24);
static_assert(offsetof(PluginParams, textToValue) == 32);
static_assert(offsetof(PluginParams, flush) == 40);
static_assert(sizeof(HostParams) == 24);
static_assert(offsetof(HostParams, clear) == 8);
static_assert(offsetof(HostParams, requestFlush) == 16);

}  // namespace clap
