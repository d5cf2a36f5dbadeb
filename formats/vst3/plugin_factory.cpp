/*
 * Describes the processor and the controller to a host from one small table, and makes new
 * instances of them by class id. The three class-info calls read the same record and differ in how
 * much they report and in whether the names are 8-bit or UTF-16. A host normally walks the
 * indices, picks a class id from a record and hands it to createInstance, which passes on a single
 * reference to the object.
 */
#include "formats/vst3/plugin_factory.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "formats/vst3/plugin_ids.h"
#include "formats/vst3/sorvo_controller.h"
#include "formats/vst3/sorvo_processor.h"
#include "formats/vst3/utf16_copy.h"

#ifndef DROVANELLE_VERSION
#error "DROVANELLE_VERSION names the product's version"
#endif

namespace drovanelle_vst3 {

namespace {

constexpr char kName[] = "Drovanelle";
constexpr char kVendor[] = "Vandrek";

struct ClassRecord {
  const vst3::Uid* cid;
  const char* category;
  const char* subCategories;
  uint32_t flags;
};

// countClasses returns a literal 2 and is the bound the class-info calls check before indexing
// here, so a row added or removed must change both.
constexpr ClassRecord kClasses[2] = {
    {&kProcessorUid, vst3::kAudioEffectClass, vst3::kSubCategoryFxFilter, vst3::kDistributable},
    {&kControllerUid, vst3::kComponentControllerClass, "", 0},
};

template <std::size_t N>
void copyText(const char* text, char (&field)[N]) {
  // N comes from the array itself, so a longer text is cut to N - 1 characters and the field still
  // ends in a zero.
  std::snprintf(field, N, "%s", text);
}

}  // namespace

vst3::tresult PluginFactory::queryInterface(const char* id, void** object) {
  if (object == nullptr) return vst3::kInvalidArgument;
  // The older factory interfaces are bases of the newest, so one pointer answers all four ids.
  if (vst3::sameUid(id, vst3::FUnknown::iid) || vst3::sameUid(id, vst3::IPluginFactory::iid) ||
      vst3::sameUid(id, vst3::IPluginFactory2::iid) ||
      vst3::sameUid(id, vst3::IPluginFactory3::iid)) {
    *object = static_cast<vst3::IPluginFactory3*>(this);
    addRef();
    return vst3::kResultOk;
  }
  return noInterface(object);
}

vst3::tresult PluginFactory::getFactoryInfo(vst3::PFactoryInfo* info) {
  if (info == nullptr) return vst3::kInvalidArgument;
  *info = vst3::PFactoryInfo{};
  copyText(kVendor, info->vendor);
  info->flags = vst3::PFactoryInfo::kUnicode;
  return vst3::kResultOk;
}

vst3::tresult PluginFactory::getClassInfo(int32_t index, vst3::PClassInfo* info) {
  if (info == nullptr || index < 0 || index >= countClasses()) return vst3::kInvalidArgument;
  const ClassRecord& record = kClasses[index];
  *info = vst3::PClassInfo{};
  // The id is copied as raw bytes, with the size taken from the destination field.
  std::memcpy(info->cid, record.cid->bytes, sizeof info->cid);
  info->cardinality = vst3::kManyInstances;
  copyText(record.category, info->category);
  copyText(kName, info->name);
  return vst3::kResultOk;
}

vst3::tresult PluginFactory::getClassInfo2(int32_t index, vst3::PClassInfo2* info) {
  if (info == nullptr || index < 0 || index >= countClasses()) return vst3::kInvalidArgument;
  const ClassRecord& record = kClasses[index];
  *info = vst3::PClassInfo2{};
  std::memcpy(info->cid, record.cid->bytes, sizeof info->cid);
  info->cardinality = vst3::kManyInstances;
  copyText(record.category, info->category);
  copyText(kName, info->name);
  info->classFlags = record.flags;
  copyText(record.subCategories, info->subCategories);
  copyText(kVendor, info->vendor);
  copyText(DROVANELLE_VERSION, info->version);
  copyText(vst3::kInterfaceVersionString, info->sdkVersion);
  return vst3::kResultOk;
}

vst3::tresult PluginFactory::getClassInfoUnicode(int32_t index, vst3::PClassInfoW* info) {
  if (info == nullptr || index < 0 || index >= countClasses()) return vst3::kInvalidArgument;
  const ClassRecord& record = kClasses[index];
  *info = vst3::PClassInfoW{};
  std::memcpy(info->cid, record.cid->bytes, sizeof info->cid);
  info->cardinality = vst3::kManyInstances;
  copyText(record.category, info->category);
  copyUtf16(kName, info->name);
  info->classFlags = record.flags;
  copyText(record.subCategories, info->subCategories);
  copyUtf16(kVendor, info->vendor);
  copyUtf16(DROVANELLE_VERSION, info->version);
  copyUtf16(vst3::kInterfaceVersionString, info->sdkVersion);
  return vst3::kResultOk;
}

vst3::tresult PluginFactory::createInstance(vst3::FIDString cid, vst3::FIDString interfaceId,
                                            void** object) {
  if (object == nullptr) return vst3::kInvalidArgument;
  *object = nullptr;
  // Each new object is cast through one named interface first, because a class with several
  // interfaces holds several FUnknown bases and a direct conversion would be ambiguous.
  vst3::FUnknown* made = nullptr;
  if (vst3::sameUid(cid, kProcessorUid)) {
    made = static_cast<vst3::IComponent*>(new (std::nothrow) SorvoProcessor());
  } else if (vst3::sameUid(cid, kControllerUid)) {
    made = static_cast<vst3::IEditController*>(new (std::nothrow) SorvoController());
  } else {
    // An unknown class id leaves the caller with the null written above.
    return vst3::kInvalidArgument;
  }
  if (made == nullptr) return vst3::kOutOfMemory;
  // The caller's reference comes from the query; the one made with the
  // object goes.
  const vst3::tresult answer = made->queryInterface(interfaceId, object);
  // On success the count has gone from 1 to 2 and returns to 1, the caller's. If the interface was
  // refused it drops from 1 to 0, and the unwanted object deletes itself here.
  made->release();
  return answer;
}

// The context is accepted but not kept, so no reference is taken on it.
vst3::tresult PluginFactory::setHostContext(vst3::FUnknown*) { return vst3::kResultOk; }

}  // namespace drovanelle_vst3
