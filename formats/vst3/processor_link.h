// What the controller reaches of the processor, both living in this module:
// the processor hands the engine's display messages to a receiver, and takes
// the editor's tempo request, the scale to keep with the state and the state
// the controller is given back. A private interface with an id of our own,
// which the controller finds on the connection point the host connects it
// to, or, where the host puts a proxy between the two (Ardour does), in the
// one message the processor sends when it is connected.
#pragma once

#include <cstdint>
#include <span>

#include "formats/vst3/abi/vst3_base.h"

namespace drovanelle_vst3 {

// Called on the audio thread, for the display messages only (index 32 and
// above): real-time safe, as PluginOutput is.
class DisplayReceiver {
 public:
  virtual void displayMessage(int32_t index, float value) = 0;

 protected:
  ~DisplayReceiver() = default;
};

class IProcessorLink : public vst3::FUnknown {
 public:
  // Null stops the messages; the controller sets it before it goes away.
  virtual void setDisplayReceiver(DisplayReceiver* receiver) = 0;
  // The next block reads the host time and resends the tempo.
  virtual void checkTempo() = 0;
  // The editor scale the user chose, kept with the state; any thread.
  virtual void storeEditorScale(float scale) = 0;
  // The component state the controller was given back (as setState takes
  // it); false when it is refused. The host's main thread.
  virtual bool restoreComponentState(std::span<const uint8_t> bytes) = 0;

  static constexpr vst3::Uid iid = vst3::makeUid(0x8F3A61D0, 0x4C2E47B9, 0xA15D0E7C, 0x93B24F6F);

 protected:
  ~IProcessorLink() = default;
};

// The message that carries the link: its id, and the attribute holding the
// processor's IProcessorLink as an integer.
constexpr const char* kLinkMessageId = "DrovanelleProcessorLink";
constexpr const char* kLinkAttribute = "link";

}  // namespace drovanelle_vst3
