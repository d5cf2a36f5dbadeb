// The editor in an X11 window, through the built plug-in as a host loads it:
// the test is the host, with its own parent window, and clicks and drags by
// sending the child window synthetic mouse events. Skipped without a display
// (CI runs it under xvfb-run).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "params/parameter_ids.h"
#include "tests/editor/skin.h"
#include "tests/support/plugin_host.h"

// Last: Xlib's macros (None, True, Bool) would break the headers above.
#include <X11/Xlib.h>

namespace {

// One connection for the whole run: an X server started for the tests (as
// xvfb-run does) resets itself whenever its last client leaves, and refuses
// connections while it does.
Display* testDisplay() {
  static Display* display = [] {
    Display* opened = nullptr;
    for (int attempt = 0; attempt < 100 && opened == nullptr; ++attempt) {
      opened = XOpenDisplay(nullptr);
      if (opened == nullptr) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return opened;
  }();
  return display;
}

class X11EditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* name = std::getenv("DISPLAY");
    if (name == nullptr || *name == '\0') GTEST_SKIP() << "DISPLAY is not set";
    display = testDisplay();
    if (display == nullptr) GTEST_SKIP() << "cannot open display " << name;
    host = std::make_unique<PluginHost>();
    host->startProcessing();
    ERect* rect = nullptr;
    ASSERT_EQ(host->dispatch(effEditGetRect, 0, 0, &rect), 1);
    parent = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0,
                                 static_cast<unsigned>(rect->right),
                                 static_cast<unsigned>(rect->bottom), 0, 0, 0);
    XMapWindow(display, parent);
    XSync(display, False);
  }

  void TearDown() override {
    host.reset();
    if (display && parent) {
      XDestroyWindow(display, parent);
      XSync(display, False);
    }
  }

  void openEditor() {
    ASSERT_EQ(host->dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(parent)), 1);
    idle();
    Window root = 0;
    Window parentOfParent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    XQueryTree(display, parent, &root, &parentOfParent, &children, &count);
    child = count == 1 ? children[0] : 0;
    if (children) XFree(children);
    ASSERT_NE(child, 0u) << count << " child windows";
  }

  void closeEditor() {
    host->dispatch(effEditClose);
    child = 0;
  }

  void idle(int times = 1) {
    for (int i = 0; i < times; ++i) host->dispatch(effEditIdle);
  }

  void send(int type, CPoint where, unsigned state, long mask) {
    XEvent event{};
    event.xbutton.type = type;
    event.xbutton.display = display;
    event.xbutton.window = child;
    event.xbutton.root = DefaultRootWindow(display);
    event.xbutton.time = CurrentTime;
    event.xbutton.x = where.x;
    event.xbutton.y = where.y;
    event.xbutton.x_root = where.x;
    event.xbutton.y_root = where.y;
    event.xbutton.state = state;
    event.xbutton.button = Button1;
    event.xbutton.same_screen = True;
    XSendEvent(display, child, False, mask, &event);
    XSync(display, False);
  }
  void press(CPoint p) { send(ButtonPress, p, 0, ButtonPressMask); }
  void drag(CPoint p) { send(MotionNotify, p, Button1Mask, Button1MotionMask); }
  void release(CPoint p) { send(ButtonRelease, p, Button1Mask, ButtonReleaseMask); }

  // Idles until the condition holds (events travel through the X server to
  // the plug-in's own connection); false after two seconds.
  bool idleUntil(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!condition()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      idle();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  std::vector<HostCall> calls(VstInt32 opcode, VstInt32 index) {
    std::vector<HostCall> result;
    for (const auto& call : host->calls(opcode))
      if (call.index == index) result.push_back(call);
    return result;
  }

  Display* display = nullptr;
  Window parent = 0;
  Window child = 0;
  std::unique_ptr<PluginHost> host;
  Skin skin;
};

TEST_F(X11EditorTest, FourthBandOfTheTriggerSyncSwitchSetsSixTenths) {
  openEditor();
  host->setParameter(kTrigSync, 0.0f);
  host->clearCalls();
  const int32_t height = skin.H(141) / 6;
  const CPoint band4{190 + skin.W(141) / 2, 198 + (7 * height) / 12};  // middle of band 3 of 0..5
  press(band4);
  release(band4);
  ASSERT_TRUE(idleUntil([&] { return !calls(audioMasterEndEdit, kTrigSync).empty(); }));
  EXPECT_EQ(host->getParameter(kTrigSync), 0.6f);
  const auto automated = calls(audioMasterAutomate, kTrigSync);
  ASSERT_EQ(automated.size(), 1u);
  EXPECT_EQ(automated[0].opt, 0.6f);
  EXPECT_EQ(calls(audioMasterBeginEdit, kTrigSync).size(), 1u);
  EXPECT_EQ(calls(audioMasterEndEdit, kTrigSync).size(), 1u);
}

TEST_F(X11EditorTest, DraggingTheDryWetHandleUpRaisesTheValueByTheTravel) {
  host->setParameter(kDryWet, 0.25f);
  openEditor();
  host->clearCalls();
  const int32_t travel = skin.H(152) - skin.W(166);
  ASSERT_GT(travel, 20);
  const int32_t top = 193 + static_cast<int32_t>(std::lround(0.75f * float(travel)));
  const CPoint grip{372 + skin.W(152) / 2, top + skin.H(170) / 2};
  press(grip);
  for (int32_t dy = 4; dy <= 20; dy += 4) drag({grip.x, grip.y - dy});
  release({grip.x, grip.y - 20});
  ASSERT_TRUE(idleUntil([&] { return !calls(audioMasterEndEdit, kDryWet).empty(); }));
  EXPECT_NEAR(host->getParameter(kDryWet), 0.25f + 20.0f / float(travel), 1e-6f);
  const auto automated = calls(audioMasterAutomate, kDryWet);
  EXPECT_EQ(automated.size(), 5u);
  for (std::size_t i = 1; i < automated.size(); ++i) EXPECT_GT(automated[i].opt, automated[i - 1].opt);
  EXPECT_EQ(calls(audioMasterBeginEdit, kDryWet).size(), 1u);
}

TEST_F(X11EditorTest, ClipButtonTogglesOnAndOff) {
  host->setParameter(kClip, 0.0f);
  openEditor();
  host->clearCalls();
  const CPoint centre{347 + skin.W(144) / 2, 162 + skin.H(144) / 4};
  for (float expected : {1.0f, 0.0f}) {
    press(centre);
    release(centre);
    ASSERT_TRUE(idleUntil([&] { return host->getParameter(kClip) == expected; })) << expected;
  }
  const auto automated = calls(audioMasterAutomate, kClip);
  ASSERT_EQ(automated.size(), 2u);
  EXPECT_EQ(automated[0].opt, 1.0f);
  EXPECT_EQ(automated[1].opt, 0.0f);
}

TEST_F(X11EditorTest, ClosingAndReopeningWhileTheAudioThreadRunsIsSafe) {
  std::atomic<bool> stop{false};
  std::thread audio([&] {
    std::vector<float> left(256), right(256);
    uint32_t noise = 12345;
    for (int block = 0; !stop.load(); ++block) {
      // Bursts of noise with gaps of silence: sweeps, traces and clears.
      const bool loud = (block / 40) % 3 != 2;
      for (std::size_t i = 0; i < left.size(); ++i) {
        noise = noise * 1664525u + 1013904223u;
        left[i] = right[i] = loud ? (static_cast<float>(noise >> 8) / 16777216.0f - 0.5f) : 0.0f;
      }
      float* channels[2] = {left.data(), right.data()};
      host->processReplacing(channels, channels, 256);
      host->setParameter(block % kNumParams, static_cast<float>(block % 11) / 10.0f);
    }
  });
  for (int round = 0; round < 15; ++round) {
    openEditor();
    idle(5);
    closeEditor();
  }
  stop = true;
  audio.join();
  openEditor();
  idle();
  EXPECT_EQ(host->dispatch(effEditIdle), 0);
}

TEST_F(X11EditorTest, EditorOutlivesAParentWindowTheHostDestroyedFirst) {
  openEditor();
  XDestroyWindow(display, parent);
  XSync(display, False);
  parent = 0;
  idle(3);
  host->setParameter(kDryWet, 0.9f);
  idle(3);
  closeEditor();
}

TEST_F(X11EditorTest, ParentThatIsNoWindowGivesAnOffscreenEditor) {
  const Window nonsense = parent + 0x1234567;
  EXPECT_EQ(host->dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(nonsense)), 1);
  idle(2);
  closeEditor();
}

}  // namespace
