/*
 * Recognises a path by its .vst3 extension and loads it as a Vst3Effect, with both functions
 * offered through one table entry.
 */
#include "hosts/vst3/vst3_effect_format.h"

#include <filesystem>

#include "hosts/vst3/vst3_effect.h"

namespace {

bool isVst3Bundle(const std::string& path) {
  std::filesystem::path name(path);
  // A trailing slash leaves the filename empty, so "Name.vst3/" is judged as "Name.vst3".
  if (name.filename().empty()) name = name.parent_path();
  return name.extension() == ".vst3";
}

std::unique_ptr<EffectInstance> loadVst3Effect(const std::string& path, const std::string&,
                                               const HostSetup& setup) {
  return std::make_unique<Vst3Effect>(path, setup);
}

}  // namespace

const EffectFormat kVst3EffectFormat = {isVst3Bundle, false, loadVst3Effect};
