/*
 * Loads a plug-in binary, starts it and copies the factory's description and class list into plain
 * strings, so that a class can be chosen without asking the factory again. The constructor goes
 * from the path through dlopen and the entry function to the factory, then gives it the host
 * context and reads the classes. A failure up to getting the factory undoes the earlier steps and
 * throws Vst3HostError, so the destructor can count on having a factory. Whatever was made from
 * the module must be gone before it runs.
 */
#include "hosts/vst3/vst3_module.h"

#include <dlfcn.h>

#include <cstring>
#include <filesystem>

#include "formats/vst3/abi/vst3_bundle.h"
#include "hosts/vst3/utf16_text.h"
#include "hosts/vst3/vst3_host_error.h"

namespace {

// Fixed-size text fields need not be terminated.
template <std::size_t N>
std::string fieldText(const char (&field)[N]) {
  return std::string(field, strnlen(field, N));
}

template <std::size_t N>
std::string fieldText(const vst3::char16 (&field)[N]) {
  return utf8FromUtf16(field, N);
}

// A path that is no directory, even a missing one, is returned as it is and left to dlopen to
// report.
std::string binaryFor(const std::string& path) {
  std::error_code error;
  if (!std::filesystem::is_directory(path, error)) return path;
  const std::filesystem::path binary = vst3::bundleBinaryPath(path);
  if (!std::filesystem::is_regular_file(binary, error)) {
    throw Vst3HostError(path + ": the bundle has no binary at " + binary.string());
  }
  return binary.string();
}

}  // namespace

Vst3Module::Vst3Module(const std::string& path, Unload unload)
    : modulePath(path), binary(binaryFor(path)), unloadPolicy(unload) {
  // RTLD_NOW makes an unresolved symbol fail here, with a message, instead of in a later call;
  // RTLD_LOCAL keeps the identically named exports of several modules apart.
  handle = dlopen(binary.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* why = dlerror();
    throw Vst3HostError(path + ": cannot be loaded (" + (why != nullptr ? why : "unknown") + ")");
  }
  const auto entry = reinterpret_cast<vst3::ModuleEntryFunction>(dlsym(handle, vst3::kModuleEntryName));
  moduleExit = reinterpret_cast<vst3::ModuleExitFunction>(dlsym(handle, vst3::kModuleExitName));
  const auto getFactory =
      reinterpret_cast<vst3::GetPluginFactoryFunction>(dlsym(handle, vst3::kGetPluginFactoryName));
  // All three exports are looked up before the entry function runs, so a module without an exit
  // function is never started.
  const char* missing = entry == nullptr        ? vst3::kModuleEntryName
                        : moduleExit == nullptr ? vst3::kModuleExitName
                        : getFactory == nullptr ? vst3::kGetPluginFactoryName
                                                : nullptr;
  if (missing != nullptr) {
    dlclose(handle);
    throw Vst3HostError(path + ": exports no " + missing);
  }
  // A module that refused to start gets no moduleExit() call, whereas one that started but gives
  // no factory does.
  if (!entry(handle)) {
    dlclose(handle);
    throw Vst3HostError(path + ": ModuleEntry refused to start");
  }
  pluginFactory = getFactory();
  if (pluginFactory == nullptr) {
    moduleExit();
    dlclose(handle);
    throw Vst3HostError(path + ": GetPluginFactory gave no factory");
  }
  // The context is set before the classes are read and before an instance can be made. A factory
  // without this interface goes without it.
  if (auto* third = queryAs<vst3::IPluginFactory3>(pluginFactory)) {
    third->setHostContext(static_cast<vst3::IHostApplication*>(&host));
    third->release();
  }
  vst3::PFactoryInfo raw{};
  if (pluginFactory->getFactoryInfo(&raw) == vst3::kResultOk) {
    info = {fieldText(raw.vendor), fieldText(raw.url), fieldText(raw.email), raw.flags};
  }
  readClasses();
}

Vst3Module::~Vst3Module() {
  // The factory's code lies in the library, so it is released before moduleExit(), and dlclose
  // comes last because it may unmap that code.
  pluginFactory->release();
  moduleExit();
  if (unloadPolicy == Unload::kOnDestruction) dlclose(handle);
}

void Vst3Module::readClasses() {
  auto* second = queryAs<vst3::IPluginFactory2>(pluginFactory);
  auto* third = queryAs<vst3::IPluginFactory3>(pluginFactory);
  const int32_t count = pluginFactory->countClasses();
  for (int32_t index = 0; index < count; ++index) {
    Vst3ClassInfo entry;
    vst3::PClassInfoW unicode{};
    vst3::PClassInfo2 ascii{};
    vst3::PClassInfo first{};
    // The forms are tried from richest to plainest for each class, so one refusal does not affect
    // the others. The plainest leaves flags, sub-categories, vendor and versions at their
    // defaults.
    if (third != nullptr && third->getClassInfoUnicode(index, &unicode) == vst3::kResultOk) {
      entry = {vst3::Uid::fromBytes(unicode.cid), unicode.cardinality, fieldText(unicode.category),
               fieldText(unicode.name), unicode.classFlags, fieldText(unicode.subCategories),
               fieldText(unicode.vendor), fieldText(unicode.version), fieldText(unicode.sdkVersion)};
    } else if (second != nullptr && second->getClassInfo2(index, &ascii) == vst3::kResultOk) {
      entry = {vst3::Uid::fromBytes(ascii.cid), ascii.cardinality, fieldText(ascii.category),
               fieldText(ascii.name), ascii.classFlags, fieldText(ascii.subCategories),
               fieldText(ascii.vendor), fieldText(ascii.version), fieldText(ascii.sdkVersion)};
    } else if (pluginFactory->getClassInfo(index, &first) == vst3::kResultOk) {
      entry.cid = vst3::Uid::fromBytes(first.cid);
      entry.cardinality = first.cardinality;
      entry.category = fieldText(first.category);
      entry.name = fieldText(first.name);
    } else {
      // A class that no form describes is left out, so positions in classList need not match
      // factory indices.
      continue;
    }
    classList.push_back(std::move(entry));
  }
  if (third != nullptr) third->release();
  if (second != nullptr) second->release();
}

// The pointer leads into classList, so it is valid no longer than the module.
const Vst3ClassInfo* Vst3Module::firstAudioEffect() const {
  for (const Vst3ClassInfo& entry : classList) {
    if (entry.category == vst3::kAudioEffectClass) return &entry;
  }
  return nullptr;
}
