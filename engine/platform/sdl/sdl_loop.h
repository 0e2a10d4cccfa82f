#pragma once
// The windowed back end: an SDL window (resizable, high-density aware, --fullscreen or F11, see
// window_shape.h; the game's icon and window class; opened for the renderer that draws it, so
// it is mapped once) and renderer (vsync; --software for SDL's software renderer, also chosen
// where OpenGL would only draw in software, see gl_probe.h; --gl overrides). Frames take the
// measured time,
// paced by vsync or, failing that, by sleeping up to the target frame rate. URLs really open
// only here.

#include "engine/scene/math.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct GameDefinition;
struct Session;

/// What the display says before any window opens.
struct DisplayProbe {
    /// True when SDL finds a display to open a window on. Without one SDL would fall back to a
    /// driver that draws nowhere; that counts as a display only when SDL_VIDEODRIVER asked for
    /// it.
    bool found = false;
    /// Screen pixels per canvas pixel the game's window will draw at there: the start window
    /// (or the whole desktop, full screen) in pixels, with the display's pixel density where
    /// SDL gives it (its desktop mode in pixels against its bounds in window units).
    float drawScale = 1;
    /// The output the game's window is expected to draw into, in pixels.
    Vec2 windowPixels;
    /// Keeps SDL's video system up until the window opens, so the display is connected to once.
    std::shared_ptr<void> video;
};

/// Asks SDL about the main display; the video system stays up while the probe is held. The
/// window class is set first, as SDL reads it when its video starts.
DisplayProbe ProbeDisplay(bool fullscreen, Vec2 canvas, std::string_view windowClass = {});

/// The draw scale of a canvas in the window ExpectedWindowPixels gives (the start window when
/// it gives none): pure arithmetic, for the start before the probe and for tests.
/// desktopPixels and desktopBounds are the display's mode (pixels) and bounds (window units).
float ExpectedDrawScale(Vec2 canvas, Vec2 desktopPixels, Vec2 desktopBounds, bool fullscreen);
/// The output the window is expected to have, in pixels, on such a display: the start window
/// at its density, or the desktop full screen; nothing for a full screen of a display not yet
/// probed (no desktop size).
std::optional<Vec2> ExpectedWindowPixels(Vec2 desktopPixels, Vec2 desktopBounds, bool fullscreen);

/// The line printed when there is no display: what happened and how to run instead.
std::string NoDisplayMessage(const GameDefinition& game);

/// Opens the window, runs frames until the session reaches its limit; returns the exit code
/// (2 without a display, 1 when the window or renderer cannot start).
int RunWindowed(Session& session, const GameDefinition& game);

} // namespace engine
