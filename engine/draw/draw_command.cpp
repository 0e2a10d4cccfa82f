#include "engine/draw/draw_command.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {
namespace {

// Output pixels a turned quad may reach beyond its exact corners: the rotator sizes its
// scratch surface up to whole pixels on each side and smooths the edges.
constexpr int kTurnedMargin = 3;
// One pixel beyond a plain copy's rectangle, for the truncation of its corner.
constexpr int kCopyMargin = 1;

PixelBox Around(float x0, float y0, float x1, float y1, int margin) {
    return {static_cast<int>(std::floor(x0)) - margin, static_cast<int>(std::floor(y0)) - margin,
            static_cast<int>(std::ceil(x1)) + margin, static_cast<int>(std::ceil(y1)) + margin};
}

SDL_Rect SourcePixels(const DrawCommand& command) {
    if (!command.Textured()) {
        return {0, 0, 1, 1};
    }
    // Engine rectangles have y up from the bottom, in the picture's own pixels; SDL's go down
    // from the top, in the stored ones.
    const Rect s = command.source;
    const auto d = static_cast<float>(command.texture->Density());
    return {static_cast<int>(std::lround(s.x * d)),
            static_cast<int>(std::lround((command.texture->Height() - s.y - s.height) * d)),
            static_cast<int>(std::lround(s.width * d)),
            static_cast<int>(std::lround(s.height * d))};
}

bool InsideTexture(const SDL_Rect& pixels, const DrawCommand& command) {
    const int w = command.Textured() ? command.texture->StoredWidth() : 1;
    const int h = command.Textured() ? command.texture->StoredHeight() : 1;
    return pixels.x >= 0 && pixels.y >= 0 && pixels.x + pixels.w <= w && pixels.y + pixels.h <= h;
}

// Pixels certainly inside a rectangle that SDL cuts to whole pixels by truncation.
PixelBox Inside(const SDL_FRect& t) {
    return {static_cast<int>(std::ceil(t.x)) + 1, static_cast<int>(std::ceil(t.y)) + 1,
            static_cast<int>(std::floor(t.x + t.w)) - 1,
            static_cast<int>(std::floor(t.y + t.h)) - 1};
}

bool Solid(const DrawCommand& command) {
    return Tint(command.color).a == 255 && (!command.Textured() || command.texture->Opaque());
}

} // namespace

SDL_Color Tint(Color color) {
    auto channel = [](float v) {
        return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    return {channel(color.r), channel(color.g), channel(color.b), channel(color.a)};
}

Placement Place(const DrawCommand& command, const CanvasView& view) {
    Placement placed;
    placed.pixels = SourcePixels(command);
    // Corners in output pixels: bottom-left, bottom-right, top-right, top-left.
    std::array<Vec2, 4> o;
    for (std::size_t i = 0; i < 4; ++i) {
        o[i] = view.CanvasToOutput(command.quad[i]);
    }
    const Vec2 along = o[1] - o[0];
    const Vec2 up = o[3] - o[0];
    const float width = std::hypot(along.x, along.y);
    const float height = std::hypot(up.x, up.y);
    if (width <= 0 || height <= 0) {
        return placed;
    }
    placed.visible = true;
    const Vec2 centre = (o[0] + o[2]) * 0.5f;
    placed.target = {centre.x - width * 0.5f, centre.y - height * 0.5f, width, height};
    placed.angle = std::atan2(along.y, along.x) * 180.0 / 3.14159265358979323846;
    // With y down, an unmirrored quad turns clockwise from "along" to "up".
    placed.mirrored = along.x * up.y - along.y * up.x > 0;

    const SDL_FRect& t = placed.target;
    if (placed.mirrored || placed.angle != 0.0) {
        const auto [left, right] = std::minmax({o[0].x, o[1].x, o[2].x, o[3].x});
        const auto [top, bottom] = std::minmax({o[0].y, o[1].y, o[2].y, o[3].y});
        placed.bounds = Around(left, top, right, bottom, kTurnedMargin);
        return placed;
    }
    placed.bounds = Around(t.x, t.y, t.x + t.w, t.y + t.h, kCopyMargin);
    placed.filled = !command.Textured();
    const bool unscaled = static_cast<int>(t.w) == placed.pixels.w &&
                          static_cast<int>(t.h) == placed.pixels.h &&
                          InsideTexture(placed.pixels, command);
    placed.clipsExactly = placed.filled || unscaled;
    if (Solid(command) && InsideTexture(placed.pixels, command)) {
        placed.covers = Inside(t);
        if (placed.covers.Empty()) {
            placed.covers = {};
        }
    }
    return placed;
}

} // namespace engine
