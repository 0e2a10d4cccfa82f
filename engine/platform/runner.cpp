#include "engine/platform/runner.h"

#include "engine/audio/audio_system.h"
#include "engine/draw/picture_prefetch.h"
#include "engine/draw/sprite.h"
#include "engine/draw/texture.h"
#include "engine/physics/physics_stage.h"
#include "engine/platform/headless/headless_loop.h"
#include "engine/platform/instance_lock.h"
#include "engine/platform/sdl/sdl_loop.h"
#include "engine/platform/session.h"
#include "engine/platform/web/web_loop.h"
#include "engine/scene/log.h"
#include "engine/scene/random.h"
#include "engine/scene/trace.h"
#include "engine/scene/world.h"

#include <chrono>
#include <cstdio>
#include <future>
#include <memory>
#include <new>
#include <optional>
#include <system_error>

namespace engine {
#ifndef __EMSCRIPTEN__
namespace {

// Every run holds its data folder's one-copy lock for its whole life, so two runs never write
// one save file at once. A windowed start tries once: a second copy started from the desktop
// ends quietly. A headless run waits a little, so runs started together on one folder take
// turns, then refuses. A lock that cannot be taken at all (a read-only folder, no folder) is
// one line and the game runs unguarded rather than not at all.
struct OneCopy {
    std::unique_ptr<InstanceLock> lock; ///< set while this run holds the lock
    std::optional<int> endWith;         ///< set when this start should end at once
};

OneCopy TakeOneCopyLock(const World& world, const GameDefinition& game, bool headless) {
    if (world.DataFolder().empty()) {
        LogInfo("No data folder to lock; a second copy would not be stopped.");
        return {};
    }
    const auto file = world.DataFolder() / (game.name + ".lock");
    auto lock = std::make_unique<InstanceLock>(file, headless ? game.headlessLockWait
                                                              : std::chrono::milliseconds(0));
    if (lock->Outcome() == InstanceLock::State::HeldElsewhere) {
        if (!headless) {
            LogInfo(game.title + " is already running on " + world.DataFolder().string() +
                    "; this start ends.");
            return {nullptr, 0};
        }
        std::fprintf(stderr,
                     "%s: another copy still uses the data folder %s after %.1f s; this run ends\n",
                     game.name.c_str(), world.DataFolder().c_str(),
                     std::chrono::duration<double>(game.headlessLockWait).count());
        return {nullptr, 2};
    }
    if (lock->Outcome() == InstanceLock::State::Unavailable) {
        LogInfo("Cannot lock " + file.string() + "; a second copy would not be stopped.");
        return {};
    }
    return {std::move(lock), std::nullopt};
}

// The first scene is built on a thread of its own while the display is probed and the window
// and renderer open: it touches only the world and decoders (never video or GL), the window
// loop waits for it before the world's first frame, and it starts decoding the pictures the
// scene shows, its background stretched for the window's expected output when that is known.
void StartBuildingFirstScene(Session& session, const std::string& firstScene,
                             std::optional<Vec2> windowPixels) {
    World& world = session.world;
    PrepareDecoders();
    try {
        session.firstScene = std::async(std::launch::async, [&world, firstScene, windowPixels] {
            world.LoadSceneNow(firstScene);
            PrefetchDrawnPictures(world, windowPixels);
        });
    } catch (const std::system_error& error) {
        // No thread to spare (an address-space limit): the scene is built before the window.
        LogInfo(std::string("Cannot start a thread to build the first scene (") + error.what() +
                "); building it first");
        world.LoadSceneNow(firstScene);
    }
}

} // namespace
#endif

int RunGame(const RunOptions& options, const GameDefinition& game) {
#ifdef __EMSCRIPTEN__
    return RunInBrowser(options, game); // the page runs the frames from here on
#else
    SetTracePrinting(options.trace);
    if (options.seed) {
        SeedRandom(*options.seed);
    }
    World world;
    // Physics and sound last the whole run and are in place before the first scene is built.
    // The sound device opens only once the window shows its first picture (the windowed loop),
    // so that without a display its reason is the only thing printed, and SDL_mixer's libraries
    // never add to the first frame's memory.
    PhysicsStage physics(world);
    AudioSystem audio(world,
                      options.headless ? AudioOutput::Silent : AudioOutput::DeviceWhenOpened);
    Session session{world, options, {}, nullptr, nullptr, {}};
    if (options.script) {
        ScriptFailure failure;
        session.script = ScriptPlayer::Load(*options.script, failure);
        if (!session.script) {
            std::fprintf(stderr, "%s\n", failure.message.c_str());
            return failure.exitCode;
        }
    }
    if (const auto refused = SetUpWorld(world, options, game)) {
        std::fprintf(stderr, "%s: %s\n", game.name.c_str(), refused->c_str());
        return 2;
    }
    // Pictures are chosen for the scale the window is expected to draw at: before the display
    // is probed, the start window's on a display of ordinary density (1 headless).
    const float expected =
        options.headless ? 1.0f : ExpectedDrawScale(game.canvas, {}, {}, options.fullscreen);
    world.Resources().SetDrawScale(options.density.value_or(expected));
    const OneCopy oneCopy = TakeOneCopyLock(world, game, options.headless);
    if (oneCopy.endWith) {
        return *oneCopy.endWith;
    }
    // Only the holder may tidy: another copy's save may be half-way through its temporary file.
    if (oneCopy.lock && game.tidyDataFolder) {
        game.tidyDataFolder(world);
    }
    world.SetInputStage(&session.pointer);
    const std::string firstScene = options.scene ? *options.scene : game.firstScene;
    // Held until the run ends: SDL's video stays up from the probe to the window.
    DisplayProbe display;
    if (options.headless) {
        // Built in place: headless runs stay one thread and decode only what they read.
        world.LoadSceneNow(firstScene);
    } else {
        // Starting SDL's video is the longest wait of a windowed start: the first scene is
        // built meanwhile.
        StartBuildingFirstScene(session, firstScene,
                                ExpectedWindowPixels({}, {}, options.fullscreen));
        display = ProbeDisplay(options.fullscreen, game.canvas, game.windowClass);
        if (!display.found) {
            session.AwaitFirstScene();
            world.SetInputStage(nullptr);
            std::fprintf(stderr, "%s\n", NoDisplayMessage(game).c_str());
            return 2;
        }
        if (!options.density && !SameDensityVariants(expected, display.drawScale)) {
            // A display of high density: the scene is built again with its pictures.
            session.AwaitFirstScene();
            world.Resources().SetDrawScale(display.drawScale);
            StartBuildingFirstScene(session, firstScene, display.windowPixels);
        }
    }
    const int code = options.headless ? RunHeadless(session) : RunWindowed(session, game);
    session.AwaitFirstScene(); // a window that failed to open returns before waiting
    world.SetInputStage(nullptr);
    world.SetDrawStage(nullptr);
    return code;
#endif
}

HelpTopics HelpTopicsOf(const GameDefinition& game) {
    HelpTopics topics;
    topics.summary = game.summary;
    topics.contentEnvironment = game.contentEnvironment;
    topics.contentBesideProgram = game.contentBesideProgram;
    topics.defaultContentDir = game.defaultContentDir;
    topics.dataFolderName = game.name;
    World world;
    if (game.registerScenes) {
        game.registerScenes(world);
    }
    topics.scenes = world.SceneNames();
    topics.firstScene = game.firstScene;
    return topics;
}

int RunMain(int argc, char** argv, const GameDefinition& game) {
    // The name it was started by, without its folder: the build tree's path has no place in
    // the help or in the manual page made from it.
    const std::string started = argc > 0 ? std::filesystem::path(argv[0]).filename().string() : "";
    const std::string program = started.empty() ? game.name : started;
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    auto parsed = ParseCommandLine(args);
    if (auto* error = std::get_if<CommandLineError>(&parsed)) {
        std::fprintf(stderr, "%s: %s\n%s\n", program.c_str(), error->message.c_str(),
                     UsageHint(program).c_str());
        return 2;
    }
    const RunOptions& options = std::get<RunOptions>(parsed);
    if (options.help) {
        std::fputs(HelpText(program, HelpTopicsOf(game)).c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("%s\n", VersionLine(program, game.version).c_str());
        return 0;
    }
    // Under an address-space limit memory or a thread can run out anywhere: one line, not an
    // abort.
    try {
        return RunGame(options, game);
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "%s: out of memory; this start ends\n", program.c_str());
    } catch (const std::system_error& error) {
        std::fprintf(stderr, "%s: %s; this start ends\n", program.c_str(), error.what());
    }
    return 2;
}

} // namespace engine
