#pragma once
// The browser back end (the WebAssembly build): the page is the window. The frames are the
// browser's animation frames (emscripten_set_main_loop: no blocking loop, no sleeping); the
// canvas fills the page at the device's pixel density and follows a resize or a rotation,
// through SDL's own handling of a resizable window. The data folder is the page's IndexedDB
// folder, loaded before main runs and written back after every save (browser.js). The frames
// of the world hold still while the page waits for the first gesture that lets it play sound,
// and touches wait while the content beyond the menu's still downloads. A quit stops the frames
// and hands the exit code to the page, which may close itself if the browser lets it.

namespace engine {

struct GameDefinition;
struct RunOptions;

/// Sets the world up, builds the first scene and hands the frames to the browser. Returns at
/// once: 0 while the game runs on, or the exit code of a start that failed (2 for a bad
/// set-up, 1 when the canvas or its renderer cannot start).
int RunInBrowser(const RunOptions& options, const GameDefinition& game);

} // namespace engine
