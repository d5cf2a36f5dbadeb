/*
 * Implements the host context along with the messages and attribute lists it makes for a plug-in.
 * An attribute list maps names to typed values, and a message owns one such list. Both are created
 * on the heap with one reference and delete themselves when the last is released, so reference
 * counts alone decide their lifetime.
 */
#include "hosts/vst3/host_application.h"

#include <cstring>

#include "hosts/vst3/utf16_text.h"

// Gives null for a null name, an absent one, or a value stored under another type, so getInt on a
// name set by setFloat answers kResultFalse.
template <class T>
T* HostAttributeList::find(AttrID id) {
  if (id == nullptr) return nullptr;
  const auto found = values.find(id);
  return found == values.end() ? nullptr : std::get_if<T>(&found->second);
}

vst3::tresult HostAttributeList::setInt(AttrID id, int64_t value) {
  if (id == nullptr) return vst3::kInvalidArgument;
  // Replaces whatever the name held before, even a value of another type.
  values[id] = value;
  return vst3::kResultOk;
}

vst3::tresult HostAttributeList::getInt(AttrID id, int64_t& value) {
  const int64_t* found = find<int64_t>(id);
  if (found == nullptr) return vst3::kResultFalse;
  value = *found;
  return vst3::kResultOk;
}

vst3::tresult HostAttributeList::setFloat(AttrID id, double value) {
  if (id == nullptr) return vst3::kInvalidArgument;
  values[id] = value;
  return vst3::kResultOk;
}

vst3::tresult HostAttributeList::getFloat(AttrID id, double& value) {
  const double* found = find<double>(id);
  if (found == nullptr) return vst3::kResultFalse;
  value = *found;
  return vst3::kResultOk;
}

vst3::tresult HostAttributeList::setString(AttrID id, const vst3::char16* text) {
  if (id == nullptr || text == nullptr) return vst3::kInvalidArgument;
  values[id] = std::u16string(text);
  return vst3::kResultOk;
}

vst3::tresult HostAttributeList::getString(AttrID id, vst3::char16* text, uint32_t bytes) {
  const std::u16string* found = find<std::u16string>(id);
  // The size arrives in bytes but the text is counted in 16-bit units: 10 bytes hold 4 units and
  // the terminator. Longer text is cut and still answers kResultOk.
  const std::size_t room = bytes / sizeof(vst3::char16);
  if (found == nullptr || text == nullptr || room == 0) return vst3::kResultFalse;
  const std::size_t count = std::min(found->size(), room - 1);
  std::memcpy(text, found->data(), count * sizeof(vst3::char16));
  text[count] = 0;
  return vst3::kResultOk;
}

vst3::tresult HostAttributeList::setBinary(AttrID id, const void* data, uint32_t bytes) {
  // Null data is accepted with a size of zero and stores an empty value.
  if (id == nullptr || (data == nullptr && bytes > 0)) return vst3::kInvalidArgument;
  const auto* first = static_cast<const uint8_t*>(data);
  values[id] = std::vector<uint8_t>(first, first + bytes);
  return vst3::kResultOk;
}

vst3::tresult HostAttributeList::getBinary(AttrID id, const void*& data, uint32_t& bytes) {
  const std::vector<uint8_t>* found = find<std::vector<uint8_t>>(id);
  if (found == nullptr) return vst3::kResultFalse;
  // Hands out the stored bytes themselves, not a copy; the pointer holds only until this attribute
  // is set again or the list is deleted.
  data = found->data();
  bytes = static_cast<uint32_t>(found->size());
  return vst3::kResultOk;
}

HostMessage::HostMessage() : attributes(new HostAttributeList) {}

void HostMessage::lastReleased() {
  // Gives up the message's own reference instead of deleting the list, so a plug-in that added a
  // reference can keep using the list after the message is gone.
  attributes->release();
  delete this;
}

vst3::tresult HostApplication::queryInterface(const char* interfaceId, void** object) {
  // The run loop is a separate object, answered here only while one is offered; every other
  // request goes to the base class.
  if (runLoop != nullptr && object != nullptr && vst3::sameUid(interfaceId, vst3::IRunLoop::iid)) {
    return runLoop->queryInterface(interfaceId, object);
  }
  return HostObject::queryInterface(interfaceId, object);
}

vst3::tresult HostApplication::getName(vst3::String128 name) {
  if (name == nullptr) return vst3::kInvalidArgument;
  utf16FromUtf8(hostName, name, 128);
  return vst3::kResultOk;
}

vst3::tresult HostApplication::createInstance(char* cid, char* interfaceId, void** object) {
  if (object == nullptr) return vst3::kInvalidArgument;
  *object = nullptr;
  vst3::FUnknown* made = nullptr;
  if (vst3::sameUid(cid, vst3::IMessage::iid)) {
    made = static_cast<vst3::IMessage*>(new HostMessage);
  } else if (vst3::sameUid(cid, vst3::IAttributeList::iid)) {
    made = static_cast<vst3::IAttributeList*>(new HostAttributeList);
  } else {
    return vst3::kNoInterface;
  }
  // The new object starts with one reference and a successful query adds the caller's. Releasing
  // the first leaves the caller as sole owner, or deletes the object when the requested interface
  // is not one it has.
  const vst3::tresult result = made->queryInterface(interfaceId, object);
  made->release();
  return result;
}
