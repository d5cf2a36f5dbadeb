// FUnknown for the objects the plug-in hands to a host: a reference count
// whose last release deletes the object, and queryInterface answering the
// interfaces an object lists. An object made for the host starts with one
// reference, the one the factory hands over.
#pragma once

#include <atomic>

#include "formats/vst3/abi/vst3_base.h"

class PluginReferences {
 public:
  uint32_t take() { return count.fetch_add(1, std::memory_order_relaxed) + 1; }
  // The count left; 0: the caller deletes the object.
  uint32_t drop() { return count.fetch_sub(1, std::memory_order_acq_rel) - 1; }

 private:
  std::atomic<uint32_t> count{1};
};

// Writes `self` as Interface into *object (adding a reference) when the id
// is Interface's; false otherwise.
template <class Interface, class Self>
bool offerInterface(const char* interfaceId, Self* self, void** object) {
  if (!vst3::sameUid(interfaceId, Interface::iid)) return false;
  *object = static_cast<Interface*>(self);
  self->addRef();
  return true;
}

// The end of every queryInterface: no such interface, nothing written.
inline vst3::tresult noInterface(void** object) {
  if (object != nullptr) *object = nullptr;
  return vst3::kNoInterface;
}

// addRef and release of a class that keeps a PluginReferences named
// `references`; the last release deletes the object.
#define DROVANELLE_VST3_REFERENCES                                           \
  uint32_t addRef() override { return references.take(); }                  \
  uint32_t release() override {                                             \
    const uint32_t left = references.drop();                                \
    if (left == 0) delete this;                                             \
    return left;                                                            \
  }
