// The editor in an X11 window, through the built plug-in as a host loads it:
// the test is the host, with its own parent window, and clicks and drags by
// sending the child window synthetic mouse events. Skipped without a display
// (CI runs it under xvfb-run).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "params/parameter_ids.h"
#include "formats/vst2/abi/vendor_opcodes.h"
#include "resources/skin_layout.h"
#include "tests/editor/layout_views.h"
#include "tests/editor/pixels.h"
#include "tests/editor/skin.h"
#include "tests/support/plugin_host.h"

// Last: Xlib's macros (None, True, Bool) would break the headers above.
#include "tests/support/x11_test_display.h"
#include <X11/Xutil.h>

namespace {

// SetUp loads the plug-in and makes a parent window of the editor's size; openEditor hands that
// window over and looks up the child created in it. Tests send events to the child and then
// dispatch idles until the host's recorded calls or the window's pixels show the result. What the
// window shows is compared with the editor's own snapshot, so drawing and displaying are told
// apart. XSync follows window requests so that the server has handled them before the plug-in
// depends on them.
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

  // The plug-in goes first, while its parent window still exists. Both handles are checked because
  // TearDown also runs after a skipped SetUp, and because a test may have destroyed the parent
  // itself.
  void TearDown() override {
    host.reset();
    if (display && parent) {
      XDestroyWindow(display, parent);
      XSync(display, False);
    }
  }

  void openEditor() {
    // The window's id itself travels in the pointer argument; it is not the address of a variable.
    ASSERT_EQ(host->dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(parent)), 1);
    idle();
    Window root = 0;
    Window parentOfParent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    XQueryTree(display, parent, &root, &parentOfParent, &children, &count);
    // Exactly one child is expected. Any other count leaves child at 0 and fails the assertion,
    // which reports the count.
    child = count == 1 ? children[0] : 0;
    // The list belongs to the caller and is released with XFree.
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
    sendButtonEvent(display, child, type, where.x, where.y, state, mask);
  }
  // In X the state field holds the buttons down just before the event, so a press carries 0 while
  // motion and release carry Button1Mask.
  void press(CPoint p) { send(ButtonPress, p, 0, ButtonPressMask); }
  void drag(CPoint p) { send(MotionNotify, p, Button1Mask, Button1MotionMask); }
  void release(CPoint p) { send(ButtonRelease, p, Button1Mask, ButtonReleaseMask); }

  bool idleUntil(const std::function<bool()>& condition) {
    // The leading :: picks the shared helper; without it the member would find its own name. The
    // helper is given this fixture's idle to run between checks.
    return ::idleUntil(condition, [this] { idle(); });
  }

  // What the child window shows, pixel by pixel, or nothing when it cannot be
  // read.
  std::vector<CColor> windowPixels(int32_t width, int32_t height) {
    XImage* image = XGetImage(display, child, 0, 0, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (image == nullptr) return {};
    std::vector<CColor> pixels;
    // Only the usual 24-bit channel layout is decoded. Any other leaves the result empty, which
    // callers notice by its size.
    if (image->red_mask == 0xff0000 && image->green_mask == 0xff00 && image->blue_mask == 0xff) {
      for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
          const unsigned long p = XGetPixel(image, x, y);
          // Red sits in bits 16 to 23, green in 8 to 15 and blue in 0 to 7; the casts cut off the
          // rest. Alpha is set to 255 because the window has none to give.
          pixels.push_back({static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8),
                            static_cast<uint8_t>(p), 255});
        }
    }
    XDestroyImage(image);
    return pixels;
  }

  // The picture the editor drew, as its snapshot; null when none is written.
  cairo_surface_t* snapshot() {
    // One file per process: ctest runs these tests side by side.
    const std::string path =
        ::testing::TempDir() + "x11_editor_picture_" + std::to_string(getpid()) + ".png";
    if (host->dispatch(effVendorSpecific, kVendorEditorSnapshot, 0,
                       const_cast<char*>(path.c_str())) != 1)
      return nullptr;
    cairo_surface_t* drawn = cairo_image_surface_create_from_png(path.c_str());
    // The picture is already in memory, so the file can go whether or not it was readable.
    std::remove(path.c_str());
    if (cairo_surface_status(drawn) == CAIRO_STATUS_SUCCESS) return drawn;
    // Cairo returns an error surface instead of null, so it is released here too. On success the
    // caller owns the surface and must destroy it.
    cairo_surface_destroy(drawn);
    return nullptr;
  }

  static bool showsThePicture(const std::vector<CColor>& shown, cairo_surface_t* drawn) {
    const int32_t width = cairo_image_surface_get_width(drawn);
    const int32_t height = cairo_image_surface_get_height(drawn);
    // An empty or wrongly sized reading counts as a mismatch and also keeps the index below within
    // range.
    if (shown.size() != static_cast<std::size_t>(width * height)) return false;
    for (int32_t y = 0; y < height; ++y)
      for (int32_t x = 0; x < width; ++x)
        if (!sameColour(shown[static_cast<std::size_t>(y * width + x)], pixelOf(drawn, x, y)))
          return false;
    return true;
  }

  // Narrows the host's recorded calls to one parameter, since an opcode may have been called for
  // others as well.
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

// The window the host sees: a child of its parent at the editor's size, showing
// exactly the picture the editor drew, whose pixels outside every view are the
// background's.
TEST_F(X11EditorTest, OpenShowsTheEditorsPictureInAChildWindowOfItsSize) {
  openEditor();
  ERect* rect = nullptr;
  ASSERT_EQ(host->dispatch(effEditGetRect, 0, 0, &rect), 1);
  const int32_t width = rect->right - rect->left;
  const int32_t height = rect->bottom - rect->top;
  EXPECT_EQ(width, skin.W(128));
  EXPECT_EQ(height, skin.H(128));

  XWindowAttributes attributes{};
  ASSERT_NE(XGetWindowAttributes(display, child, &attributes), 0);
  EXPECT_EQ(attributes.x, 0);
  EXPECT_EQ(attributes.y, 0);
  EXPECT_EQ(attributes.width, width);
  EXPECT_EQ(attributes.height, height);
  EXPECT_EQ(attributes.map_state, IsViewable);

  // Taken once and then used as the fixed reference while the window is read again after each
  // idle.
  cairo_surface_t* drawn = snapshot();
  ASSERT_NE(drawn, nullptr);
  std::vector<CColor> shown;
  // The window may show the picture an idle or an expose later.
  const bool same = idleUntil([&] {
    shown = windowPixels(width, height);
    return showsThePicture(shown, drawn);
  });
  // Released before the assertion below, which would leave the test at once on failure.
  cairo_surface_destroy(drawn);
  ASSERT_EQ(shown.size(), static_cast<std::size_t>(width * height))
      << "the window cannot be read as 24-bit RGB";
  EXPECT_TRUE(same) << "the window does not show the editor's picture";

  const std::vector<LayoutView> views = layoutViews();
  int background = 0;
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      bool inView = false;
      for (const LayoutView& view : views)
        inView = inView || (x >= view.box.left && x < view.box.right && y >= view.box.top &&
                            y < view.box.bottom);
      // Pixels inside a view depend on its state, so only those outside all view boxes are
      // compared with bitmap 128.
      if (inView) continue;
      const CColor expected = pixelOf(skin[128].getSurface(), x, y);
      const CColor seen = shown[static_cast<std::size_t>(y * width + x)];
      if (!sameColour(seen, expected)) {
        ADD_FAILURE() << "at " << x << ", " << y << " the window shows " << seen
                      << ", the background " << expected;
        // Stops at the first wrong pixel, so a bad picture gives one message and not thousands.
        return;
      }
      ++background;
    }
  }
  // Guards against a check that passed because the view boxes covered nearly everything and hardly
  // any pixel was compared.
  EXPECT_GT(background, width * height / 2) << "most of the panel is background";
}

// At scale 2, set by the host's content-scale request before opening: the
// child window at 920 x 692 shows the editor's picture, and a right click on
// the panel opens the scale menu in it, whose choice asks the host for the
// window's new size (this host does not resize, so the editor stays).
TEST_F(X11EditorTest, AtScaleTwoTheWindowShowsThePictureAndTheMenuAsksTheHost) {
  char folder[] = "/tmp/drovanelle-x11-config-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const char* before = std::getenv("XDG_CONFIG_HOME");
  const std::string earlier = before ? before : "";
  // Picking a menu entry may store the user's default scale, so the choice must land in this
  // temporary folder.
  setenv("XDG_CONFIG_HOME", folder, 1);
  // SetUp sized the parent for scale 1; it has to grow to twice 460 by 346 before the larger child
  // opens in it.
  XResizeWindow(display, parent, 920, 692);
  XSync(display, False);
  ASSERT_EQ(host->dispatch(effVendorSpecific, kVendorContentScale, kVendorContentScaleValue,
                           nullptr, 2.0f),
            1);
  ERect* rect = nullptr;
  ASSERT_EQ(host->dispatch(effEditGetRect, 0, 0, &rect), 1);
  EXPECT_EQ(rect->right, 920);
  EXPECT_EQ(rect->bottom, 692);
  openEditor();
  XWindowAttributes attributes{};
  ASSERT_NE(XGetWindowAttributes(display, child, &attributes), 0);
  EXPECT_EQ(attributes.width, 920);
  EXPECT_EQ(attributes.height, 692);

  const auto showsTheSnapshot = [&] {
    cairo_surface_t* drawn = snapshot();
    if (drawn == nullptr) return false;
    const bool same = showsThePicture(windowPixels(920, 692), drawn);
    cairo_surface_destroy(drawn);
    return same;
  };
  EXPECT_TRUE(idleUntil(showsTheSnapshot)) << "the window does not show the editor's picture";
  // The panel without a menu, kept to recognise the menu's appearance and later its disappearance.
  const std::vector<CColor> panel = windowPixels(920, 692);

  XEvent rightClick{};
  // Fills the button event in field order, with the point 6, 360 given both for the window and for
  // the root. At scale 2 this is 3, 180 of the unscaled panel, clear of the controls.
  rightClick.xbutton = {ButtonPress, 0, True, display, child, DefaultRootWindow(display), 0,
                        CurrentTime, 6, 360, 6, 360, 0, Button3, True};
  XSendEvent(display, child, False, ButtonPressMask, &rightClick);
  XSync(display, False);
  EXPECT_TRUE(idleUntil([&] { return windowPixels(920, 692) != panel; }))
      << "no menu appeared";
  // Its first entry, 100 %, right under the click.
  host->clearCalls();
  press({20, 372});
  release({20, 372});
  EXPECT_TRUE(idleUntil([&] { return !host->calls(audioMasterSizeWindow).empty(); }));
  const std::vector<HostCall> asked = host->calls(audioMasterSizeWindow);
  ASSERT_EQ(asked.size(), 1u);
  // The request carries the width as index and the height as value, here 460 by 346 for 100 %.
  EXPECT_EQ(asked[0].index, 460);
  EXPECT_EQ(asked[0].value, 346);
  EXPECT_TRUE(idleUntil([&] { return windowPixels(920, 692) == panel; }))
      << "the menu did not go";
  // This host did not grant the request, so the editor must still report its old width.
  ASSERT_EQ(host->dispatch(effEditGetRect, 0, 0, &rect), 1);
  EXPECT_EQ(rect->right, 920);
  // The editor is closed before the environment is restored and the folder removed.
  closeEditor();
  if (earlier.empty())
    unsetenv("XDG_CONFIG_HOME");
  else
    setenv("XDG_CONFIG_HOME", earlier.c_str(), 1);
  std::filesystem::remove_all(folder);
}

TEST_F(X11EditorTest, FourthBandOfTheTriggerSyncSwitchSetsSixTenths) {
  openEditor();
  // Starts at 0 so that 0.6 is a real change, and comes before clearCalls so that it is not
  // counted.
  host->setParameter(kTrigSync, 0.0f);
  host->clearCalls();
  const skin::Box& trigSync = skin::kTrigSyncSwitch;
  // A sixth of the bitmap's height is the height of the switch on the panel.
  const int32_t height = skin.H(141) / 6;
  // The middle of band 3 of 0..5.
  const CPoint band4{trigSync.left + skin.W(141) / 2, trigSync.top + (7 * height) / 12};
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
  // The pixels the handle can move between value 0 and value 1, so each pixel of a drag is worth
  // 1/travel.
  const int32_t travel = skin.H(152) - skin.W(166);
  ASSERT_GT(travel, 20);
  const skin::Box& dryWet = skin::kDryWetSlider;
  // Value 1 is at the top, so at 0.25 the handle stands 0.75 of the travel below it. The press
  // must land on the handle for the drag to start from its value.
  const int32_t top = dryWet.top + static_cast<int32_t>(std::lround(0.75f * float(travel)));
  const CPoint grip{dryWet.left + skin.W(152) / 2, top + skin.H(170) / 2};
  press(grip);
  // Five moves, to 4, 8, 12, 16 and 20 pixels above the grip, give the five automation calls
  // expected below. The release at the last position must add none.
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
  const CPoint centre{skin::kClipButton.left + skin.W(144) / 2,
                      skin::kClipButton.top + skin.H(144) / 4};
  // Waits for each click's result before the next, so the second click starts from the state the
  // first one left.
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

// Changes are shown by the parts of the picture they touch, and an exposed
// window gets the picture back without a redraw.
TEST_F(X11EditorTest, WindowShowsThePictureAfterChangesAndExposures) {
  openEditor();
  idle(2);
  // Reflected at once on this, the GUI thread.
  host->setParameter(kDryWet, 0.9f);
  host->setParameter(kStartFreq, 0.2f);
  host->setParameter(kLfoSync, 1.0f);
  idle();
  // Taken after the idle that follows the changes, so it holds the new values and the window has
  // to catch up with it.
  cairo_surface_t* drawn = snapshot();
  ASSERT_NE(drawn, nullptr);
  const int32_t width = cairo_image_surface_get_width(drawn);
  const int32_t height = cairo_image_surface_get_height(drawn);
  const auto windowShowsThePicture = [&] {
    return showsThePicture(windowPixels(width, height), drawn);
  };
  EXPECT_TRUE(idleUntil(windowShowsThePicture));

  // Something else draws over the window, and the server reports it exposed.
  GC gc = XCreateGC(display, child, 0, nullptr);
  XSetForeground(display, gc, 0x123456);
  // Overwrites part of the child from outside the editor, which has no other way to learn of it
  // than the exposure.
  XFillRectangle(display, child, gc, 100, 40, 200, 150);
  XFreeGC(display, gc);
  // A width and height of 0 extend the area to the window's edges, and the last argument asks the
  // server to send an Expose event.
  XClearArea(display, child, 0, 0, 0, 0, True);
  XSync(display, False);
  // No idle has run since the damage, so it must still be visible. This shows that the repair
  // found next is the editor's work.
  EXPECT_FALSE(windowShowsThePicture());
  EXPECT_TRUE(idleUntil(windowShowsThePicture));
  cairo_surface_destroy(drawn);
}

// Opens and closes the editor 15 times while a second thread processes audio and changes
// parameters. Between rounds the thread goes on, so its messages meet an editor that is open,
// closing or closed.
TEST_F(X11EditorTest, ClosingAndReopeningWhileTheAudioThreadRunsIsSafe) {
  std::atomic<bool> stop{false};
  std::thread audio([&] {
    std::vector<float> left(256), right(256);
    uint32_t noise = 12345;
    for (int block = 0; !stop.load(); ++block) {
      // Bursts of noise with gaps of silence: sweeps, traces and clears.
      const bool loud = (block / 40) % 3 != 2;
      for (std::size_t i = 0; i < left.size(); ++i) {
        // Unsigned overflow wraps by definition, so the sequence is the same in each run. The
        // upper 24 bits are scaled to the range from -0.5 up to just under 0.5.
        noise = noise * 1664525u + 1013904223u;
        left[i] = right[i] = loud ? (static_cast<float>(noise >> 8) / 16777216.0f - 0.5f) : 0.0f;
      }
      float* channels[2] = {left.data(), right.data()};
      host->processReplacing(channels, channels, 256);
      // Walks through all parameters in turn with values from 0 to 1 in steps of 0.1.
      host->setParameter(block % kNumParams, static_cast<float>(block % 11) / 10.0f);
    }
  });
  for (int round = 0; round < 15; ++round) {
    openEditor();
    idle(5);
    closeEditor();
  }
  stop = true;
  // The thread uses host and stop by reference, so it must end before the test does. The last
  // opening then runs without it.
  audio.join();
  openEditor();
  idle();
  EXPECT_EQ(host->dispatch(effEditIdle), 0);
}

TEST_F(X11EditorTest, EditorOutlivesAParentWindowTheHostDestroyedFirst) {
  openEditor();
  // The server destroys a window's children along with it, so the editor's own window is gone too
  // while the editor is still open.
  XDestroyWindow(display, parent);
  XSync(display, False);
  // Keeps TearDown from destroying the same window a second time.
  parent = 0;
  idle(3);
  // Changes a control so that the editor has something to redraw with its window gone.
  host->setParameter(kDryWet, 0.9f);
  idle(3);
  closeEditor();
}

TEST_F(X11EditorTest, ParentThatIsNoWindowGivesAnOffscreenEditor) {
  // An offset from a real id gives a number that names no window of this test. openEditor is not
  // used because it would insist on finding a child.
  const Window nonsense = parent + 0x1234567;
  // Opening must still report success, and the idles and the close after it must work without a
  // window.
  EXPECT_EQ(host->dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(nonsense)), 1);
  idle(2);
  closeEditor();
}

}  // namespace
