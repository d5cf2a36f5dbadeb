// The module's face to a host: the plug-in factory with its three
// generations of class descriptions, the base of every plug-in class, the
// byte stream that carries state, and the functions a Linux module exports.
#pragma once

#include "formats/vst3/abi/vst3_base.h"

namespace vst3 {

// Handed to initialize() (the host application) and to the factory's
// setHostContext.
class IPluginBase : public FUnknown {
 public:
  virtual tresult initialize(FUnknown* context) = 0;
  virtual tresult terminate() = 0;

  static constexpr Uid iid = makeUid(0x22888DDB, 0x156E45AE, 0x8358B348, 0x08190625);

 protected:
  ~IPluginBase() = default;
};

struct PFactoryInfo {
  static constexpr int kNameSize = 64;
  static constexpr int kUrlSize = 256;
  static constexpr int kEmailSize = 128;
  enum Flags : int32_t {
    kNoFlags = 0,
    kClassesDiscardable = 1 << 0,
    kLicenseCheck = 1 << 1,
    kComponentNonDiscardable = 1 << 3,
    // Text in the class records is UTF-16 (getClassInfoUnicode).
    kUnicode = 1 << 4,
  };

  char vendor[kNameSize];
  char url[kUrlSize];
  char email[kEmailSize];
  int32_t flags;
};

// Cardinality of a class any number of instances may be made of.
constexpr int32_t kManyInstances = 0x7FFFFFFF;
// Category of the processing part and of the edit controller.
constexpr const char* kAudioEffectClass = "Audio Module Class";
constexpr const char* kComponentControllerClass = "Component Controller Class";
// The interface generation a class says it was built against (sdkVersion).
constexpr const char* kInterfaceVersionString = "VST 3.7.14";
// PClassInfo2::subCategories of an effect and of a filter effect.
constexpr const char* kSubCategoryFx = "Fx";
constexpr const char* kSubCategoryFxFilter = "Fx|Filter";

struct PClassInfo {
  static constexpr int kCategorySize = 32;
  static constexpr int kNameSize = 64;

  char cid[16];
  int32_t cardinality;
  char category[kCategorySize];
  char name[kNameSize];
};

struct PClassInfo2 {
  static constexpr int kSubCategoriesSize = 128;
  static constexpr int kVendorSize = 64;
  static constexpr int kVersionSize = 64;

  char cid[16];
  int32_t cardinality;
  char category[PClassInfo::kCategorySize];
  char name[PClassInfo::kNameSize];
  // ComponentFlags (vst3_processing.h).
  uint32_t classFlags;
  // Plug-in types joined by '|', e.g. "Fx|Filter".
  char subCategories[kSubCategoriesSize];
  char vendor[kVendorSize];
  char version[kVersionSize];
  char sdkVersion[kVersionSize];
};

// PClassInfo2 with UTF-16 name, vendor and versions.
struct PClassInfoW {
  char cid[16];
  int32_t cardinality;
  char category[PClassInfo::kCategorySize];
  char16 name[PClassInfo::kNameSize];
  uint32_t classFlags;
  char subCategories[PClassInfo2::kSubCategoriesSize];
  char16 vendor[PClassInfo2::kVendorSize];
  char16 version[PClassInfo2::kVersionSize];
  char16 sdkVersion[PClassInfo2::kVersionSize];
};

class IPluginFactory : public FUnknown {
 public:
  virtual tresult getFactoryInfo(PFactoryInfo* info) = 0;
  virtual int32_t countClasses() = 0;
  virtual tresult getClassInfo(int32_t index, PClassInfo* info) = 0;
  // cid and interfaceId point to 16 bytes each.
  virtual tresult createInstance(FIDString cid, FIDString interfaceId, void** object) = 0;

  static constexpr Uid iid = makeUid(0x7A4D811C, 0x52114A1F, 0xAED9D2EE, 0x0B43BF9F);

 protected:
  ~IPluginFactory() = default;
};

class IPluginFactory2 : public IPluginFactory {
 public:
  virtual tresult getClassInfo2(int32_t index, PClassInfo2* info) = 0;

  static constexpr Uid iid = makeUid(0x0007B650, 0xF24B4C0B, 0xA464EDB9, 0xF00B2ABB);

 protected:
  ~IPluginFactory2() = default;
};

class IPluginFactory3 : public IPluginFactory2 {
 public:
  virtual tresult getClassInfoUnicode(int32_t index, PClassInfoW* info) = 0;
  // On Linux the host's context also offers its run loop here.
  virtual tresult setHostContext(FUnknown* context) = 0;

  static constexpr Uid iid = makeUid(0x4555A2AB, 0xC1234E57, 0x9B122910, 0x36878931);

 protected:
  ~IPluginFactory3() = default;
};

class IBStream : public FUnknown {
 public:
  enum SeekMode : int32_t { kSeekSet = 0, kSeekCur = 1, kSeekEnd = 2 };

  // The count pointers may be null.
  virtual tresult read(void* buffer, int32_t bytes, int32_t* bytesRead) = 0;
  virtual tresult write(void* buffer, int32_t bytes, int32_t* bytesWritten) = 0;
  virtual tresult seek(int64_t position, int32_t mode, int64_t* result) = 0;
  virtual tresult tell(int64_t* position) = 0;

  static constexpr Uid iid = makeUid(0xC3BF6EA2, 0x30994752, 0x9B6BF990, 0x1EE33E9B);

 protected:
  ~IBStream() = default;
};

// The module's exports. A Linux host calls ModuleEntry with the handle
// dlopen gave once after loading and before anything else, and ModuleExit
// last, before dlclose; GetPluginFactory answers the factory with one
// reference for the caller.
extern "C" {
using GetPluginFactoryFunction = IPluginFactory* (*)();
using ModuleEntryFunction = bool (*)(void* sharedLibraryHandle);
using ModuleExitFunction = bool (*)();
}
constexpr const char* kGetPluginFactoryName = "GetPluginFactory";
constexpr const char* kModuleEntryName = "ModuleEntry";
constexpr const char* kModuleExitName = "ModuleExit";

static_assert(sizeof(PFactoryInfo) == 452);
static_assert(offsetof(PFactoryInfo, url) == 64);
static_assert(offsetof(PFactoryInfo, email) == 320);
static_assert(offsetof(PFactoryInfo, flags) == 448);

static_assert(sizeof(PClassInfo) == 116);
static_assert(offsetof(PClassInfo, cardinality) == 16);
static_assert(offsetof(PClassInfo, category) == 20);
static_assert(offsetof(PClassInfo, name) == 52);

static_assert(sizeof(PClassInfo2) == 440);
static_assert(offsetof(PClassInfo2, classFlags) == 116);
static_assert(offsetof(PClassInfo2, subCategories) == 120);
static_assert(offsetof(PClassInfo2, vendor) == 248);
static_assert(offsetof(PClassInfo2, version) == 312);
static_assert(offsetof(PClassInfo2, sdkVersion) == 376);

static_assert(sizeof(PClassInfoW) == 696);
static_assert(offsetof(PClassInfoW, name) == 52);
static_assert(offsetof(PClassInfoW, classFlags) == 180);
static_assert(offsetof(PClassInfoW, subCategories) == 184);
static_assert(offsetof(PClassInfoW, vendor) == 312);
static_assert(offsetof(PClassInfoW, version) == 440);
static_assert(offsetof(PClassInfoW, sdkVersion) == 568);

}  // namespace vst3
