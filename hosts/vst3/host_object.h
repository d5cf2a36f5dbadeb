// FUnknown for the objects a host hands to a plug-in: queryInterface answers
// the listed interfaces (each derived directly from FUnknown), and the
// reference count is kept for the plug-in's sake only. Objects the host owns
// (its context, handler, streams, change and event lists) live as long as
// the host decides; lastReleased() lets an object made for the plug-in
// (a message) delete itself instead.
#pragma once

#include <atomic>

#include "formats/vst3/abi/vst3_base.h"

template <class... Interfaces>
class HostObject : public Interfaces... {
 public:
  vst3::tresult queryInterface(const char* interfaceId, void** object) override {
    if (object == nullptr) return vst3::kInvalidArgument;
    *object = nullptr;
    if (vst3::sameUid(interfaceId, vst3::FUnknown::iid)) {
      *object = static_cast<vst3::FUnknown*>(static_cast<First*>(this));
    } else {
      ((*object == nullptr && vst3::sameUid(interfaceId, Interfaces::iid)
            ? (*object = static_cast<Interfaces*>(this), true)
            : false),
       ...);
    }
    if (*object == nullptr) return vst3::kNoInterface;
    addRef();
    return vst3::kResultOk;
  }
  uint32_t addRef() override { return references.fetch_add(1, std::memory_order_relaxed) + 1; }
  uint32_t release() override {
    const uint32_t left = references.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (left == 0) lastReleased();
    return left;
  }

 protected:
  HostObject() = default;
  ~HostObject() = default;
  virtual void lastReleased() {}

 private:
  template <class Head, class...>
  struct FirstOf {
    using Type = Head;
  };
  using First = typename FirstOf<Interfaces...>::Type;

  std::atomic<uint32_t> references{1};
};

// The object's `Interface` with one reference for the caller, or null.
template <class Interface>
Interface* queryAs(vst3::FUnknown* object) {
  void* answer = nullptr;
  if (object == nullptr || object->queryInterface(Interface::iid.data(), &answer) != vst3::kResultOk) {
    return nullptr;
  }
  return static_cast<Interface*>(answer);
}
