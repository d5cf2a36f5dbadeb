// The host's side of an editor view: the run loop's timers and descriptor
// handlers, and the fixture's view opened on it through the frame.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <vector>

#include "hosts/vst3/host_application.h"
#include "hosts/vst3/vst3_editor.h"
#include "hosts/vst3/vst3_instance.h"

namespace {

using namespace std::chrono_literals;

// A handler that counts its calls and, when told to, unregisters itself
// from inside the call.
class CountingHandler final : public HostObject<vst3::ITimerHandler, vst3::IEventHandler> {
 public:
  // With the default limit of 0 a timer is never unregistered, since the count is at least 1 when
  // it is compared.
  explicit CountingHandler(HostRunLoop& owner, int stopAfter = 0) : loop(owner), limit(stopAfter) {}

  // The count goes up before the comparison, so a limit of 3 unregisters the timer during its
  // third call. The test for equality makes that happen once.
  void onTimer() override {
    if (++timerCalls == limit) loop.unregisterTimer(this);
  }
  // One call takes one byte, so two waiting bytes need two calls. End of file or an error adds
  // nothing.
  void onFDIsSet(int fd) override {
    char byte = 0;
    if (read(fd, &byte, 1) == 1) readBytes.push_back(byte);
    if (static_cast<int>(readBytes.size()) == limit) loop.unregisterEventHandler(this);
  }

  HostRunLoop& loop;
  int limit;
  int timerCalls = 0;
  std::vector<char> readBytes;
};

// Both timers have the same period, so one is removed while the other is also due.
TEST(Vst3RunLoop, TimersRepeatUntilUnregisteredFromTheirOwnCall) {
  HostRunLoop loop;
  CountingHandler stopsAtThree(loop, 3);
  CountingHandler keepsGoing(loop);
  ASSERT_EQ(loop.registerTimer(&stopsAtThree, 2), vst3::kResultOk);
  ASSERT_EQ(loop.registerTimer(&keepsGoing, 2), vst3::kResultOk);
  loop.runFor(60ms);
  // An exact count shows that unregistering takes effect at once. The other timer only has to pass
  // three calls, which leaves room for a slow machine.
  EXPECT_EQ(stopsAtThree.timerCalls, 3);
  EXPECT_GE(keepsGoing.timerCalls, 4);
  EXPECT_EQ(loop.timerCount(), 1u);
  // The timer has already removed itself, so a second removal finds nothing.
  EXPECT_EQ(loop.unregisterTimer(&stopsAtThree), vst3::kInvalidArgument);
  EXPECT_EQ(loop.unregisterTimer(&keepsGoing), vst3::kResultOk);
}

TEST(Vst3RunLoop, HandlersHearTheirReadableDescriptors) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  HostRunLoop loop;
  CountingHandler reader(loop, 2);
  ASSERT_EQ(loop.registerEventHandler(&reader, ends[0]), vst3::kResultOk);
  // The pipe is still empty, so any call in this time would be a false one.
  loop.runFor(5ms);
  EXPECT_TRUE(reader.readBytes.empty());
  // Both bytes arrive in one write, so the loop must call again while unread data remains.
  ASSERT_EQ(write(ends[1], "ab", 2), 2);
  loop.runFor(20ms);
  EXPECT_EQ(reader.readBytes, (std::vector<char>{'a', 'b'}));
  EXPECT_EQ(loop.eventHandlerCount(), 0u);
  // The handler has left the loop by now, so no closed descriptor stays registered.
  close(ends[0]);
  close(ends[1]);
}

TEST(Vst3RunLoop, TheHostContextOffersTheLoopOnceGiven) {
  HostApplication host;
  HostRunLoop loop;
  EXPECT_EQ(queryAs<vst3::IRunLoop>(&host), nullptr);
  host.offerRunLoop(&loop);
  vst3::IRunLoop* offered = queryAs<vst3::IRunLoop>(&host);
  EXPECT_EQ(offered, &loop);
  // The query returned a counted reference, which the caller must give back.
  if (offered != nullptr) offered->release();
}

// Members are destroyed in reverse order, so the instance goes before the module that holds its
// code.
class Vst3EditorTest : public ::testing::Test {
 protected:
  Vst3Module module{VST3_FIXTURE_BUNDLE};
  Vst3Instance instance{module};
  HostRunLoop loop;
};

TEST_F(Vst3EditorTest, TheViewRunsOnTheFramesLoopWhileOpen) {
  Vst3Editor editor(instance, loop);
  ASSERT_TRUE(editor.available());
  // The second round shows that a closed editor can be opened again.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    ASSERT_EQ(editor.open(0x2a), vst3::kResultOk);
    EXPECT_EQ(editor.open(0x2a), vst3::kResultFalse);
    // Taken before the loop runs, so growth must come from the view's timer.
    const int32_t before = editor.size()->width();
    loop.runFor(50ms);
    // Fatal on failure, because back() below needs a request to exist.
    ASSERT_GE(editor.frame().resizeRequests().size(), 2u);
    // Accepted requests reached the view.
    EXPECT_EQ(editor.size()->width(), editor.frame().resizeRequests().back().width());
    EXPECT_GT(editor.size()->width(), before);
    editor.close();
    EXPECT_EQ(loop.timerCount(), 0u);
  }
}

TEST_F(Vst3EditorTest, RefusedResizesLeaveTheViewAsItWas) {
  Vst3Editor editor(instance, loop);
  // Set before opening, so even the first request is refused.
  editor.frame().acceptResizes(false);
  ASSERT_EQ(editor.open(0x2a), vst3::kResultOk);
  loop.runFor(20ms);
  // Without a request the unchanged width would prove nothing.
  EXPECT_FALSE(editor.frame().resizeRequests().empty());
  EXPECT_EQ(editor.size()->width(), 200);
}

TEST_F(Vst3EditorTest, TheContentScaleReachesTheView) {
  Vst3Editor editor(instance, loop);
  ASSERT_EQ(editor.setContentScale(2.0f), vst3::kResultOk);
  // The scale applies without an open view: the width of 200 doubles to 400.
  EXPECT_EQ(editor.size()->width(), 400);
  EXPECT_EQ(editor.size()->height(), 200);
  EXPECT_EQ(editor.setContentScale(0.0f), vst3::kInvalidArgument);
}

}  // namespace
