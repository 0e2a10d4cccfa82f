/*
 * Fit works out one scale and offset, and the other methods apply them forwards or backwards,
 * flipping y between the canvas (up) and the output (down).
 */
#include "engine/draw/canvas_view.h"

#include <algorithm>

namespace engine {

CanvasView CanvasView::Fit(Vec2 canvas, Vec2 output) {
    CanvasView view;
    view.canvas = canvas;
    view.output = output;
    // An empty size keeps scale 1 and no offset, avoiding a division by zero.
    if (canvas.x <= 0 || canvas.y <= 0 || output.x <= 0 || output.y <= 0) {
        return view;
    }
    // The smaller ratio makes both sides fit: 800x600 in 1920x1080 gives min(2.4, 1.8) = 1.8 and
    // an offset of (240, 0).
    view.scale = std::min(output.x / canvas.x, output.y / canvas.y);
    view.offset = {(output.x - canvas.x * view.scale) * 0.5f,
                   (output.y - canvas.y * view.scale) * 0.5f};
    return view;
}

Vec2 CanvasView::CanvasToOutput(Vec2 point) const {
    return {offset.x + point.x * scale, offset.y + (canvas.y - point.y) * scale};
}

Vec2 CanvasView::OutputToCanvas(Vec2 point) const {
    const Vec2 canvasPoint = OutputToCanvasUnclamped(point);
    return {std::clamp(canvasPoint.x, 0.0f, canvas.x), std::clamp(canvasPoint.y, 0.0f, canvas.y)};
}

Vec2 CanvasView::OutputToCanvasUnclamped(Vec2 point) const {
    const float s = scale > 0 ? scale : 1;
    return {(point.x - offset.x) / s, canvas.y - (point.y - offset.y) / s};
}

Vec2 CanvasView::WindowToCanvas(Vec2 point, Vec2 windowSize) const {
    // A 960-wide window with a 1920-wide output doubles x.
    const float rx = windowSize.x > 0 ? output.x / windowSize.x : 1;
    const float ry = windowSize.y > 0 ? output.y / windowSize.y : 1;
    return OutputToCanvas({point.x * rx, point.y * ry});
}

Vec2 CanvasView::TouchToCanvas(Vec2 fraction) const {
    return OutputToCanvasUnclamped({fraction.x * output.x, fraction.y * output.y});
}

Rect CanvasView::VisibleArea() const {
    const float s = scale > 0 ? scale : 1;
    const float width = output.x / s;
    const float height = output.y / s;
    // The y is the output's bottom edge: 800x600 in 800x800 gives -(800 - 600 - 100) = -100.
    return {-offset.x / s, -(height - canvas.y - offset.y / s), width, height};
}

} // namespace engine
