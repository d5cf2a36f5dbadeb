// Where a Linux host finds the binary of a VST 3 bundle: Name.vst3 is a
// folder, and the shared object for this machine sits in
// Name.vst3/Contents/<architecture>-linux/Name.so. Optional resources,
// moduleinfo.json among them, go into Name.vst3/Contents/Resources.
#pragma once

#include <filesystem>

namespace vst3 {

#if defined(__x86_64__)
constexpr const char* kBundleArchitecture = "x86_64-linux";
#elif defined(__aarch64__)
constexpr const char* kBundleArchitecture = "aarch64-linux";
#elif defined(__i386__)
constexpr const char* kBundleArchitecture = "i386-linux";
#else
#error "no VST 3 bundle architecture name for this processor"
#endif

constexpr const char* kBundleExtension = ".vst3";

inline std::filesystem::path bundleBinaryPath(const std::filesystem::path& bundle) {
  std::filesystem::path name = bundle.filename();
  if (name.empty()) name = bundle.parent_path().filename();
  return bundle / "Contents" / kBundleArchitecture / name.replace_extension(".so");
}

}  // namespace vst3
