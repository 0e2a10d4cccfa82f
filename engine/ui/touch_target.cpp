/*
 * Measures touch controls: one function gives the physical size of a canvas pixel on a screen, the
 * other the canvas bounds of an object's tap shapes.
 */
#include "engine/ui/touch_target.h"

#include "engine/draw/canvas_view.h"
#include "engine/draw/drawable.h"
#include "engine/ui/pointer_input.h"

#include <algorithm>
#include <cmath>

namespace engine {

float MillimetresPerCanvasPixel(Vec2 canvas, const TouchScreen& screen) {
    constexpr float kMmPerInch = 25.4f;
    const float diagonal = std::hypot(screen.width, screen.height);
    const float mm = screen.diagonalInches * kMmPerInch;
    // Width and height only set the shape: 4:3 at 10 inches has diagonal 5, so 254 mm gives 203.2
    // by 152.4 mm.
    const Vec2 screenMm{mm * screen.width / diagonal, mm * screen.height / diagonal};
    return CanvasView::Fit(canvas, screenMm).scale;
}

Rect TapArea(const SceneObject& object) {
    bool any = false;
    float left = 0;
    float right = 0;
    float bottom = 0;
    float top = 0;
    for (const Drawable* shape : TapShapes(object)) {
        for (const Vec2& corner : shape->WorldQuad()) {
            // The first corner seeds all four bounds, so the zeros above count only when there are
            // no shapes.
            left = any ? std::min(left, corner.x) : corner.x;
            right = any ? std::max(right, corner.x) : corner.x;
            bottom = any ? std::min(bottom, corner.y) : corner.y;
            top = any ? std::max(top, corner.y) : corner.y;
            any = true;
        }
    }
    return {left, bottom, right - left, top - bottom};
}

} // namespace engine
