// The module's factory: the two classes (the processor and its controller)
// described in all three generations, and new instances of them. One
// factory object lives as long as the module is entered.
#pragma once

#include "formats/vst3/abi/vst3_factory.h"
#include "formats/vst3/plugin_object.h"

namespace drovanelle_vst3 {

class PluginFactory final : public vst3::IPluginFactory3 {
 public:
  vst3::tresult queryInterface(const char* interfaceId, void** object) override;
  // The module's one factory is never deleted: the count only answers.
  uint32_t addRef() override { return references.take(); }
  uint32_t release() override { return references.drop(); }

  vst3::tresult getFactoryInfo(vst3::PFactoryInfo* info) override;
  int32_t countClasses() override { return 2; }
  vst3::tresult getClassInfo(int32_t index, vst3::PClassInfo* info) override;
  vst3::tresult createInstance(vst3::FIDString cid, vst3::FIDString interfaceId,
                               void** object) override;
  vst3::tresult getClassInfo2(int32_t index, vst3::PClassInfo2* info) override;
  vst3::tresult getClassInfoUnicode(int32_t index, vst3::PClassInfoW* info) override;
  vst3::tresult setHostContext(vst3::FUnknown* context) override;

 private:
  PluginReferences references;
};

}  // namespace drovanelle_vst3
