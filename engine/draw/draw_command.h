#pragma once
// One quad as a drawable asked for it, and where SDL will draw it on the output; private to the
// renderer.
//
// The placement mirrors the software renderer's own rules (SDL 2.26): a quad that is neither
// turned nor mirrored is a plain copy, whose target is cut to whole pixels by truncation and
// which is scaled straight into the output when its size differs from its source's. Clipping
// such a scaled copy makes SDL round its source again, so it draws other pixels (see the
// clipped-blit test): a partial redraw must not cut it as it is. Unscaled copies, and turned or
// mirrored quads (scaled and turned in a scratch surface, then copied 1:1), clip exactly, and
// so do plain colour rectangles when filled as such rather than stretched from a white pixel.

#include "engine/draw/canvas_view.h"
#include "engine/draw/dirty_area.h"
#include "engine/draw/drawable.h"
#include "engine/draw/texture.h"

#include <SDL.h>

#include <cstdint>
#include <memory>

namespace engine {

/// One quad to draw; a frame is the list of them in order.
struct DrawCommand {
    std::shared_ptr<Texture> texture;
    std::uint64_t version = 0;
    Rect source;
    Quad quad;
    Color color;

    bool Textured() const { return texture && texture->Width() > 0 && texture->Height() > 0; }

    friend bool operator==(const DrawCommand&, const DrawCommand&) = default;
};

/// Where a command lands on the output.
struct Placement {
    /// Source in texture pixels, rows from the top (the white pixel for untextured quads).
    SDL_Rect pixels{0, 0, 1, 1};
    /// The unturned target rectangle in output pixels, centred on the quad's centre.
    SDL_FRect target{};
    /// Degrees clockwise.
    double angle = 0;
    bool mirrored = false;
    /// True for plain colour quads that are neither turned nor mirrored: filled as rectangles.
    bool filled = false;
    /// False for quads of no size, which draw nothing.
    bool visible = false;
    /// Every output pixel the quad may write.
    PixelBox bounds;
    /// False when clipping the quad changes the pixels it draws (a scaled plain copy).
    bool clipsExactly = true;
    /// Output pixels the quad paints over completely, whatever lies beneath (empty unless it
    /// is opaque, unturned and unmirrored).
    PixelBox covers;
};

/// The colour in 8-bit channels.
SDL_Color Tint(Color color);

/// Where the command lands on an output seen through the view.
Placement Place(const DrawCommand& command, const CanvasView& view);

} // namespace engine
