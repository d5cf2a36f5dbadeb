// The skin's bitmap sizes against the editor's fixed layout: the editor puts
// every view at a fixed corner and takes its extent from the sizes of the
// embedded pictures, so the sizes alone decide whether views collide, fit the
// window and let the slider handles run the length of their bodies.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "resources/embedded_resources.h"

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

// Right and bottom are exclusive: the width is right - left, and the pixel column at right already
// belongs to the neighbour.
struct Rect {
  int32_t left;
  int32_t top;
  int32_t right;
  int32_t bottom;
};

// The strict comparisons let views touch. A view ending at row 261 and one starting at row 261 do
// not overlap, since 261 < 261 is false.
bool overlap(const Rect& a, const Rect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

std::string describe(const Rect& r) {
  return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " +
         std::to_string(r.right) + ", " + std::to_string(r.bottom) + ")";
}

struct View {
  std::string name;
  Rect rect;
};

// The 44 views as the editor lays them out.
std::vector<View> editorViews() {
  // Every horizontal slider built here takes its extent from picture 151, and every vertical one
  // below from 152, whichever body it shows. SliderBodiesFitTheirSlidersAndHandles checks that the
  // other bodies have the same sizes.
  const auto horizontalSlider = [](int32_t left, int32_t top) {
    return Rect{left, top, left + W(151), top + H(151)};
  };
  const auto verticalSlider = [](int32_t left, int32_t top) {
    return Rect{left, top, left + W(152), top + H(152)};
  };
  // The bitmap holds its images one above the other and the view shows one at a time, so a picture
  // 120 high with 6 images gives a view 20 high. The division drops a remainder, which
  // StackedPicturesDivideEvenly rules out.
  const auto stacked = [](int32_t id, int32_t left, int32_t top, int32_t images) {
    return Rect{left, top, left + W(id), top + H(id) / images};
  };
  std::vector<View> views = {
      {"decay slider", horizontalSlider(217, 156)},
      {"hold slider", horizontalSlider(217, 20)},
      {"filter Q slider", horizontalSlider(7, 69)},
      {"LP/HP slider", horizontalSlider(7, 100)},
      {"BP level slider", horizontalSlider(7, 132)},
      {"start freq slider", verticalSlider(199, 38)},
      {"end freq slider", verticalSlider(335, 38)},
      {"LFO amount slider", verticalSlider(13, 193)},
      {"LFO delay slider", verticalSlider(44, 193)},
      {"LFO freq slider", verticalSlider(75, 193)},
      {"selectivity slider", verticalSlider(305, 193)},
      {"threshold slider", verticalSlider(241, 193)},
      {"dry/wet slider", verticalSlider(372, 193)},
      {"filter vol slider", verticalSlider(341, 193)},
      {"env speed slider", verticalSlider(392, 38)},
      {"env mod slider", verticalSlider(425, 38)},
      {"attack slider", {222, 7, 222 + W(159), 7 + H(159)}},
      {"LFO sync switch", stacked(139, 143, 205, 3)},
      {"end flip switch", stacked(140, 357, 56, 3)},
      {"start flip switch", stacked(140, 183, 56, 3)},
      {"trig sync switch", stacked(141, 190, 198, 6)},
      {"LFO freq source switch", stacked(142, 99, 198, 6)},
      {"Dyna-Q switch", stacked(173, 131, 74, 5)},
      {"threshold meter", stacked(163, 271, 203, 1)},
      {"selectivity meter", stacked(165, 288, 203, 1)},
      {"clip lamp", stacked(175, 346, 180, 1)},
      // The curve view paints its black square one row above and one column
      // right of its rectangle (227, 48, 328, 149).
      {"curve view", {227, 47, 329, 149}},
      {"EnvMod reset button", stacked(137, 425, 159, 2)},
  };
  // The lefts run from 84 to 84 + 45 * 7 = 399. All eight buttons take their size from 129, which
  // holds only while PairedPicturesMatch passes for 130 to 136.
  for (int32_t k = 0; k < 8; ++k) {
    const int32_t left = 84 + 45 * k;
    views.push_back(
        {"preset button " + std::to_string(k + 1), {left, 318, left + W(129), 318 + H(129) / 2}});
  }
  const std::vector<View> buttons = {
      {"Start=End button", stacked(138, 160, 162, 2)},
      {"clip button", stacked(144, 347, 162, 2)},
      {"LFO sync flip button", stacked(143, 143, 259, 2)},
      {"LFO range button", stacked(178, 113, 180, 2)},
      {"MIDI trigger button", stacked(172, 406, 237, 2)},
      {"MIDI track button", stacked(171, 406, 261, 2)},
      {"MIDI velocity button", stacked(177, 406, 284, 2)},
      {"tempo display", {141, 280, 186, 299}},
  };
  views.insert(views.end(), buttons.begin(), buttons.end());
  return views;
}

TEST(SkinLayout, NoTwoViewsOverlap) {
  const std::vector<View> views = editorViews();
  // Catches a view added to or dropped from the list without adjusting the count; the list has 28
  // entries, 8 preset buttons and 8 more.
  ASSERT_EQ(views.size(), 44u);
  // Starting j after i compares each pair once and never a view with itself.
  for (std::size_t i = 0; i < views.size(); ++i)
    for (std::size_t j = i + 1; j < views.size(); ++j)
      EXPECT_FALSE(overlap(views[i].rect, views[j].rect))
          << views[i].name << " " << describe(views[i].rect) << " overlaps " << views[j].name << " "
          << describe(views[j].rect);
}

TEST(SkinLayout, BackgroundHoldsEveryView) {
  const Size window = sizeOf(128);
  // 425 is the left edge of the rightmost vertical slider and 318 the top of the preset row, so
  // these lines tie the window directly to pictures 152 and 129.
  EXPECT_GE(window.width, 425 + W(152));
  EXPECT_GE(window.height, 318 + H(129) / 2);
  for (const View& view : editorViews()) {
    EXPECT_GE(view.rect.left, 0) << view.name;
    EXPECT_GE(view.rect.top, 0) << view.name;
    EXPECT_LE(view.rect.right, window.width) << view.name;
    EXPECT_LE(view.rect.bottom, window.height) << view.name;
  }
}

TEST(SkinLayout, ViewsFitTheirFixedSpacing) {
  EXPECT_LE(W(129), 45) << "preset buttons stand 45 pixels apart";
  // The three LFO sliders start at columns 13, 44 and 75.
  EXPECT_LE(W(152), 31) << "the LFO sliders stand 31 pixels apart";
  // The subtracted numbers are the tops given in editorViews, which leaves 24 rows for the trigger
  // button and 23 for the track button. They must change together with that list.
  EXPECT_LE(H(172) / 2, 261 - 237) << "MIDI trigger above MIDI track";
  EXPECT_LE(H(171) / 2, 284 - 261) << "MIDI track above MIDI velocity";
  // 45 by 19 is also the extent of the tempo display's fixed rectangle, from (141, 280) to (186,
  // 299).
  EXPECT_EQ(W(146), 45);
  EXPECT_EQ(H(146), 19);
}

TEST(SkinLayout, HandlesAreSquareAndOfOneSize) {
  // Once 167 to 170 are known to equal 166 and to be square, the slider test can measure 166
  // alone, using its width or its height for either direction.
  const Size first = sizeOf(166);
  EXPECT_EQ(first.width, first.height);
  EXPECT_GT(first.width, 0);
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
