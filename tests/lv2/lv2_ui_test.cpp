// The LV2 editor as a host embeds it: the UI module loaded from the bundle
// with dlopen, instantiated in an X11 parent window of the test's own, fed
// port events and the DSP module's real messages, clicked with synthetic
// mouse events. Skipped without a display (CI runs it under xvfb-run).
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <lilv/lilv.h>
#include <lv2/atom/atom.h>
#include <lv2/options/options.h>
#include <lv2/ui/ui.h>

#include "engine/editor_messages.h"
#include "formats/lv2/lv2_uris.h"
#include "formats/lv2/port_indices.h"
#include "params/factory_programs.h"
#include "resources/skin_layout.h"
#include "tests/lv2/lv2_test_host.h"

// Last: Xlib's macros (None, True, Bool) would break the headers above.
#include "tests/support/x11_test_display.h"
#include <X11/Xutil.h>

namespace {

struct Written {
  uint32_t port;
  uint32_t format;
  std::vector<uint8_t> data;

  float value() const {
    float v = 0.0f;
    if (data.size() == sizeof v) std::memcpy(&v, data.data(), sizeof v);
    return v;
  }
};

class Lv2UiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* name = std::getenv("DISPLAY");
    if (name == nullptr || *name == '\0') GTEST_SKIP() << "DISPLAY is not set";
    display = testDisplay();
    if (display == nullptr) GTEST_SKIP() << "cannot open display " << name;

    const LilvPlugin* plugin = dsp.bundle().plugin();
    LilvUIs* uis = lilv_plugin_get_uis(plugin);
    ASSERT_EQ(lilv_uis_size(uis), 1u);
    const LilvUI* ui = lilv_uis_get(uis, lilv_uis_begin(uis));
    EXPECT_TRUE(lilv_ui_is_a(ui, dsp.bundle().node(LV2_UI__X11UI)));
    char* path = lilv_file_uri_parse(lilv_node_as_uri(lilv_ui_get_binary_uri(ui)), nullptr);
    library = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    lilv_free(path);
    lilv_uis_free(uis);
    ASSERT_NE(library, nullptr) << dlerror();
    const auto entry =
        reinterpret_cast<LV2UI_DescriptorFunction>(dlsym(library, "lv2ui_descriptor"));
    ASSERT_NE(entry, nullptr);
    descriptor = entry(0);
    ASSERT_NE(descriptor, nullptr);
    EXPECT_STREQ(descriptor->URI, lv2_uris::kUi);

    parent = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 600, 400, 0, 0, 0);
    XMapWindow(display, parent);
    XSync(display, False);
    dsp.activate();
  }

  void TearDown() override {
    if (handle) descriptor->cleanup(handle);
    if (library) dlclose(library);
    if (display && parent) {
      XDestroyWindow(display, parent);
      XSync(display, False);
    }
  }

  // scaleFactor: the host's ui:scaleFactor option, none when 0.
  void instantiate(float scaleFactor = 0.0f) {
    parentFeature = {LV2_UI__parent, reinterpret_cast<void*>(parent)};
    resizeFeature = {LV2_UI__resize, &resize};
    const LV2_Options_Option options[] = {
        {LV2_OPTIONS_INSTANCE, 0, dsp.map(LV2_UI__scaleFactor), sizeof(float),
         dsp.map(LV2_ATOM__Float), &scaleFactor},
        {LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr}};
    optionsFeature = {LV2_OPTIONS__options, const_cast<LV2_Options_Option*>(options)};
    const LV2_Feature* features[] = {dsp.features()[0], &parentFeature, &resizeFeature,
                                     scaleFactor > 0.0f ? &optionsFeature : nullptr, nullptr};
    LV2UI_Widget widget = nullptr;
    handle = descriptor->instantiate(descriptor, lv2_uris::kPlugin, DROVANELLE_LV2_BUNDLE "/",
                                     writePort, this, &widget, features);
    ASSERT_NE(handle, nullptr);
    child = reinterpret_cast<Window>(widget);
    idleInterface = static_cast<const LV2UI_Idle_Interface*>(
        descriptor->extension_data(LV2_UI__idleInterface));
    ASSERT_NE(idleInterface, nullptr);
  }

  static void writePort(LV2UI_Controller controller, uint32_t port, uint32_t size,
                        uint32_t format, const void* buffer) {
    auto* self = static_cast<Lv2UiTest*>(controller);
    const auto* bytes = static_cast<const uint8_t*>(buffer);
    self->written.push_back({port, format, std::vector<uint8_t>(bytes, bytes + size)});
  }

  static int resized(LV2UI_Feature_Handle feature, int width, int height) {
    auto* self = static_cast<Lv2UiTest*>(feature);
    self->width = width;
    self->height = height;
    return 0;
  }

  void idle() { ASSERT_EQ(idleInterface->idle(handle), 0); }

  // The host's side of the control ports: a value the UI gets as a port event.
  void portEvent(uint32_t port, float value) {
    descriptor->port_event(handle, port, sizeof value, 0, &value);
  }

  // The UI's requests go to the DSP module; its messages back to the UI.
  void forwardWrites() {
    for (const Written& w : written) {
      if (w.port == kTimeInPort && w.format == dsp.map(LV2_ATOM__eventTransfer)) {
        const auto* object = reinterpret_cast<const LV2_Atom_Object*>(w.data.data());
        dsp.addObject(0, dsp.unmap(object->body.otype));
      } else if (w.port < static_cast<uint32_t>(kNumParams) && w.format == 0) {
        dsp.setControl(w.port, w.value());
      }
    }
    written.clear();
  }
  void runDsp(std::vector<float>& left, std::vector<float>& right) {
    forwardWrites();
    dsp.run(left.data(), right.data(), static_cast<uint32_t>(left.size()));
    const uint32_t transfer = dsp.map(LV2_ATOM__eventTransfer);
    for (const auto& atom : dsp.messageAtoms()) {
      const auto size = static_cast<uint32_t>(sizeof(LV2_Atom) +
                                              reinterpret_cast<const LV2_Atom*>(atom.data())->size);
      descriptor->port_event(handle, kMessagesOutPort, size, transfer, atom.data());
    }
  }

  void send(int type, int x, int y, unsigned state, long mask) {
    sendButtonEvent(display, child, type, x, y, state, mask);
  }
  void click(const skin::Box& box) {
    const int x = box.centreX();
    const int y = (box.top + box.bottom) / 2;
    send(ButtonPress, x, y, 0, ButtonPressMask);
    send(ButtonRelease, x, y, Button1Mask, ButtonReleaseMask);
  }

  bool idleUntil(const std::function<bool()>& condition) {
    return ::idleUntil(condition, [this] { idle(); });
  }

  // The pixels of a box of the child window as the screen shows them.
  std::vector<unsigned long> pixels(const skin::Box& box) {
    XImage* image = XGetImage(display, child, box.left, box.top, static_cast<unsigned>(box.width()),
                              static_cast<unsigned>(box.height()), AllPlanes, ZPixmap);
    std::vector<unsigned long> out;
    if (image == nullptr) return out;
    for (int y = 0; y < box.height(); ++y)
      for (int x = 0; x < box.width(); ++x) out.push_back(XGetPixel(image, x, y));
    XDestroyImage(image);
    return out;
  }

  std::vector<Written> writesTo(uint32_t port) const {
    std::vector<Written> found;
    for (const Written& w : written)
      if (w.port == port) found.push_back(w);
    return found;
  }

  Lv2TestHost dsp;
  Display* display = nullptr;
  Window parent = 0;
  Window child = 0;
  void* library = nullptr;
  const LV2UI_Descriptor* descriptor = nullptr;
  const LV2UI_Idle_Interface* idleInterface = nullptr;
  LV2UI_Handle handle = nullptr;
  LV2UI_Resize resize{this, resized};
  LV2_Feature parentFeature{};
  LV2_Feature resizeFeature{};
  LV2_Feature optionsFeature{};
  std::vector<Written> written;
  int width = 0;
  int height = 0;
};

TEST_F(Lv2UiTest, OpensEmbeddedInTheParentAtTheEditorsSizeAndTellsThePlugin) {
  instantiate();
  Window root = 0;
  Window parentOfChild = 0;
  Window* children = nullptr;
  unsigned count = 0;
  XQueryTree(display, child, &root, &parentOfChild, &children, &count);
  if (children) XFree(children);
  EXPECT_EQ(parentOfChild, parent);
  EXPECT_EQ(width, skin::kWindowWidth);
  EXPECT_EQ(height, skin::kWindowHeight);
  XWindowAttributes attributes{};
  ASSERT_NE(XGetWindowAttributes(display, child, &attributes), 0);
  EXPECT_EQ(attributes.width, skin::kWindowWidth);
  EXPECT_EQ(attributes.height, skin::kWindowHeight);

  // The editor's open asks for the tempo: the plug-in hears of it at the
  // first idle, not during instantiation.
  EXPECT_TRUE(writesTo(kTimeInPort).empty());
  idle();
  ASSERT_EQ(writesTo(kTimeInPort).size(), 1u);
  EXPECT_EQ(writesTo(kTimeInPort)[0].format, dsp.map(LV2_ATOM__eventTransfer));
}

// The size of the UI's window as the X server has it.
std::pair<int, int> windowSize(Display* display, Window window) {
  XWindowAttributes attributes{};
  XGetWindowAttributes(display, window, &attributes);
  return {attributes.width, attributes.height};
}

TEST_F(Lv2UiTest, OpensAtTheHostsScaleFactorAndGrowsOrShrinksByTheMenu) {
  // The menu makes its choice the user's default: in a folder of the test's own.
  char folder[] = "/tmp/drovanelle-lv2-config-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const char* before = std::getenv("XDG_CONFIG_HOME");
  const std::string earlier = before ? before : "";
  setenv("XDG_CONFIG_HOME", folder, 1);
  XResizeWindow(display, parent, 1000, 720);
  XSync(display, False);
  instantiate(2.0f);
  EXPECT_EQ(width, 920);
  EXPECT_EQ(height, 692);
  EXPECT_EQ(windowSize(display, child), std::make_pair(920, 692));
  // Drawn at scale 2: the first preset button's face where it stands at 2.
  const skin::Box preset = skin::scaledBox(skin::presetButton(0), 2.0);
  EXPECT_TRUE(idleUntil([&] {
    const std::vector<unsigned long> face = pixels(preset);
    return !face.empty() && std::count(face.begin(), face.end(), face.front()) < 500;
  }));

  // A right click on bare panel opens the menu there; its second entry, 125 %,
  // is one entry (28 pixels at scale 2) below the first.
  XEvent press{};
  press.xbutton = {ButtonPress, 0, True, display, child, DefaultRootWindow(display), 0,
                   CurrentTime, 6, 360, 6, 360, 0, Button3, True};
  XSendEvent(display, child, False, ButtonPressMask, &press);
  XSync(display, False);
  idle();
  send(ButtonPress, 20, 360 + 1 + 28 + 10, 0, ButtonPressMask);
  send(ButtonRelease, 20, 360 + 1 + 28 + 10, Button1Mask, ButtonReleaseMask);
  EXPECT_TRUE(idleUntil([&] { return width == 575; }));
  EXPECT_EQ(height, 433);
  EXPECT_TRUE(idleUntil([&] { return windowSize(display, child) == std::make_pair(575, 433); }));
  // The choice goes to the plug-in, to be kept with its state.
  float kept = 0.0f;
  for (const Written& w : writesTo(kTimeInPort)) {
    const auto* object = reinterpret_cast<const LV2_Atom_Object*>(w.data.data());
    const std::size_t valueAt = sizeof(LV2_Atom_Object) + sizeof(LV2_Atom_Property_Body);
    if (object->body.otype == dsp.map(lv2_uris::kEditorScale) && w.data.size() >= valueAt + 4)
      std::memcpy(&kept, w.data.data() + valueAt, sizeof kept);
  }
  EXPECT_EQ(kept, 1.25f);
  if (earlier.empty())
    unsetenv("XDG_CONFIG_HOME");
  else
    setenv("XDG_CONFIG_HOME", earlier.c_str(), 1);
  std::filesystem::remove_all(folder);
}

TEST_F(Lv2UiTest, APortEventMovesItsControl) {
  instantiate();
  idle();
  const std::vector<unsigned long> before = pixels(skin::kStartFreqSlider);
  portEvent(kStartFreq, 0.05f);
  EXPECT_TRUE(idleUntil([&] { return pixels(skin::kStartFreqSlider) != before; }));
  EXPECT_TRUE(writesTo(kStartFreq).empty()) << "a port event is never written back";
}

TEST_F(Lv2UiTest, ClickingAControlWritesItsPortAndAPresetButtonWritesAllThirty) {
  instantiate();
  idle();
  written.clear();
  click(skin::kClipButton);
  ASSERT_TRUE(idleUntil([&] { return !writesTo(kClip).empty(); }));
  EXPECT_EQ(writesTo(kClip).back().value(), 1.0f);

  written.clear();
  click(skin::presetButton(0));
  ASSERT_TRUE(idleUntil([&] { return !writesTo(kMidiVeloc).empty(); }));
  for (uint32_t i = 0; i < kNumParams; ++i) {
    ASSERT_FALSE(writesTo(i).empty()) << i;
    EXPECT_EQ(writesTo(i).back().value(), fProgramValues[0][i]) << i;
  }
}

// The DSP module's messages, run with audio, reach the editor as the engine's
// messages do in the VST 2.4 build: the curve view shows the sweep's trace.
TEST_F(Lv2UiTest, ShowsTracesFromThePluginsMessages) {
  instantiate();
  idle();
  // The first run answers the editor's request: the parameter values and the
  // tempo, which change nothing on screen here.
  std::vector<float> left(512, 0.0f), right(512, 0.0f);
  runDsp(left, right);
  ASSERT_TRUE(idleUntil([] { return true; }));
  const std::vector<unsigned long> before = pixels(skin::kCurveView);
  uint32_t seed = 3;
  int traceMessages = 0;
  bool traced = false;
  for (int run = 0; run < 200 && !traced; ++run) {
    for (std::size_t i = 0; i < left.size(); ++i) {
      seed = seed * 1664525u + 1013904223u;
      const float burst = (run % 20) < 2 ? 0.8f : 0.0f;
      left[i] = burst * (static_cast<float>(seed >> 8) / 8388608.0f - 1.0f);
      right[i] = left[i];
    }
    runDsp(left, right);
    for (const auto& m : dsp.messages()) traceMessages += m.index == kTraceValue ? 1 : 0;
    idle();
    traced = pixels(skin::kCurveView) != before;
  }
  EXPECT_GT(traceMessages, 0);
  EXPECT_TRUE(traced);
}

}  // namespace
