/*
 * Takes a program from its command line to its exit code, running the world without a window.
 * RunMain parses the arguments and passes valid options to RunGame, which prepares a world, loads
 * one scene and steps it until a limit or a quit request. With neither a frame nor a time limit,
 * only a quit request ends the loop.
 */
#include "engine/runner.h"

#include "engine/data_folder.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/trace.h"
#include "engine/world.h"

#include <cstdio>

namespace engine {
namespace {

// Passed to every frame whatever time it really took, so 120 frames stand for two seconds of game
// on a fast or slow machine.
constexpr float kHeadlessFrame = 1.0f / 60.0f;

bool ReachedLimit(const World& world, const RunOptions& options) {
    if (world.QuitRequested()) {
        return true;
    }
    if (options.frames && world.Time().frame >= *options.frames) {
        return true;
    }
    // The slack keeps rounding in the summed frame times from adding a frame after the limit.
    return options.seconds && world.Time().now + 1e-6 >= *options.seconds;
}

void SetUpWorld(World& world, const RunOptions& options, const GameDefinition& game) {
    // Without a data folder the run still goes ahead, with none set on the world.
    if (auto folder = PrivateDataFolder(options.dataDir)) {
        world.SetDataFolder(*folder);
    }
    world.Resources().SetRoot(options.contentDir ? *options.contentDir : game.defaultContentDir);
    if (game.prepareWorld) {
        game.prepareWorld(world);
    }
    if (game.registerScenes) {
        game.registerScenes(world);
    }
}

int RunHeadless(World& world, const RunOptions& options) {
    while (!ReachedLimit(world, options)) {
        world.Frame(kHeadlessFrame);
    }
    return world.ExitCode();
}

} // namespace

int RunGame(const RunOptions& options, const GameDefinition& game) {
    SetTracePrinting(options.trace);
    // Seeded before the world exists, so random draws made while preparing it or loading the scene
    // follow the seed too.
    if (options.seed) {
        SeedRandom(*options.seed);
    }
    World world;
    SetUpWorld(world, options, game);
    world.LoadSceneNow(options.scene ? *options.scene : game.firstScene);
    if (!options.headless) {
        LogInfo("No window back end in this build; running headless.");
    }
    return RunHeadless(world, options);
}

int RunMain(int argc, char** argv, const GameDefinition& game) {
    const std::string program = argc > 0 ? argv[0] : "little-orbit";
    // With argc 3 this copies the two arguments after the program name; with argc 0 the range is
    // empty.
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    auto parsed = ParseCommandLine(args);
    if (auto* error = std::get_if<CommandLineError>(&parsed)) {
        std::fprintf(stderr, "%s: %s\n%s", program.c_str(), error->message.c_str(),
                     Usage(program).c_str());
        return 2;
    }
    // Refers into parsed, which stays alive until RunGame returns.
    const RunOptions& options = std::get<RunOptions>(parsed);
    if (options.help) {
        std::fputs(Usage(program).c_str(), stdout);
        return 0;
    }
    return RunGame(options, game);
}

} // namespace engine
