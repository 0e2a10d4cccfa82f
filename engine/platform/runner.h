#pragma once
// The game binary's entry: reads the command line, sets up the world and hands it to a back end.
//
// Windowed (platform/sdl/): an SDL window (resizable, high-density aware, --fullscreen or F11)
// and renderer (vsync; --software for SDL's software renderer); frames take the measured time,
// paced by vsync or, failing that, by sleeping up to the target frame rate. Headless
// (--headless, platform/headless/): no window and no display needed; frames of a fixed 1/60 s
// run as fast as they can, and drawing happens in memory only for screenshots. Both take
// --script and --screenshot; URLs are opened only in windowed runs. --windowed undoes an earlier
// --fullscreen. Every run holds its data folder's one-copy lock (instance_lock.h): a second
// windowed start on the same folder logs a line and ends with exit code 0; a headless run waits
// up to headlessLockWait for the folder, then prints one line and ends with exit code 2.

#include "engine/platform/command_line.h"
#include "engine/platform/content_folder.h"
#include "engine/platform/help_text.h"
#include "engine/scene/math.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class World;

/// What a game hands the runner.
struct GameDefinition {
    /// Registers every scene builder of the game.
    std::function<void(World&)> registerScenes;
    /// Called once the world is set up, before the first scene loads (services, hooks).
    std::function<void(World&)> prepareWorld;
    /// Called once this run holds its data folder's one-copy lock, before the first scene
    /// loads: where the game removes what an interrupted run left there. Never called without
    /// the lock, since another copy may be writing in the folder.
    std::function<void(World&)> tidyDataFolder;
    /// How long a headless run waits for a data folder that another copy holds.
    std::chrono::milliseconds headlessLockWait{10000};
    /// The scene the game starts in.
    std::string firstScene;
    /// The environment variable that names the content folder when --content is not given
    /// ("" for none).
    std::string contentEnvironment;
    /// Where the content lies relative to the binary's folder, tried in order after --content
    /// and the environment variable (the build tree's place, the installed tree's place).
    std::vector<std::filesystem::path> contentBesideProgram;
    /// Tried after the places beside the program; empty for none.
    std::filesystem::path defaultContentDir;
    /// What a content folder must hold for the game to start: without it the run ends at once
    /// with one line naming the folders looked in, and exit code 2.
    std::vector<RequiredResource> requiredContent;
    /// The game's short name: its private data folder's name and the program's name in the
    /// usage text when the command line has none. The fallback is only for the engine's demo.
    std::string name = "engine-game";
    /// The version --version prints.
    std::string version = "0";
    /// One line saying what the game is, under the usage line of --help; "" for none.
    std::string summary;
    /// The window's title.
    std::string title = "Engine game";
    /// The window's class (X11's WM_CLASS, Wayland's app id): the desktop entry's
    /// StartupWMClass, so docks group the window under the entry; "" leaves SDL's own.
    std::string windowClass;
    /// The resource path of the window's icon picture (.png); "" for none.
    std::string windowIcon;
    /// The canvas the game draws on, in pixels: the world's screen size.
    Vec2 canvas = kDefaultCanvas;
};

/// Runs the game with parsed options; returns the process exit code.
int RunGame(const RunOptions& options, const GameDefinition& game);

/// What --help says about this game beyond the options: its folders and its scenes (registered
/// into a world made for the purpose).
HelpTopics HelpTopicsOf(const GameDefinition& game);

/// Parses argv and runs the game. Bad input prints the reason and where the options are listed, and
/// returns 2; --help and --version print to stdout and return 0.
int RunMain(int argc, char** argv, const GameDefinition& game);

} // namespace engine
