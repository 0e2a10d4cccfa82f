/*
 * Runs a session without a window, stepping the world by a fixed time and drawing offscreen until
 * a limit or the script ends it.
 */
#include "engine/platform/headless/headless_loop.h"

#include "engine/platform/session.h"
#include "engine/scene/world.h"

namespace engine {

int RunHeadless(Session& session) {
    session.renderer = Renderer::Offscreen(session.world.ScreenSize());
    session.world.SetDrawStage(session.renderer.get());
    while (!session.ReachedLimit()) {
        session.BeforeFrame();
        // Tested before the step, so a finished script gets no further frame.
        if (session.ScriptFinished()) {
            break;
        }
        session.world.Frame(kHeadlessFrame);
    }
    const int code = session.Finish();
    LeaveUnlessClean(session.options, code);
    return code;
}

} // namespace engine
