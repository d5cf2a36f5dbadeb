// Drovanelle.clap's editor as a CLAP host embeds it: created for X11, put
// into a parent window of the test's own and run only by the host's main
// loop (ClapInstance::idle, which runs the timers and watched descriptors
// the plug-in registered). Skipped without a display (CI runs it under
// xvfb-run).
#include <gtest/gtest.h>

#include <chrono>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "formats/clap/abi/gui.h"
#include "hosts/clap/clap_event_list.h"
#include "hosts/clap/clap_events.h"
#include "hosts/clap/clap_instance.h"
#include "hosts/clap/clap_module.h"
#include "resources/skin_layout.h"

// Last: Xlib's macros (None, True, Bool) would break the headers above.
#include "tests/support/x11_test_display.h"
#include <X11/Xutil.h>

namespace {

// Opens the plug-in's editor through its CLAP GUI extension and checks its size, its drawing and
// the events that clicks and host changes lead to. The fixture creates the instance and the parent
// window, embed() opens the editor inside it, and repeated idle() calls then let the editor draw
// and react. Events the plug-in sends are copied into a list for comparison. In the threaded test
// the audio thread does that copying, since the process calls then fill the output list.
constexpr char kPluginId[] = "com.vandrek.drovanelle";
constexpr clap::Id kStartFreq = 1;
constexpr clap::Id kClip = 13;

// Loads the module on the first call and shares it among all instances. Being static, it outlives
// each test's fixture, and it is never unloaded.
const ClapModule& module() {
  static const ClapModule loaded(DROVANELLE_CLAP_MODULE, ClapModule::Unload::kNever);
  return loaded;
}

// A copy of the fields that the tests compare, because the instance reuses its output list.
// Gestures carry no value and are stored with 0.
struct SeenEvent {
  uint16_t type;
  clap::Id paramId;
  double value;
};

class DrovanelleClapEditor : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* name = std::getenv("DISPLAY");
    // A skip leaves SetUp at once, but TearDown still runs, so the members it looks at must keep
    // their null defaults until they are set.
    if (name == nullptr || *name == '\0') GTEST_SKIP() << "DISPLAY is not set";
    display = testDisplay();
    if (display == nullptr) GTEST_SKIP() << "cannot open display " << name;
    parent = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 600, 400, 0, 0, 0);
    XMapWindow(display, parent);
    // Waits until the server has handled the requests, so the parent window exists before the
    // plug-in is told to use it.
    XSync(display, False);
    gui = static_cast<const clap::PluginGui*>(instance.extension(clap::kExtGui));
    ASSERT_NE(gui, nullptr);
  }

  void TearDown() override {
    // The editor goes first, since its window lies inside the parent and X destroys child windows
    // along with it.
    if (gui != nullptr) gui->destroy(instance.plugin());
    if (display && parent) {
      XDestroyWindow(display, parent);
      XSync(display, False);
    }
  }

  // The order hosts open an editor in.
  void embed() {
    const clap::Plugin* plugin = instance.plugin();
    ASSERT_TRUE(gui->isApiSupported(plugin, clap::kWindowApiX11, false));
    // The last argument asks for a floating window, which the plug-in does not offer; it can only
    // be embedded.
    EXPECT_FALSE(gui->isApiSupported(plugin, clap::kWindowApiX11, true));
    ASSERT_TRUE(gui->create(plugin, clap::kWindowApiX11, false));
    // Scale 1 is set before the size is read, so the size is the one the window will open with.
    EXPECT_TRUE(gui->setScale(plugin, 1.0));
    EXPECT_FALSE(gui->canResize(plugin));
    ASSERT_TRUE(gui->getSize(plugin, &width, &height));
    // The API name tells the plug-in which member of the handle to read, here the X11 window id.
    clap::Window window{clap::kWindowApiX11, {}};
    window.x11 = parent;
    ASSERT_TRUE(gui->setParent(plugin, &window));
    ASSERT_TRUE(gui->show(plugin));
    Window root = 0;
    Window parentOfParent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    XQueryTree(display, parent, &root, &parentOfParent, &children, &count);
    // The parent was empty before, so its single child is the editor's window. The array comes
    // from Xlib and must be released with XFree.
    ASSERT_EQ(count, 1u);
    child = children[0];
    XFree(children);
  }

  // One turn of the host's loop; whatever the plug-in sent in a flush is
  // kept.
  void idle() {
    instance.idle(std::chrono::milliseconds(5));
    const ClapEventList& out = instance.outputEvents();
    for (std::size_t i = 0; i < out.size(); ++i) {
      const clap::EventHeader& header = out.at(i);
      // The begin and the end of a gesture share one structure, so the second lookup passes the
      // event's own type and the stored type tells them apart.
      if (const auto* value = out.as<clap::ParamValueEvent>(i, clap::kEventParamValue))
        seen.push_back({header.type, value->paramId, value->value});
      else if (const auto* gesture = out.as<clap::ParamGestureEvent>(i, header.type))
        seen.push_back({header.type, gesture->paramId, 0.0});
    }
  }
  bool idleUntil(const std::function<bool()>& condition) {
    // The leading colons are needed: the member of the same name would otherwise hide the shared
    // helper.
    return ::idleUntil(condition, [this] { idle(); });
  }

  // Reads a part of the editor's window, in that window's own coordinates and row by row, so two
  // snapshots of one box can be compared directly. It is empty if the server delivers no image.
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

  // Created with the fixture, before SetUp runs, so the module has to load even where the test is
  // then skipped for want of a display.
  ClapInstance instance{module(), kPluginId};
  const clap::PluginGui* gui = nullptr;
  Display* display = nullptr;
  Window parent = 0;
  Window child = 0;
  uint32_t width = 0;
  uint32_t height = 0;
  std::vector<SeenEvent> seen;
};

TEST_F(DrovanelleClapEditor, OpensEmbeddedAtItsSizeOnTheHostsTimerAndDescriptor) {
  embed();
  XWindowAttributes attributes{};
  ASSERT_NE(XGetWindowAttributes(display, child, &attributes), 0);
  EXPECT_EQ(static_cast<uint32_t>(attributes.width), width);
  EXPECT_EQ(static_cast<uint32_t>(attributes.height), height);
  EXPECT_EQ(instance.runLoop().timerCount(), 1u);
  EXPECT_EQ(instance.runLoop().fdCount(), 1u) << "the window's connection is watched";
  const clap::Plugin* plugin = instance.plugin();
  // The editor has a fixed size: another size is refused, and its own size is accepted.
  EXPECT_FALSE(gui->setSize(plugin, width + 10, height));
  EXPECT_TRUE(gui->setSize(plugin, width, height));
  uint32_t adjustedWidth = width + 40;
  uint32_t adjustedHeight = 3;
  // Adjusting succeeds by replacing the proposal, here 40 too wide and only 3 high, with the
  // editor's own size.
  EXPECT_TRUE(gui->adjustSize(plugin, &adjustedWidth, &adjustedHeight));
  EXPECT_EQ(adjustedWidth, width);
  EXPECT_EQ(adjustedHeight, height);
  // Closing must also remove the timer and the descriptor, or the host's loop would go on calling
  // an editor that is gone.
  gui->destroy(plugin);
  EXPECT_EQ(instance.runLoop().timerCount(), 0u);
  EXPECT_EQ(instance.runLoop().fdCount(), 0u);
  EXPECT_EQ(instance.requests().misplacedCalls.load(), 0);
}

// The host's scale sizes the window; a scale the user chose, kept in the
// state, comes first.
TEST_F(DrovanelleClapEditor, DrawsAtTheHostsScaleUnlessTheStateKeepsOne) {
  const clap::Plugin* plugin = instance.plugin();
  ASSERT_TRUE(gui->create(plugin, clap::kWindowApiX11, false));
  uint32_t baseWidth = 0;
  uint32_t baseHeight = 0;
  ASSERT_TRUE(gui->getSize(plugin, &baseWidth, &baseHeight));
  // The new scale has to show in getSize before a parent is set, because hosts size their own
  // window from it.
  EXPECT_TRUE(gui->setScale(plugin, 2.0));
  uint32_t scaledWidth = 0;
  uint32_t scaledHeight = 0;
  ASSERT_TRUE(gui->getSize(plugin, &scaledWidth, &scaledHeight));
  EXPECT_EQ(scaledWidth, 2 * baseWidth);
  EXPECT_EQ(scaledHeight, 2 * baseHeight);
  clap::Window window{clap::kWindowApiX11, {}};
  window.x11 = parent;
  ASSERT_TRUE(gui->setParent(plugin, &window));
  gui->destroy(plugin);

  // The state's editor scale (offset 16) as the editor's menu leaves it.
  ClapInstance kept(module(), kPluginId);
  std::vector<uint8_t> state = *kept.saveState();
  const float chosen = 1.5f;
  // Overwrites bytes 16 to 19 in place, so the length and the rest of the state stay valid.
  // Copying bytes avoids any demand on alignment.
  std::memcpy(state.data() + 16, &chosen, sizeof chosen);
  ASSERT_TRUE(kept.loadState(state));
  const auto* keptGui = static_cast<const clap::PluginGui*>(kept.extension(clap::kExtGui));
  ASSERT_TRUE(keptGui->create(kept.plugin(), clap::kWindowApiX11, false));
  // The call reports success although the scale of 2 does not take effect; the size below stays at
  // 1.5 times the base.
  EXPECT_TRUE(keptGui->setScale(kept.plugin(), 2.0));
  uint32_t keptWidth = 0;
  uint32_t keptHeight = 0;
  ASSERT_TRUE(keptGui->getSize(kept.plugin(), &keptWidth, &keptHeight));
  // Rounds to the nearest pixel, halves upwards: a base of 301 would give 451.5 and so 452.
  EXPECT_EQ(keptWidth, static_cast<uint32_t>(std::lround(1.5 * baseWidth)));
  EXPECT_EQ(keptHeight, static_cast<uint32_t>(std::lround(1.5 * baseHeight)));
  keptGui->destroy(kept.plugin());
}

TEST_F(DrovanelleClapEditor, FollowsAValueTheHostSets) {
  embed();
  // Gives the editor a turn before the snapshot is taken for comparison.
  idle();
  const std::vector<unsigned long> before = pixels(skin::kStartFreqSlider);
  ClapEventList change;
  change.add(makeParamValue(0, kStartFreq, 0.05));
  ASSERT_TRUE(instance.flushParams(change));
  // The flush itself draws nothing here; the slider changes during a later turn of the loop, so
  // the test keeps turning until the pixels differ.
  EXPECT_TRUE(idleUntil([&] { return pixels(skin::kStartFreqSlider) != before; }));
  for (const SeenEvent& event : seen)
    EXPECT_NE(event.paramId, kStartFreq) << "a host's change is not sent back";
}

TEST_F(DrovanelleClapEditor, ReportsAClickAsAGestureAndAValue) {
  embed();
  idle();
  const int x = skin::kClipButton.centreX();
  const int y = (skin::kClipButton.top + skin::kClipButton.bottom) / 2;
  sendButtonEvent(display, child, ButtonPress, x, y, 0, ButtonPressMask);
  // X reports the buttons as they were just before the event, so the release carries the mask of
  // button 1 and the press carries none.
  sendButtonEvent(display, child, ButtonRelease, x, y, Button1Mask, ButtonReleaseMask);
  ASSERT_TRUE(idleUntil([&] {
    return !seen.empty() && seen.back().type == clap::kEventParamGestureEnd;
  }));
  // One click makes exactly three events: begin, value, end. A host relies on that order to group
  // the change.
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].type, clap::kEventParamGestureBegin);
  EXPECT_EQ(seen[0].paramId, kClip);
  EXPECT_EQ(seen[1].type, clap::kEventParamValue);
  EXPECT_EQ(seen[1].paramId, kClip);
  EXPECT_EQ(seen[1].value, 1.0);
  EXPECT_EQ(seen[2].paramId, kClip);
  EXPECT_EQ(instance.paramValue(kClip), 1.0);
}

// The editor on the main thread while a second thread processes blocks with
// parameter events and notes: the editor's meters and controls follow, and a
// click made meanwhile reaches the host through the process calls' output.
TEST_F(DrovanelleClapEditor, Threaded_AClickWhileAnotherThreadProcesses) {
  embed();
  idle();
  ASSERT_TRUE(instance.activate(44100.0, 1, 256));
  std::atomic<bool> stop{false};
  // Needs no lock, because only the audio thread writes it and the main thread reads it after the
  // join.
  std::vector<SeenEvent> fromProcess;
  std::thread audio([&] {
    ASSERT_TRUE(instance.startProcessing());
    std::vector<float> left(256);
    std::vector<float> right(256);
    ClapEventList events;
    for (long block = 0; !stop.load(); ++block) {
      // A burst of 20 loud samples in every twentieth block, with silence otherwise, keeps the
      // level changing.
      for (std::size_t i = 0; i < left.size(); ++i)
        left[i] = right[i] = (i < 20 && block % 20 == 0) ? 0.9f : 0.0f;
      events.clear();
      // The offset runs from 0 to 255, inside the block, and the value from 0 to 0.99. In block
      // 210 the offset is 210 and the note added next lies at 100, so the list has to sort its
      // events.
      events.add(makeParamValue(static_cast<uint32_t>(block % 256), kStartFreq,
                                static_cast<double>(block % 100) / 100.0));
      if (block % 30 == 0) events.add(makeMidi(100, 0, 0x90, 60, 100));
      // The same buffers serve as input and output, so processing overwrites them and they are
      // filled anew for each block.
      float* in[2] = {left.data(), right.data()};
      instance.process(in, in, 256, events);
      const ClapEventList& out = instance.outputEvents();
      for (std::size_t i = 0; i < out.size(); ++i) {
        const clap::EventHeader& header = out.at(i);
        if (const auto* value = out.as<clap::ParamValueEvent>(i, clap::kEventParamValue))
          fromProcess.push_back({header.type, value->paramId, value->value});
        else if (const auto* gesture = out.as<clap::ParamGestureEvent>(i, header.type))
          fromProcess.push_back({header.type, gesture->paramId, 0.0});
      }
      // A block lasts about 5.8 ms at 44100 Hz, so with this pause the thread can run well ahead
      // of real time.
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    instance.stopProcessing();
  });
  // The host's loop alone: the output list belongs to the audio thread now.
  const auto loopTurn = [&] { instance.idle(std::chrono::milliseconds(5)); };
  for (int turn = 0; turn < 40; ++turn) loopTurn();
  const int x = skin::kClipButton.centreX();
  const int y = (skin::kClipButton.top + skin::kClipButton.bottom) / 2;
  sendButtonEvent(display, child, ButtonPress, x, y, 0, ButtonPressMask);
  sendButtonEvent(display, child, ButtonRelease, x, y, Button1Mask, ButtonReleaseMask);
  // The result is kept and checked only after the join. Leaving the test earlier would destroy a
  // thread that is still running, which ends the whole program.
  const bool clicked = ::idleUntil([&] { return instance.paramValue(kClip) == 1.0; }, loopTurn);
  // The value can change before the gesture's end has been sent, so some more turns let a later
  // process call deliver it.
  for (int turn = 0; turn < 20; ++turn) loopTurn();
  stop = true;
  audio.join();
  ASSERT_TRUE(clicked);
  // The start frequency changes with each block, so the events are filtered down to the clicked
  // parameter before their order is compared.
  std::vector<uint16_t> clipEvents;
  for (const SeenEvent& event : fromProcess)
    if (event.paramId == kClip) clipEvents.push_back(event.type);
  EXPECT_EQ(clipEvents, (std::vector<uint16_t>{clap::kEventParamGestureBegin, clap::kEventParamValue,
                                               clap::kEventParamGestureEnd}));
  EXPECT_EQ(instance.requests().misplacedCalls.load(), 0) << instance.requests().lastMisplacedCall.load();
}

}  // namespace
