#pragma once
// Where the canvas lies in the window.
//
// The game draws on a logical canvas of its own size (World::ScreenSize), origin bottom-left, y up.
// The canvas is scaled to fit inside the window's output (drawable pixels) and centred; whatever
// the window shows beyond it (side strips at 4:3, bands at 19.5:9) is covered by background
// images flagged as filling the window, so there are no black bars. Every pointer position is
// turned into canvas pixels here and nowhere else.

#include "engine/scene/math.h"

namespace engine {

/// The mapping between canvas pixels (y up) and output pixels (y down).
struct CanvasView {
    /// Canvas size in canvas pixels.
    Vec2 canvas = kDefaultCanvas;
    /// Output size in device pixels.
    Vec2 output = kDefaultCanvas;
    /// Output pixels per canvas pixel.
    float scale = 1;
    /// Output position of the canvas' top-left corner.
    Vec2 offset;

    friend bool operator==(const CanvasView&, const CanvasView&) = default;

    /// The canvas fitted and centred in an output of the given size.
    static CanvasView Fit(Vec2 canvas, Vec2 output);

    /// Output pixel of a canvas point.
    Vec2 CanvasToOutput(Vec2 point) const;
    /// Canvas point of an output pixel, clamped to the canvas edges.
    Vec2 OutputToCanvas(Vec2 point) const;
    /// Canvas point of a window position in window coordinates (which differ from output pixels
    /// on high-density screens), clamped to the canvas.
    Vec2 WindowToCanvas(Vec2 point, Vec2 windowSize) const;
    /// Canvas point of an output pixel, beyond the canvas where the pixel lies in the bands.
    Vec2 OutputToCanvasUnclamped(Vec2 point) const;
    /// Canvas point of a touch given as fractions 0..1 of the window, not clamped: a touch in
    /// the bands lies outside the canvas, which the pointer stage needs to know (palms).
    Vec2 TouchToCanvas(Vec2 fraction) const;
    /// The whole output expressed in canvas pixels; contains the canvas.
    Rect VisibleArea() const;
};

} // namespace engine
