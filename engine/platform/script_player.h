#pragma once
// Automation scripts: drive a running game from a text file, one command a line.
//
//   wait SECONDS            let game time pass
//   frames N                let N frames run
//   waitfor NAME SECS       let game time pass until the object is live; fail after SECS
//   tap NAME                pointer down on the object's drawn centre, up on the next frame
//   press NAME              pointer down on the object (and held)
//   release NAME            pointer up on the object
//   drag NAME TO_NAME SECS  press on one object, move to another over SECS, release there
//   drag NAME X Y SECS      the same to a canvas point
//   drag X Y TO_X TO_Y SECS the same from one canvas point to another
//   pointer X Y             move the pointer to a canvas point
//   pointer NAME            move the pointer onto the object's drawn centre in one step (a held
//                           pointer carries what it drags there without passing anything)
//   key NAME                a key down for one frame: back, space, return, f11, a to z, 0 to 9
//   screenshot FILE.png     write the canvas as it is now
//   expect TEXT             fail unless a trace line holding TEXT came since the last expect
//   quit                    end the run (the run also ends after the last command)
//   maybe tap NAME ...      tap, press, release, drag or pointer, skipped when an object it
//                           names is not live (for random sessions that cannot know what is on
//                           screen)
//   # ...                   a comment
//
// NAME is a path from a root ("GOPuzzlePanel/Piece1") or the name of any live object; it must
// be live when the command runs. NAME#K is the K-th live object of that name (or path), in
// hierarchy order, counting from 1 ("LetterSlot#3"); NAME alone is NAME#1. Positions are canvas
// pixels, origin bottom-left, y up; they are finite numbers. SECONDS are from 0 to a day
// (86400); N is a whole number from 1 to a day of frames. Pointer commands go through the input
// stage like a finger. A bad script (unreadable, not a regular file, a control byte such as NUL,
// unknown command or key, bad arguments, missing object) ends the run with exit code 2 and
// "file:line: reason"; a failed expect ends it with exit code 1. A FIFO or a device is refused
// without waiting for a writer.

#include "engine/scene/math.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class PointerInput;
class Renderer;
class SceneObject;
class World;

/// Why a script stopped the run.
struct ScriptFailure {
    int exitCode = 2;
    std::string message;
};

/// Plays a script, a little before each frame.
class ScriptPlayer {
public:
    /// Longer files are refused unread; a long soak script is a few hundred kilobytes.
    static constexpr std::size_t kMaxScriptBytes = 8 * 1024 * 1024;

    /// One parsed line.
    struct Command {
        int line = 0;
        std::string verb;
        std::vector<std::string> args;
        std::string rest;
        bool optional = false; ///< written "maybe VERB ...": skipped when its object is not live
    };

    /// Reads and checks a script file.
    static std::unique_ptr<ScriptPlayer> Load(const std::filesystem::path& file,
                                              ScriptFailure& failure);
    /// Reads and checks script text; sourceName names it in messages.
    static std::unique_ptr<ScriptPlayer> Parse(const std::string& text, std::string sourceName,
                                               ScriptFailure& failure);
    ~ScriptPlayer();
    ScriptPlayer(const ScriptPlayer&) = delete;
    ScriptPlayer& operator=(const ScriptPlayer&) = delete;

    /// Queues what the script does in the coming frame; renderer may be null (no screenshots).
    void BeforeFrame(World& world, PointerInput& pointer, Renderer* renderer);
    /// True once every command has run, or quit was read, or it failed.
    bool Finished() const { return m_finished; }
    /// Set when the script failed.
    const std::optional<ScriptFailure>& Failure() const { return m_failure; }

    /// Use Load or Parse.
    ScriptPlayer(std::string sourceName, std::vector<Command> commands);

private:
    struct Running;
    bool Start(const Command& command, World& world, PointerInput& pointer, Renderer* renderer);
    bool Continue(World& world, PointerInput& pointer);
    void Fail(const Command& command, int exitCode, const std::string& reason);

    std::string m_source;
    std::vector<Command> m_commands;
    std::size_t m_next = 0;
    std::unique_ptr<Running> m_running;
    std::vector<std::string> m_seen;
    int m_listener = 0;
    bool m_finished = false;
    std::optional<ScriptFailure> m_failure;
};

/// The live object a script name means ("Prop1", "GOGate/Digit3", "LetterSlot#3"), or null.
SceneObject* FindScriptObject(const World& world, const std::string& name);

} // namespace engine
