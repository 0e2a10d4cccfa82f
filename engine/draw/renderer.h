#pragma once
// The renderer: draws the world's hierarchy with SDL, into a window or into memory.
//
// Draw order is the hierarchy's, walked by draw_order.h: an object's drawables in the order
// they were added, then its children in order, then drawables that ask to be drawn above the
// children (particles); objects raised over the rest (draw_on_top.h) come last. Fade groups
// multiply their alpha into everything below them; at alpha 0 that part is skipped.
//
// In memory (headless), the renderer is SDL's software renderer on a canvas-sized surface (or
// one of a given output size, for tests) and draws only when asked (a screenshot), so headless
// runs stay fast. Screenshots are always the canvas (the world's screen size), whatever the
// window's size.
//
// What a frame draws, and when:
// - A window is drawn only when the frame changed: each frame the drawables' quads are
//   recorded (texture and its version, source, corners, colour) and compared with the list on
//   screen. A frame that records the same list is neither drawn nor presented, so a still scene
//   costs only its components' steps; whatever moves, fades, animates or changes a text
//   changes the list.
// - Window events (expose, resize, focus) force the next frame to draw, whole.
// - Only what changed is redrawn: the boxes of the frame diff (frame_diff.h) are cleared and
//   drawn again, clipped, with every quad that reaches them, in order. The software renderer
//   (and in memory) keeps its output between frames, and so does Mesa's software OpenGL on X11
//   (llvmpipe, softpipe: one back buffer, copied to the window at each present). Other OpenGL
//   loses its back buffer at each present, so it draws into a frame kept in a texture of the
//   output's size and presents a copy of that (where the texture cannot be made, every changed
//   frame is drawn whole).
// - A partial redraw gives exactly the pixels of a whole one.
// - OpenGL clips by scissor, which leaves the pixels of what it draws as they are. SDL's
//   software renderer cuts a scaled copy with other rounding than it draws it whole, so there
//   scaled copies are stretched once into a texture of their output size and copied 1:1, which
//   cuts exactly; should that fail, a box grows until the scaled copy lies inside it; and a
//   first quad covering at least half the output (the background) is kept drawn at output size
//   in a layer.
// - A frame that changed over more than half the output, or whose background changed, is
//   redrawn whole.
// - The window is presented whole either way.
// - Accelerated renderers draw the quads of one picture one after another wherever no quad in
//   between shares a pixel with them (draw_batches.h): the same pixels, with fewer switches of
//   the driver's state, each of which Mesa's software OpenGL keeps a copy of until the present.

#include "engine/draw/canvas_view.h"
#include "engine/scene/color.h"
#include "engine/scene/world.h"

#include <filesystem>
#include <memory>
#include <vector>

struct SDL_Window;

namespace engine {

/// How the frames drawn so far were drawn.
struct RedrawCounts {
    /// Frames drawn over the whole output.
    long long whole = 0;
    /// Frames drawn only where they changed.
    long long partial = 0;
    /// Output pixels drawn, all frames together.
    long long pixels = 0;
};

/// Where an accelerated renderer keeps the frame it redraws in part.
enum class FrameStore {
    /// The back buffer where the driver keeps it between presents, else a texture.
    Best,
    /// A texture of the output's size, copied into the back buffer at each present.
    Texture,
};

/// Draws the world; as the draw stage it draws and presents one frame.
class Renderer : public FrameStage {
public:
    /// A renderer for a window: accelerated (or software), with or without vsync; nullptr and a
    /// log line on failure.
    static std::unique_ptr<Renderer> ForWindow(SDL_Window* window, bool software, bool vsync,
                                               FrameStore store = FrameStore::Best);
    /// A renderer that draws into memory; needs no display. Its output is the canvas' size
    /// unless another output size is given (the canvas is then fitted into it, as in a window).
    static std::unique_ptr<Renderer> Offscreen(Vec2 canvasSize = kDefaultCanvas,
                                               Vec2 outputSize = {});
    ~Renderer() override;

    /// Draws and presents the frame when it changed (windowed); does nothing in memory.
    void Run(World& world, float dt) override;
    /// Draws the frame into the output when it differs from the last one drawn (or a redraw
    /// was forced), without presenting; true when it drew.
    bool DrawIfChanged(World& world);
    /// Makes the next frame draw even if nothing in it changed (the window was exposed,
    /// resized or focused).
    void ForceRedraw();
    /// Frames drawn by Run or DrawIfChanged so far.
    long long FramesDrawn() const;
    /// How those frames were drawn: whole or in part, and how many pixels.
    RedrawCounts Redraws() const;
    /// Draws the world into the output now, whole, without presenting.
    void DrawWorld(World& world);
    /// The output's pixels as drawn now, rows from the top; empty (and a log line) when they
    /// cannot be read.
    std::vector<Pixel> ReadOutput() const;
    /// Writes the canvas as drawn now to a PNG file; false (and a log line) on failure.
    bool SaveScreenshot(World& world, const std::filesystem::path& file);
    /// Re-reads the output size (after window events: resizes, density changes).
    void UpdateOutputSize();
    /// The current mapping between canvas and output.
    const CanvasView& View() const;
    /// True once a frame was presented.
    bool HasPresented() const;

    /// Use ForWindow or Offscreen.
    struct Impl;
    explicit Renderer(std::unique_ptr<Impl> impl);

private:
    std::unique_ptr<Impl> m_impl;
};

} // namespace engine
