// Writes a picture of the open editor after a few seconds of processed audio,
// driven as the command-line host drives it: opened offscreen, idled now and
// then while audio runs, then asked for the snapshot. Fails unless the file is
// a PNG of the editor's size. Usage:
//   editor_snapshot <output.png>
#include <cairo.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "formats/vst2/abi/vendor_opcodes.h"
#include "tests/support/plugin_host.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <output.png>\n", argv[0]);
    return 2;
  }
  PluginHost host;
  if (host.effect() == nullptr) return 1;
  ERect* rect = nullptr;
  if (host.dispatch(effEditGetRect, 0, 0, &rect) != 1 || rect == nullptr) return 1;
  const int width = rect->right - rect->left;
  const int height = rect->bottom - rect->top;
  host.startProcessing(44100.0f, 441);
  host.dispatch(effEditOpen, 0, 0, nullptr);

  // A little over four seconds of drum-like noise hits every half second on a
  // quiet noise floor (so the trace never pauses), idling every 30 ms.
  std::vector<float> left(441), right(441);
  uint32_t noise = 1;
  for (int block = 0; block < 430; ++block) {
    for (std::size_t i = 0; i < left.size(); ++i) {
      const std::size_t sample = static_cast<std::size_t>(block) * left.size() + i;
      const float hit = std::max(0.0f, 1.0f - static_cast<float>(sample % 22050) / 11025.0f);
      noise = noise * 1664525u + 1013904223u;
      const float white = static_cast<float>(noise >> 8) / 8388608.0f - 1.0f;
      left[i] = right[i] = (0.02f + 0.8f * hit * hit) * white;
    }
    float* channels[2] = {left.data(), right.data()};
    host.processReplacing(channels, channels, static_cast<VstInt32>(left.size()));
    if (block % 3 == 0) host.dispatch(effEditIdle);
  }
  const bool written =
      host.dispatch(effVendorSpecific, kVendorEditorSnapshot, 0, argv[1]) == 1;
  host.dispatch(effEditClose);
  if (!written) {
    std::fprintf(stderr, "the plug-in wrote no snapshot to %s\n", argv[1]);
    return 1;
  }
  cairo_surface_t* png = cairo_image_surface_create_from_png(argv[1]);
  const bool readable = cairo_surface_status(png) == CAIRO_STATUS_SUCCESS &&
                        cairo_image_surface_get_width(png) == width &&
                        cairo_image_surface_get_height(png) == height;
  cairo_surface_destroy(png);
  if (!readable) {
    std::fprintf(stderr, "%s is no %d x %d PNG\n", argv[1], width, height);
    return 1;
  }
  std::printf("%s\n", argv[1]);
  return 0;
}
