// Drovanelle.vst3's editor as a Linux host embeds it: the view from the
// controller, attached to an X11 parent window of the test's own, idled only
// by the host's run loop, fed the host's parameter changes and clicked with
// synthetic mouse events. Skipped without a display (CI runs it under
// xvfb-run).
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <cstdlib>
#include <functional>
#include <vector>

#include "hosts/vst3/host_run_loop.h"
#include "hosts/vst3/vst3_editor.h"
#include "hosts/vst3/vst3_instance.h"
#include "hosts/vst3/vst3_module.h"
#include "resources/skin_layout.h"

// Last: Xlib's macros (None, True, Bool) would break the headers above.
#include "tests/support/x11_test_display.h"
#include <X11/Xutil.h>

namespace {

using namespace std::chrono_literals;

constexpr vst3::ParamID kStartFreq = 1;
constexpr vst3::ParamID kClip = 13;

// SetUp makes the parent window, open() attaches the editor and finds its child window, and after
// that time passes for the editor only while a test runs the loop. GoogleTest builds a new fixture
// for each test, so no test sees another's instance or windows.
class Vst3PluginEditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* name = std::getenv("DISPLAY");
    if (name == nullptr || *name == '\0') GTEST_SKIP() << "DISPLAY is not set";
    display = testDisplay();
    if (display == nullptr) GTEST_SKIP() << "cannot open display " << name;
    parent = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 600, 400, 0, 0, 0);
    XMapWindow(display, parent);
    // Waits until the server has handled the requests, so the parent exists before its id is
    // handed to the editor.
    XSync(display, False);
  }

  void TearDown() override {
    // The editor closes first because destroying the parent also destroys the windows inside it.
    // This also runs when the editor was never opened or a test has closed it already.
    editor.close();
    // TearDown runs after a skip in SetUp too, with display or parent still unset.
    if (display && parent) {
      XDestroyWindow(display, parent);
      XSync(display, False);
    }
  }

  void open() {
    ASSERT_EQ(editor.open(parent), vst3::kResultOk);
    Window root = 0;
    Window parentOfChild = 0;
    Window* children = nullptr;
    unsigned count = 0;
    // The editor's window is found by asking the server for the parent's children. Any number but
    // one leaves child at 0, which fails the check below. Xlib allocates the list, so it goes back
    // through XFree.
    XQueryTree(display, parent, &root, &parentOfChild, &children, &count);
    child = count == 1 ? children[0] : 0;
    if (children) XFree(children);
    ASSERT_NE(child, 0u) << "one window embedded in the parent";
    // The editor's timer fires only while the loop runs, so it gets 60 ms to work before a test
    // looks at the window.
    loop.runFor(60ms);
  }

  // Polls through idleUntil with a step that runs the host's loop, since merely sleeping between
  // polls would leave the editor's timer unserved.
  bool runUntil(const std::function<bool()>& condition) {
    return idleUntil(condition, [this] { loop.runFor(20ms); });
  }

  void click(const skin::Box& box) {
    const int x = box.centreX();
    const int y = (box.top + box.bottom) / 2;
    // The state argument holds the buttons down just before the event, as X reports it: none for
    // the press, button 1 for the release.
    sendButtonEvent(display, child, ButtonPress, x, y, 0, ButtonPressMask);
    sendButtonEvent(display, child, ButtonRelease, x, y, Button1Mask, ButtonReleaseMask);
  }

  // Reads the box back row by row as raw pixel values. Tests only compare two readings, so they
  // depend on no colour or pixel format. The window must be viewable and the box inside it, or
  // XGetImage fails; the coordinates are those of the unscaled layout.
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

  bool edited(HandlerCall::Kind kind, vst3::ParamID id) {
    for (const HandlerCall& call : instance.handler().calls())
      if (call.kind == kind && call.id == id) return true;
    return false;
  }

  Display* display = nullptr;
  Window parent = 0;
  Window child = 0;
  // The order of these four matters: each is built from ones above it, and destruction runs
  // backwards, so the editor goes before the loop and the instance, and the module goes last.
  Vst3Module module{DROVANELLE_VST3_BUNDLE};
  Vst3Instance instance{module};
  HostRunLoop loop;
  Vst3Editor editor{instance, loop};
};

TEST_F(Vst3PluginEditorTest, OpensEmbeddedAtItsSizeOnTheLoopAndReopens) {
  ASSERT_TRUE(editor.available());
  // The second round shows that close() leaves the instance and the loop fit for opening again in
  // the same parent.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    open();
    XWindowAttributes attributes{};
    ASSERT_NE(XGetWindowAttributes(display, child, &attributes), 0);
    EXPECT_EQ(attributes.width, skin::kWindowWidth);
    EXPECT_EQ(attributes.height, skin::kWindowHeight);
    EXPECT_EQ(editor.size()->width(), skin::kWindowWidth);
    EXPECT_EQ(loop.timerCount(), 1u) << "idled by a timer on the frame's loop";
    EXPECT_EQ(editor.plugView()->canResize(), vst3::kResultFalse);
    // The host cannot pick a size: a rectangle 100 by 50 larger is refused, in line with
    // canResize.
    vst3::ViewRect larger{0, 0, skin::kWindowWidth + 100, skin::kWindowHeight + 50};
    EXPECT_EQ(editor.plugView()->onSize(&larger), vst3::kResultFalse);
    editor.close();
    // A timer left behind would have the loop call into a closed view.
    EXPECT_EQ(loop.timerCount(), 0u);
  }
}

TEST_F(Vst3PluginEditorTest, TheHostsContentScaleScalesTheOpenWindow) {
  open();
  const int width = skin::scaled(skin::kWindowWidth, 2.0);
  const int height = skin::scaled(skin::kWindowHeight, 2.0);
  ASSERT_EQ(editor.setContentScale(2.0f), vst3::kResultOk);
  // This has to stop the test, since back() on an empty list is undefined.
  ASSERT_FALSE(editor.frame().resizeRequests().empty()) << "the view asks the frame";
  EXPECT_EQ(editor.frame().resizeRequests().back().width(), width);
  EXPECT_EQ(editor.size()->width(), width);
  EXPECT_EQ(editor.size()->height(), height);
  // size() answers with the new size at once, while the X window is given time on the loop to
  // follow.
  EXPECT_TRUE(runUntil([&] {
    XWindowAttributes attributes{};
    XGetWindowAttributes(display, child, &attributes);
    return attributes.width == width && attributes.height == height;
  }));
  EXPECT_EQ(editor.setContentScale(1.0f), vst3::kResultOk);
  EXPECT_EQ(editor.size()->width(), skin::kWindowWidth);
}

TEST_F(Vst3PluginEditorTest, TheStateKeepsTheScaleAnInstanceOpensAt) {
  std::vector<uint8_t> state = instance.componentState().value();
  const float scale = 1.5f;
  // The state keeps the scale as a float in bytes 16 to 19. Patching a saved state leaves the
  // other fields valid, and memcpy needs no alignment.
  std::memcpy(&state[16], &scale, sizeof scale);
  ASSERT_EQ(instance.setComponentState(state), vst3::kResultOk);
  open();
  EXPECT_EQ(editor.size()->width(), skin::scaled(skin::kWindowWidth, 1.5));
}

TEST_F(Vst3PluginEditorTest, AValueTheHostSetsMovesItsControl) {
  open();
  const std::vector<unsigned long> before = pixels(skin::kStartFreqSlider);
  ASSERT_EQ(instance.setParameter(kStartFreq, 0.05), vst3::kResultOk);
  // No audio is processed in this test, so the redraw can only come from the value the host set
  // and the loop's timer.
  EXPECT_TRUE(runUntil([&] { return pixels(skin::kStartFreqSlider) != before; }));
  EXPECT_TRUE(instance.handler().calls().empty()) << "a host's own change is no edit";
}

TEST_F(Vst3PluginEditorTest, AClickIsAnEditBetweenBeginAndEnd) {
  open();
  // Drops whatever opening the editor may have recorded, so the first call in the list belongs to
  // the click.
  instance.handler().clear();
  click(skin::kClipButton);
  // The end of the edit closes the gesture, so once it is seen the begin and perform calls are in
  // the list as well.
  ASSERT_TRUE(runUntil([&] { return edited(HandlerCall::Kind::kEndEdit, kClip); }));
  const std::vector<HandlerCall> calls = instance.handler().calls();
  ASSERT_GE(calls.size(), 3u);
  EXPECT_EQ(calls.front().kind, HandlerCall::Kind::kBeginEdit);
  EXPECT_TRUE(edited(HandlerCall::Kind::kPerformEdit, kClip));
  for (const HandlerCall& call : calls) {
    if (call.kind == HandlerCall::Kind::kPerformEdit) {
      EXPECT_EQ(call.value, 1.0);
    }
  }
  EXPECT_EQ(instance.parameter(kClip), 1.0);
}

TEST_F(Vst3PluginEditorTest, ShowsTracesFromTheProcessorItIsConnectedTo) {
  ASSERT_TRUE(instance.connected()) << "the host connects the two parts";
  ASSERT_EQ(instance.prepare(44100.0, 512), vst3::kResultOk);
  open();
  const std::vector<unsigned long> before = pixels(skin::kCurveView);
  std::vector<float> left(512), right(512);
  uint32_t seed = 3;
  bool traced = false;
  // Bursts until the view shows a trace, for as long as a slow (sanitized)
  // build may need to draw.
  const auto giveUp = std::chrono::steady_clock::now() + 5s;
  for (int block = 0; !traced && std::chrono::steady_clock::now() < giveUp; ++block) {
    for (std::size_t i = 0; i < left.size(); ++i) {
      seed = seed * 1664525u + 1013904223u;
      // Two blocks of noise, then eighteen of silence. The cycle is 20 * 512 = 10,240 frames,
      // about 0.23 s of audio, so a fresh onset keeps coming until the view changes.
      const float burst = (block % 20) < 2 ? 0.8f : 0.0f;
      // seed >> 8 is a 24-bit number; divided by 2^23 and less 1 it lies from -1 up to just under
      // 1.
      left[i] = burst * (static_cast<float>(seed >> 8) / 8388608.0f - 1.0f);
      right[i] = left[i];
    }
    float* channels[2] = {left.data(), right.data()};
    // Processing is in place. Both channels are filled anew for each block, so the output never
    // feeds back into the input.
    ASSERT_EQ(instance.process(channels, channels, 512), vst3::kResultOk);
    loop.runFor(5ms);
    traced = pixels(skin::kCurveView) != before;
  }
  EXPECT_TRUE(traced) << "the engine's traces reach the editor";
}

}  // namespace
