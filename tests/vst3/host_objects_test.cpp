// The objects the VST 3 host support hands to plug-ins, driven through the
// format's interfaces as a plug-in drives them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "formats/vst3/abi/vst3_bundle.h"
#include "hosts/vst3/host_application.h"
#include "hosts/vst3/memory_stream.h"
#include "hosts/vst3/parameter_changes.h"
#include "hosts/vst3/utf16_text.h"

namespace {

// Reads and writes share one cursor, so each step starts where the one before it stopped: the
// write leaves it at 6, the seek puts it at 4 and the read takes it back to 6. Changing the order
// changes the expected values.
TEST(Vst3HostObjects, MemoryStreamReadsWritesAndSeeks) {
  MemoryStream stream;
  vst3::IBStream& io = stream;
  char text[] = "abcdef";
  int32_t count = -1;
  ASSERT_EQ(io.write(text, 6, &count), vst3::kResultOk);
  EXPECT_EQ(count, 6);
  int64_t at = -1;
  ASSERT_EQ(io.seek(-2, vst3::IBStream::kSeekEnd, &at), vst3::kResultOk);
  EXPECT_EQ(at, 4);
  char back[8] = {};
  // A read past the end gives what there is.
  ASSERT_EQ(io.read(back, 8, &count), vst3::kResultOk);
  EXPECT_EQ(count, 2);
  EXPECT_STREQ(back, "ef");
  // A target before the start is refused. The result pointer is optional, and so is the count in
  // the write below.
  EXPECT_EQ(io.seek(-1, vst3::IBStream::kSeekSet, nullptr), vst3::kInvalidArgument);
  ASSERT_EQ(io.seek(1, vst3::IBStream::kSeekSet, nullptr), vst3::kResultOk);
  ASSERT_EQ(io.write(text, 2, nullptr), vst3::kResultOk);
  // Writing "ab" at position 1 replaces "bc" in place instead of inserting, so the length stays
  // six and the cursor ends at 1 + 2 = 3.
  EXPECT_EQ(std::string(stream.bytes().begin(), stream.bytes().end()), "aabdef");
  ASSERT_EQ(io.tell(&at), vst3::kResultOk);
  EXPECT_EQ(at, 3);
}

TEST(Vst3HostObjects, QueuesKeepPointsInOffsetOrderWithinTheirRoom) {
  // Room for two parameters with three points each. Id 7 fills up with offsets 10, 30 and 50, so
  // offset 40 is turned away; ids 7 and 9 take both queues, so id 11 is turned away too.
  ParameterChanges changes(2, 3);
  ASSERT_TRUE(changes.add(7, 50, 0.5));
  ASSERT_TRUE(changes.add(7, 10, 0.1));
  // The same offset again replaces the value.
  ASSERT_TRUE(changes.add(7, 50, 0.6));
  ASSERT_TRUE(changes.add(7, 30, 0.3));
  EXPECT_FALSE(changes.add(7, 40, 0.4));
  ASSERT_TRUE(changes.add(9, 0, 1.0));
  EXPECT_FALSE(changes.add(11, 0, 1.0));

  vst3::IParameterChanges& list = changes;
  ASSERT_EQ(list.getParameterCount(), 2);
  // Queues are listed in the order their ids first came in: index 0 is id 7, index 1 is id 9.
  vst3::IParamValueQueue* queue = list.getParameterData(0);
  ASSERT_NE(queue, nullptr);
  EXPECT_EQ(queue->getParameterId(), 7u);
  std::vector<std::pair<int32_t, double>> points;
  for (int32_t i = 0; i < queue->getPointCount(); ++i) {
    int32_t offset = 0;
    double value = 0.0;
    ASSERT_EQ(queue->getPoint(i, offset, value), vst3::kResultOk);
    points.emplace_back(offset, value);
  }
  EXPECT_EQ(points, (std::vector<std::pair<int32_t, double>>{{10, 0.1}, {30, 0.3}, {50, 0.6}}));
  int32_t index = -1;
  // Adding an id that already has a queue returns that queue and its index, even with both places
  // taken.
  EXPECT_EQ(list.addParameterData(9, index), list.getParameterData(1));
  EXPECT_EQ(index, 1);
  EXPECT_EQ(list.getParameterData(2), nullptr);
  changes.clear();
  EXPECT_EQ(list.getParameterCount(), 0);
}

TEST(Vst3HostObjects, HostMakesMessagesWithAttributes) {
  HostApplication host("test host");
  vst3::IHostApplication& application = host;
  vst3::String128 name{};
  ASSERT_EQ(application.getName(name), vst3::kResultOk);
  EXPECT_EQ(utf8FromUtf16(name, 128), "test host");

  // A message is asked for with its interface id in both roles, as the class and as the interface.
  vst3::Uid cid = vst3::IMessage::iid;
  vst3::Uid iid = vst3::IMessage::iid;
  void* object = nullptr;
  ASSERT_EQ(application.createInstance(cid.bytes, iid.bytes, &object), vst3::kResultOk);
  // The pointer already is the requested interface, so a static_cast is enough. The caller owns
  // one reference and gives it back with release() below.
  auto* message = static_cast<vst3::IMessage*>(object);
  message->setMessageID("levels");
  EXPECT_STREQ(message->getMessageID(), "levels");
  vst3::IAttributeList* attributes = message->getAttributes();
  ASSERT_NE(attributes, nullptr);
  EXPECT_EQ(attributes->setInt("count", -3), vst3::kResultOk);
  EXPECT_EQ(attributes->setFloat("peak", 0.5), vst3::kResultOk);
  EXPECT_EQ(attributes->setString("label", u"Grün"), vst3::kResultOk);
  const unsigned char blob[3] = {1, 2, 3};
  EXPECT_EQ(attributes->setBinary("blob", blob, 3), vst3::kResultOk);

  int64_t count = 0;
  double peak = 0.0;
  EXPECT_EQ(attributes->getInt("count", count), vst3::kResultOk);
  EXPECT_EQ(count, -3);
  EXPECT_EQ(attributes->getFloat("peak", peak), vst3::kResultOk);
  EXPECT_EQ(peak, 0.5);
  // The wrong kind or a missing name is no answer.
  EXPECT_EQ(attributes->getInt("peak", count), vst3::kResultFalse);
  EXPECT_EQ(attributes->getFloat("nothing", peak), vst3::kResultFalse);
  vst3::char16 shortText[3];
  // The room is given in bytes, not characters: 6 bytes hold two UTF-16 units and the terminator,
  // so the text is cut to "Gr" and the call still succeeds.
  ASSERT_EQ(attributes->getString("label", shortText, sizeof shortText), vst3::kResultOk);
  EXPECT_EQ(std::u16string(shortText), u"Gr");
  const void* data = nullptr;
  uint32_t bytes = 0;
  // The list hands out a pointer instead of filling a buffer, so the bytes are compared before the
  // message is released.
  ASSERT_EQ(attributes->getBinary("blob", data, bytes), vst3::kResultOk);
  ASSERT_EQ(bytes, 3u);
  EXPECT_EQ(std::memcmp(data, blob, 3), 0);
  EXPECT_EQ(message->release(), 0u);

  vst3::Uid other = vst3::IComponent::iid;
  // object still holds the released message's address here, so the null check shows that a refused
  // request clears the out pointer.
  EXPECT_EQ(application.createInstance(other.bytes, iid.bytes, &object), vst3::kNoInterface);
  EXPECT_EQ(object, nullptr);
}

TEST(Vst3HostObjects, TextConvertsBetweenUtf16AndUtf8) {
  // The widest characters take one, two and four UTF-8 bytes; the last sample needs a surrogate
  // pair in UTF-16.
  const std::string samples[] = {"Cutoff", "Grün 5 µs", "A\xF0\x9F\x8E\xB9Z"};
  for (const std::string& text : samples) {
    vst3::String128 wide{};
    utf16FromUtf8(text, wide, 128);
    EXPECT_EQ(utf8FromUtf16(wide, 128), text);
  }
  // A pair that does not fit is left out whole.
  vst3::char16 room[3];
  // "A" and the terminator leave one unit free, but the second character needs two.
  utf16FromUtf8("A\xF0\x9F\x8E\xB9", room, 3);
  EXPECT_EQ(std::u16string(room), u"A");
  const vst3::char16 lone[] = {u'x', 0xD800, u'y', 0};
  // A high surrogate without its partner becomes U+FFFD, which is EF BF BD in UTF-8, and the text
  // after it survives.
  EXPECT_EQ(utf8FromUtf16(lone, 4), "x\xEF\xBF\xBDy");
}

TEST(Vst3HostObjects, BundleBinarySitsUnderContentsAndArchitecture) {
  const std::string expected = std::string("/p/Gain.vst3/Contents/") + vst3::kBundleArchitecture + "/Gain.so";
  EXPECT_EQ(vst3::bundleBinaryPath("/p/Gain.vst3").string(), expected);
  // A trailing slash leaves the path with an empty last component, so the binary's name has to
  // come from the one before it.
  EXPECT_EQ(vst3::bundleBinaryPath("/p/Gain.vst3/").lexically_normal().string(), expected);
}

}  // namespace
