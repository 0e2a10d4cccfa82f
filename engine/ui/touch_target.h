#pragma once
// How big a control is under a finger: the touch screens a game is made for, the millimetres one
// canvas pixel covers on each once the canvas is fitted in, and the rectangle that takes an
// object's taps. Layout checks and the table of touch targets both measure with these.

#include "engine/scene/math.h"

#include <array>
#include <string_view>

namespace engine {

class SceneObject;

/// A touch screen held sideways: its diagonal and its shape, width to height.
struct TouchScreen {
    std::string_view name;
    float diagonalInches = 0;
    float width = 16;
    float height = 9;
};

/// The smallest screens children play on: a 7-inch phone (the long 19.5:9 shape leaves the
/// canvas least height) and a 10-inch tablet (4:3 leaves it least width).
inline constexpr std::array<TouchScreen, 2> kTouchScreens{{
    {"7-inch phone, 19.5:9", 7, 19.5f, 9},
    {"10-inch tablet, 4:3", 10, 4, 3},
}};

/// A child's fingertip covers 8 to 10 mm: every control a child taps is at least this wide and
/// high on each of kTouchScreens.
inline constexpr float kSmallestTapMm = 9;

/// Millimetres one canvas pixel covers when a canvas of this size is fitted into the screen.
float MillimetresPerCanvasPixel(Vec2 canvas, const TouchScreen& screen);

/// The canvas rectangle that takes the object's taps: the bounds of its tap shapes (TapShapes),
/// turned or not; empty for an object that takes no taps.
Rect TapArea(const SceneObject& object);

} // namespace engine
