/*
 * Drives a plug-in's editor with no parent window, wholly through dispatcher calls on an effect it
 * only refers to. The constructor checks for an editor, asks for offscreen support, sets the scale
 * and then opens. After that, advance turns rendered frames into idle calls and writeSnapshot asks
 * the plug-in for a picture. A constructor that throws never reaches the destructor, so
 * effEditClose is sent only for an editor that opened.
 */
#include "hosts/vst2/vst_offscreen_editor.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>

#include "formats/vst2/abi/vendor_opcodes.h"
#include "hosts/effect/effect_host_error.h"
#include "hosts/vst2/vst_effect.h"

// Idle calls come at least 20 ms of audio apart: 960 frames at 48000 Hz. The lower bound of 1
// keeps the interval positive at tiny rates.
VstOffscreenEditor::VstOffscreenEditor(const VstEffect& instance, double sampleRate,
                                       double scale)
    : plugin(instance), idleInterval(std::max<int64_t>(1, std::llround(sampleRate * 0.02))) {
  if ((plugin.record().flags & effFlagsHasEditor) == 0) {
    throw EffectHostError("the plug-in " + plugin.path() + " has no editor, so --editor-png cannot be used");
  }
  if (plugin.dispatch(effVendorSpecific, kVendorOffscreenEditor, 0, nullptr) != 1) {
    throw EffectHostError("the editor of " + plugin.path() +
                    " does not open without a window, so --editor-png cannot be used");
  }
  const VstIntPtr scaled = plugin.dispatch(effVendorSpecific, kVendorContentScale,
                                           kVendorContentScaleValue, nullptr,
                                           static_cast<float>(scale));
  // A plug-in that does not know the scale request is still accepted at scale 1.
  if (scaled != 1 && scale != 1.0) {
    throw EffectHostError("the editor of " + plugin.path() +
                    " is not drawn at other scales, so --editor-scale cannot be used");
  }
  if (plugin.dispatch(effEditOpen, 0, 0, nullptr) == 0) {
    throw EffectHostError("the plug-in cannot open its editor without a window (effEditOpen answered 0)");
  }
  idle();
}

VstOffscreenEditor::~VstOffscreenEditor() { plugin.dispatch(effEditClose); }

void VstOffscreenEditor::advance(int64_t frames) {
  sinceIdle += frames;
  if (sinceIdle < idleInterval) return;
  // The surplus is dropped, and one long advance idles once: with an interval of 960, two advances
  // of 512 reach 1024, idle, and start again from 0.
  sinceIdle = 0;
  idle();
}

void VstOffscreenEditor::idle() { plugin.dispatch(effEditIdle); }

void VstOffscreenEditor::writeSnapshot(const std::string& path) {
  std::string writablePath = path;  // the interface's pointer is not const
  const VstIntPtr answer =
      plugin.dispatch(effVendorSpecific, kVendorEditorSnapshot, 0, writablePath.data());
  struct stat written {};
  if (answer != 1) {
    throw EffectHostError("the plug-in cannot write an editor snapshot (it answered " +
                    std::to_string(answer) + " to the snapshot request)");
  }
  // The plug-in's answer alone is not enough; a file must exist at the path and hold something.
  if (stat(path.c_str(), &written) != 0 || written.st_size == 0) {
    throw EffectHostError("the plug-in said it wrote an editor snapshot but left the file empty");
  }
}
