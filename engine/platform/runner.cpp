#include "engine/platform/runner.h"

#include "engine/audio/audio_system.h"
#include "engine/draw/renderer.h"
#include "engine/draw/sdl_handles.h"
#include "engine/physics/physics_stage.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/platform.h"
#include "engine/platform/script_player.h"
#include "engine/platform/sdl_events.h"
#include "engine/scene/log.h"
#include "engine/scene/random.h"
#include "engine/scene/trace.h"
#include "engine/scene/world.h"
#include "engine/ui/pointer_input.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>

namespace engine {
namespace {

constexpr float kHeadlessFrame = 1.0f / 60.0f;
// A frame longer than this (a stall, a window drag) counts as this long.
constexpr float kLongestFrame = 0.1f;
constexpr int kStartWidth = 1280;
constexpr int kStartHeight = 720;

bool ReachedLimit(const World& world, const RunOptions& options, const ScriptPlayer* script) {
    if (world.QuitRequested() || (script && script->Finished())) {
        return true;
    }
    if (options.frames && world.Time().frame >= *options.frames) {
        return true;
    }
    return options.seconds && world.Time().now + 1e-6 >= *options.seconds;
}

void SetUpWorld(World& world, const RunOptions& options, const GameDefinition& game) {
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

// SDL's video part, for the life of a windowed run.
class VideoSystem {
public:
    VideoSystem() {
        SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
        SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "0");
        m_ok = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
        if (!m_ok) {
            LogError(std::string("Cannot start the video system: ") + SDL_GetError());
        }
    }
    ~VideoSystem() {
        if (m_ok) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        }
    }
    VideoSystem(const VideoSystem&) = delete;
    VideoSystem& operator=(const VideoSystem&) = delete;
    bool Ok() const { return m_ok; }

private:
    bool m_ok = false;
};

// What both loops share: the world's stages and the optional script.
struct Session {
    World& world;
    const RunOptions& options;
    PointerInput pointer;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<ScriptPlayer> script;

    void BeforeFrame() {
        if (script) {
            script->BeforeFrame(world, pointer, renderer.get());
        }
    }
    int Finish() {
        if (options.screenshot && renderer) {
            renderer->SaveScreenshot(world, *options.screenshot);
        }
        if (script && script->Failure()) {
            std::fprintf(stderr, "%s\n", script->Failure()->message.c_str());
            return script->Failure()->exitCode;
        }
        return world.ExitCode();
    }
};

int RunHeadless(Session& session) {
    session.renderer = Renderer::Offscreen(session.world.ScreenSize());
    session.world.SetDrawStage(session.renderer.get());
    while (!ReachedLimit(session.world, session.options, session.script.get())) {
        session.BeforeFrame();
        if (session.script && session.script->Finished()) {
            break;
        }
        session.world.Frame(kHeadlessFrame);
    }
    return session.Finish();
}

Vec2 WindowSize(SDL_Window* window) {
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(window, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

void ToggleFullscreen(SDL_Window* window) {
    const bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void PumpEvents(Session& session, SDL_Window* window, EventTranslator& translator) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        const WindowAction action =
            translator.Translate(event, session.renderer->View(), WindowSize(window),
                                 session.pointer, session.world.GetInput());
        if (action == WindowAction::Quit) {
            session.world.Quit(0);
        } else if (action == WindowAction::ToggleFullscreen) {
            ToggleFullscreen(window);
        } else if (action == WindowAction::OutputChanged) {
            session.renderer->UpdateOutputSize();
        }
    }
}

// Sleeps what is left of the frame when vsync did not already hold the frame back.
void PaceFrame(Uint64 frameStart, int targetFrameRate) {
    const double target = 1.0 / std::max(targetFrameRate, 1);
    const double spent = static_cast<double>(SDL_GetPerformanceCounter() - frameStart) /
                         SDL_GetPerformanceFrequency();
    if (spent + 0.001 < target) {
        SDL_Delay(static_cast<Uint32>((target - spent) * 1000.0));
    }
}

int RunWindowed(Session& session, const GameDefinition& game) {
    VideoSystem video;
    if (!video.Ok()) {
        return 1;
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= session.options.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0;
    sdl::WindowPtr window(SDL_CreateWindow(game.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                           SDL_WINDOWPOS_CENTERED, kStartWidth, kStartHeight,
                                           flags));
    if (!window) {
        LogError(std::string("Cannot open the window: ") + SDL_GetError());
        return 1;
    }
    session.renderer = Renderer::ForWindow(window.get(), session.options.software, true);
    if (!session.renderer) {
        return 1;
    }
    session.world.SetDrawStage(session.renderer.get());
    SetUrlOpening(true);
    EventTranslator translator;
    Uint64 last = SDL_GetPerformanceCounter();
    float dt = kHeadlessFrame;
    while (!ReachedLimit(session.world, session.options, session.script.get())) {
        PumpEvents(session, window.get(), translator);
        session.BeforeFrame();
        if (session.script && session.script->Finished()) {
            break;
        }
        session.world.Frame(dt);
        PaceFrame(last, session.world.Time().targetFrameRate);
        const Uint64 now = SDL_GetPerformanceCounter();
        dt =
            std::min(static_cast<float>(now - last) / SDL_GetPerformanceFrequency(), kLongestFrame);
        last = now;
    }
    const int code = session.Finish();
    SetUrlOpening(false);
    session.world.SetDrawStage(nullptr);
    session.renderer.reset();
    return code;
}

} // namespace

int RunGame(const RunOptions& options, const GameDefinition& game) {
    SetTracePrinting(options.trace);
    if (options.seed) {
        SeedRandom(*options.seed);
    }
    World world;
    // Physics and sound last the whole run and are in place before the first scene is built.
    PhysicsStage physics(world);
    AudioSystem audio(world, options.headless ? AudioOutput::Silent : AudioOutput::Device);
    Session session{world, options, {}, nullptr, nullptr};
    if (options.script) {
        ScriptFailure failure;
        session.script = ScriptPlayer::Load(*options.script, failure);
        if (!session.script) {
            std::fprintf(stderr, "%s\n", failure.message.c_str());
            return failure.exitCode;
        }
    }
    SetUpWorld(world, options, game);
    world.SetInputStage(&session.pointer);
    world.LoadSceneNow(options.scene ? *options.scene : game.firstScene);
    const int code = options.headless ? RunHeadless(session) : RunWindowed(session, game);
    world.SetInputStage(nullptr);
    world.SetDrawStage(nullptr);
    return code;
}

int RunMain(int argc, char** argv, const GameDefinition& game) {
    const std::string program = argc > 0 ? argv[0] : "little-orbit";
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    auto parsed = ParseCommandLine(args);
    if (auto* error = std::get_if<CommandLineError>(&parsed)) {
        std::fprintf(stderr, "%s: %s\n%s", program.c_str(), error->message.c_str(),
                     Usage(program).c_str());
        return 2;
    }
    const RunOptions& options = std::get<RunOptions>(parsed);
    if (options.help) {
        std::fputs(Usage(program).c_str(), stdout);
        return 0;
    }
    return RunGame(options, game);
}

} // namespace engine
