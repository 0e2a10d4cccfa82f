#pragma once
// The windowed back end: an SDL window (resizable, high-density aware, --fullscreen or F11) and
// renderer (vsync; --software for SDL's software renderer, also chosen where OpenGL would only
// draw in software, see gl_probe.h; --gl overrides). Frames take the measured time,
// paced by vsync or, failing that, by sleeping up to the target frame rate. URLs really open
// only here.

namespace engine {

struct GameDefinition;
struct Session;

/// Opens the window, runs frames until the session reaches its limit; returns the exit code
/// (1 when the video system, window or renderer cannot start).
int RunWindowed(Session& session, const GameDefinition& game);

} // namespace engine
