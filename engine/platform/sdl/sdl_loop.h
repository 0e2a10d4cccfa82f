#pragma once
// The windowed back end: an SDL window (resizable, high-density aware, --fullscreen or F11) and
// renderer (vsync; --software for SDL's software renderer, also chosen where OpenGL would only
// draw in software, see gl_probe.h; --gl overrides). Frames take the measured time,
// paced by vsync or, failing that, by sleeping up to the target frame rate. URLs really open
// only here.

#include <string>

namespace engine {

struct GameDefinition;
struct Session;

/// True when SDL finds a display to open a window on. Without one SDL would fall back to a
/// driver that draws nowhere; that counts as a display only when SDL_VIDEODRIVER asked for it.
bool FindsADisplay();

/// The line printed when there is no display: what happened and how to run instead.
std::string NoDisplayMessage(const GameDefinition& game);

/// Opens the window, runs frames until the session reaches its limit; returns the exit code
/// (2 without a display, 1 when the window or renderer cannot start).
int RunWindowed(Session& session, const GameDefinition& game);

} // namespace engine
