// The effect's editor as an LV2 UI (ui:X11UI): the same editor and toolkit as
// the VST 2.4 build, embedded in the host's ui:parent window, driven by the
// host's idle calls, fed by port events. Threads: the host's UI thread.
#pragma once

#include <cstdint>
#include <memory>

#include <lv2/core/lv2.h>
#include <lv2/ui/ui.h>

#include "editor/sorvo_filter_edit.h"
#include "formats/lv2/edited_ports.h"
#include "formats/lv2/urids.h"

class SorvoFilterUi {
 public:
  // Null without the URID map or a parent window.
  static SorvoFilterUi* create(LV2UI_Write_Function write, LV2UI_Controller controller,
                               LV2UI_Widget* widget, const LV2_Feature* const* features);

  SorvoFilterUi(LV2UI_Write_Function write, LV2UI_Controller controller,
                const LV2_URID_Map& map, const LV2UI_Touch* touch);
  ~SorvoFilterUi();

  // Opens the editor in the parent at the scale the host gives (ui:scaleFactor
  // among its options; 0 when it gives none); false when no window could be
  // made.
  bool open(void* parent, const LV2UI_Resize* resize, float hostScale);
  LV2UI_Widget widget() const;
  // A control port's value (format 0) or an atom from the plug-in's message
  // output (atom:eventTransfer).
  void portEvent(uint32_t port, uint32_t size, uint32_t format, const void* buffer);
  // 0 while the editor stays open.
  int idle();

 private:
  void readMessage(const void* atom, uint32_t size);

  Urids urids;
  EditedPorts ports;
  SorvoFilterEdit editor;
};
