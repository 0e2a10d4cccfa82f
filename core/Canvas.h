#pragma once
// The canvas every scene of the game is laid out on, and the sizes that keep it usable by small
// hands. The app hands the canvas size to the engine; menu and game place their objects on it.

#include "engine/scene/math.h"

/// The logical canvas in pixels, origin bottom-left, y up, fitted to any window.
inline constexpr engine::Vec2 kCanvas{1920, 1080};

/// The smallest side of anything a child or a parent taps: about 15 mm on a 10-inch tablet at
/// any of the screen shapes the game supports.
inline constexpr float kSmallestControl = 160;

/// Nothing that matters comes closer than this to a canvas edge.
inline constexpr float kEdgeMargin = 40;
