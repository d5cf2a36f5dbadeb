// The skin's bitmap sizes against the layout the skin is painted from
// (resources/skin_layout.h), which is also where the editor puts its views: a
// view's rectangle starts at its box's corner and takes its extent from its
// bitmap, so each bitmap must have the size of its box, and the boxes decide
// whether views collide, fit the window and let the slider handles run the
// length of their bodies.
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "resources/embedded_resources.h"
#include "resources/skin_layout.h"
#include "tests/editor/layout_views.h"

namespace {

struct Size {
  int32_t width;
  int32_t height;
};

// Each byte is widened before the shift, because a plain int would overflow at p[0] << 24 from
// 0x80 on. The bytes 00 00 01 2C give 256 + 44 = 300.
uint32_t bigEndian(const unsigned char* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

// Width and height from the PNG's IHDR chunk, which must come first.
Size sizeOf(int32_t id) {
  const EmbeddedResource* resource = findEmbeddedResource(id);
  // 24 bytes reach just past the height: 8 of signature, 4 of chunk length, 4 of chunk type, 4 of
  // width and 4 of height.
  if (resource == nullptr || resource->size < 24) {
    // A fatal ASSERT needs a function returning void, so this records the failure and lets the
    // caller go on with an empty size.
    ADD_FAILURE() << "no PNG for bitmap " << id;
    return {0, 0};
  }
  static const unsigned char kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  // The length of 8 is passed explicitly because neither byte array ends in a terminator.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(resource->png), 8),
            std::string(reinterpret_cast<const char*>(kSignature), 8))
      << id;
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(resource->png + 12), 4), "IHDR") << id;
  return {static_cast<int32_t>(bigEndian(resource->png + 16)),
          static_cast<int32_t>(bigEndian(resource->png + 20))};
}

int32_t W(int32_t id) { return sizeOf(id).width; }
int32_t H(int32_t id) { return sizeOf(id).height; }

bool overlap(const skin::Box& a, const skin::Box& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

std::string describe(const skin::Box& r) {
  std::ostringstream text;
  text << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
  return text.str();
}

TEST(SkinLayout, EveryBitmapHasTheSizeOfItsBox) {
  for (const LayoutView& view : layoutViews()) {
    if (view.bitmap == 0) continue;
    EXPECT_EQ(W(view.bitmap), view.box.width()) << view.name << ", bitmap " << view.bitmap;
    EXPECT_EQ(H(view.bitmap), view.images * view.box.height())
        << view.name << ", bitmap " << view.bitmap;
  }
  for (int k = 1; k < 8; ++k) {
    EXPECT_EQ(W(129 + k), W(129)) << "preset button " << k + 1;
    EXPECT_EQ(H(129 + k), H(129)) << "preset button " << k + 1;
  }
  EXPECT_EQ(W(146), skin::kTempoDisplay.width()) << "tempo display background";
  EXPECT_EQ(H(146), skin::kTempoDisplay.height()) << "tempo display background";
  EXPECT_EQ(H(162), skin::kThresholdMeter.height()) << "lit threshold meter";
  EXPECT_EQ(H(164), skin::kSelectivityMeter.height()) << "lit selectivity meter";
  EXPECT_EQ(H(174), skin::kClipLamp.height()) << "lit clip lamp";
}

TEST(SkinLayout, NoTwoViewsOverlap) {
  const std::vector<LayoutView> views = layoutViews();
  ASSERT_EQ(views.size(), 44u);
  for (std::size_t i = 0; i < views.size(); ++i)
    for (std::size_t j = i + 1; j < views.size(); ++j)
      EXPECT_FALSE(overlap(views[i].box, views[j].box))
          << views[i].name << " " << describe(views[i].box) << " overlaps " << views[j].name << " "
          << describe(views[j].box);
}

TEST(SkinLayout, BackgroundHoldsEveryView) {
  const Size window = sizeOf(128);
  EXPECT_EQ(window.width, skin::kWindowWidth);
  EXPECT_EQ(window.height, skin::kWindowHeight);
  for (const LayoutView& view : layoutViews()) {
    EXPECT_GE(view.box.left, 0) << view.name;
    EXPECT_GE(view.box.top, 0) << view.name;
    EXPECT_LE(view.box.right, window.width) << view.name;
    EXPECT_LE(view.box.bottom, window.height) << view.name;
  }
}

TEST(SkinLayout, HandlesAreSquareAndOfOneSize) {
  const Size first = sizeOf(166);
  EXPECT_EQ(first.width, skin::kHandleSize);
  EXPECT_EQ(first.height, skin::kHandleSize);
  for (int32_t id = 167; id <= 170; ++id) {
    const Size handle = sizeOf(id);
    EXPECT_EQ(handle.width, first.width) << id;
    EXPECT_EQ(handle.height, first.height) << id;
  }
}

// A handle wider than its body would stick out of it, and a body smaller
// than the slider the editor sizes from 151 or 152 would leave part of the
// slider unpainted.
TEST(SkinLayout, SliderBodiesFitTheirSlidersAndHandles) {
  for (int32_t id : {147, 148, 149, 150, 151}) {
    EXPECT_EQ(W(id), W(151)) << id;
    EXPECT_EQ(H(id), H(151)) << id;
  }
  // 159 is left out because the attack slider takes its own extent from it; the last two checks of
  // this test compare it with 145 instead.
  for (int32_t id : {152, 153, 154, 155, 156, 157, 158, 160, 161}) {
    EXPECT_EQ(W(id), W(152)) << id;
    EXPECT_EQ(H(id), H(152)) << id;
  }
  EXPECT_LE(H(166), H(151));
  EXPECT_LE(W(166), W(152));
  // The travel is the body's length less the handle's, so equal lengths would leave none and the
  // comparison is strict.
  EXPECT_GT(W(151), H(166)) << "a horizontal handle needs room to travel";
  EXPECT_GT(H(152), W(166)) << "a vertical handle needs room to travel";
  EXPECT_LE(H(145), H(159));
  EXPECT_GT(W(159), W(145));
}

// The lit and unlit pictures of a meter are drawn into the same rectangle,
// and all preset buttons are sized from the first.
TEST(SkinLayout, PairedPicturesMatch) {
  const struct {
    int32_t a;
    int32_t b;
  } pairs[] = {{162, 163}, {164, 165}, {174, 175}, {130, 129}, {131, 129},
               {132, 129}, {133, 129}, {134, 129}, {135, 129}, {136, 129}};
  // An oversized partner would go unnoticed by the overlap test, because editorViews measures only
  // the second picture of each pair.
  for (const auto& pair : pairs) {
    EXPECT_EQ(W(pair.a), W(pair.b)) << pair.a << " and " << pair.b;
    EXPECT_EQ(H(pair.a), H(pair.b)) << pair.a << " and " << pair.b;
  }
}

TEST(SkinLayout, StackedPicturesDivideEvenly) {
  // The image counts repeat those passed to stacked() and have to follow them. A picture 41 high
  // with 2 images would give views of 20 rows and lose the last one.
  const struct {
    int32_t id;
    int32_t images;
  } stacks[] = {{129, 2}, {130, 2}, {131, 2}, {132, 2}, {133, 2}, {134, 2}, {135, 2},
                {136, 2}, {137, 2}, {138, 2}, {139, 3}, {140, 3}, {141, 6}, {142, 6},
                {143, 2}, {144, 2}, {171, 2}, {172, 2}, {173, 5}, {177, 2}, {178, 2}};
  for (const auto& s : stacks) EXPECT_EQ(H(s.id) % s.images, 0) << s.id;
}

}  // namespace
