#pragma once
// The headless back end: no window and no display; frames of a fixed 1/60 s run as fast as
// they can, and drawing happens in memory only, for screenshots.

namespace engine {

struct Session;

/// Runs frames until the session reaches its limit; returns the exit code.
int RunHeadless(Session& session);

} // namespace engine
