// The context a host hands to the factory and to every plug-in object it
// initializes: its name, the messages and attribute lists it makes for a
// component and its controller to talk through their connection, and, once
// offered, the host's run loop.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "formats/vst3/abi/vst3_controller.h"
#include "hosts/vst3/host_object.h"
#include "hosts/vst3/host_run_loop.h"

// Attributes by name; a message's list or one a plug-in asks for on its own.
class HostAttributeList final : public HostObject<vst3::IAttributeList> {
 public:
  vst3::tresult setInt(AttrID id, int64_t value) override;
  vst3::tresult getInt(AttrID id, int64_t& value) override;
  vst3::tresult setFloat(AttrID id, double value) override;
  vst3::tresult getFloat(AttrID id, double& value) override;
  vst3::tresult setString(AttrID id, const vst3::char16* text) override;
  vst3::tresult getString(AttrID id, vst3::char16* text, uint32_t bytes) override;
  vst3::tresult setBinary(AttrID id, const void* data, uint32_t bytes) override;
  vst3::tresult getBinary(AttrID id, const void*& data, uint32_t& bytes) override;

 protected:
  void lastReleased() override { delete this; }

 private:
  using Value = std::variant<int64_t, double, std::u16string, std::vector<uint8_t>>;
  template <class T>
  T* find(AttrID id);

  std::map<std::string, Value> values;
};

class HostMessage final : public HostObject<vst3::IMessage> {
 public:
  HostMessage();

  vst3::FIDString getMessageID() override { return id.c_str(); }
  void setMessageID(vst3::FIDString text) override { id = text != nullptr ? text : ""; }
  vst3::IAttributeList* getAttributes() override { return attributes; }

 protected:
  void lastReleased() override;

 private:
  std::string id;
  HostAttributeList* attributes;
};

class HostApplication final : public HostObject<vst3::IHostApplication> {
 public:
  explicit HostApplication(std::string name = "drovanelle") : hostName(std::move(name)) {}

  vst3::tresult queryInterface(const char* interfaceId, void** object) override;
  vst3::tresult getName(vst3::String128 name) override;
  vst3::tresult createInstance(char* cid, char* interfaceId, void** object) override;

  // The loop must outlive the plug-in's use of the context; null withdraws it.
  void offerRunLoop(HostRunLoop* loop) { runLoop = loop; }

 private:
  std::string hostName;
  HostRunLoop* runLoop = nullptr;
};
