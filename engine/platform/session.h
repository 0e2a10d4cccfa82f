#pragma once
// What the windowed and headless loops share: the world, the options, the pointer, the renderer
// each loop makes, and the optional script. A loop owns only how frames are timed and where
// input comes from; everything said here holds for both.

#include "engine/draw/renderer.h"
#include "engine/platform/command_line.h"
#include "engine/platform/script_player.h"
#include "engine/ui/pointer_input.h"

#include <future>
#include <memory>
#include <optional>
#include <string>

namespace engine {

class World;
struct GameDefinition;

/// A fixed frame used by headless runs and as the first windowed frame.
inline constexpr float kHeadlessFrame = 1.0f / 60.0f;

/// One run of the game, from the first scene to the exit code.
struct Session {
    World& world;
    const RunOptions& options;
    PointerInput pointer;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<ScriptPlayer> script;
    /// The first scene, when it is being built on another thread while the window opens.
    std::future<void> firstScene;

    /// Waits until the first scene is built (rethrowing what its building threw); at once when
    /// it was built in place. The world is the loop's alone from then on.
    void AwaitFirstScene();

    /// True when the run should end: quit requested, script finished, frame or time limit met.
    bool ReachedLimit() const;
    /// Lets the script act before the frame runs.
    void BeforeFrame();
    /// True once the script (if any) has played its last line.
    bool ScriptFinished() const { return script && script->Finished(); }
    /// Takes the screenshot asked for and returns the run's exit code: a script failure's, else 2
    /// when the screenshot could not be written (one line), else the world's.
    int Finish();

    /// The game went out of sight (window hidden or minimised, page hidden, app sent to the
    /// background): every pointer that is down is released as cancelled, game time stands
    /// (World::SetPaused) and every sound and narration holds where it is. Every back end calls
    /// this and Show, so the game pauses the same way everywhere.
    void Hide();
    /// In sight again: game time, sounds and narration go on from where they stood.
    void Show();
    bool Hidden() const;
};

/// Ends the process with code at once, unless options ask for a clean exit: every save is on
/// disk by now (settings are written when they change), and what is left (the mixer, the
/// renderer, SDL, the scene) only gives memory back to a process that is ending anyway.
void LeaveUnlessClean(const RunOptions& options, int code);

/// Data folder, content root, the game's services and its scenes, before the first scene loads.
/// Returns the one-line reason the run cannot start (a data folder or content folder named on
/// the command line that cannot be used, a screenshot that could not be written, no content, an
/// unknown scene), or nullopt.
std::optional<std::string> SetUpWorld(World& world, const RunOptions& options,
                                      const GameDefinition& game);

} // namespace engine
