// The pictures of the controls' parts, each painted with its top-left corner
// at the context's origin unless a box says where.
#pragma once

#include <cairo.h>

#include <string_view>
#include <vector>

#include "resources/skin_layout.h"

namespace skin {

// Slider grooves with their scales. The bodies of the sliders are cut from
// the background, which carries these at every slider's place.
void drawVerticalTrack(cairo_t* cr, const Box& body, bool bipolar);
void drawHorizontalTrack(cairo_t* cr, const Box& body);
void drawAttackTrack(cairo_t* cr, const Box& body);

// A square fader cap, or the narrower attack cap; its outline is cut without
// antialiasing so that the cap has no half-transparent edge.
void drawHandle(cairo_t* cr, int width, int height);

// The 14-segment trigger meter and the clip lamp, all dark or all lit.
void drawMeter(cairo_t* cr, const Box& box, bool lit);
void drawClipLamp(cairo_t* cr, const Box& box, bool lit);

// The lamp column of a switch with `positions` bands, lamp `selected` lit.
void drawSwitchColumn(cairo_t* cr, int positions, int selected);

// A key with one or two centred lines of text. A toggle key carries a lamp
// left of its text that lights with the key; a lit push key glows amber.
enum class KeyKind { kToggle, kPush };
void drawKey(cairo_t* cr, int width, int height, const std::vector<std::string_view>& lines,
             KeyKind kind, bool lit);

// The recessed window the tempo text is written in.
void drawTempoWindow(cairo_t* cr, int width, int height);

}  // namespace skin
