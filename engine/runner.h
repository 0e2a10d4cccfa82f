#pragma once
// The game binary's main loop: reads the command line, sets up the world and runs frames.

#include "engine/command_line.h"

#include <filesystem>
#include <functional>
#include <string>

namespace engine {

class World;

/// What a game hands the runner.
struct GameDefinition {
    /// Registers every scene builder of the game.
    std::function<void(World&)> registerScenes;
    /// Called once the world is set up, before the first scene loads (services, hooks).
    std::function<void(World&)> prepareWorld;
    /// The scene the game starts in.
    std::string firstScene;
    /// The cooked content folder used when --content is not given.
    std::filesystem::path defaultContentDir;
};

/// Runs the game with parsed options; returns the process exit code.
int RunGame(const RunOptions& options, const GameDefinition& game);

/// Parses argv and runs the game. Bad input prints the reason and the usage, and returns 2.
int RunMain(int argc, char** argv, const GameDefinition& game);

} // namespace engine
