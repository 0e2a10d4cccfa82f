#include "engine/platform/web/web_loop.h"

#include "engine/audio/audio_system.h"
#include "engine/draw/canvas_view.h"
#include "engine/draw/sdl_handles.h"
#include "engine/draw/sprite.h"
#include "engine/physics/physics_stage.h"
#include "engine/platform/platform.h"
#include "engine/platform/runner.h"
#include "engine/platform/script_player.h"
#include "engine/platform/sdl/sdl_events.h"
#include "engine/platform/session.h"
#include "engine/scene/log.h"
#include "engine/scene/random.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/trace.h"
#include "engine/scene/world.h"

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

namespace engine {
namespace {

// A frame longer than this (a tab in the background, a stall) counts as this long.
constexpr float kLongestFrame = 0.1f;

// What the page's script (browser.js) says.
EM_JS(int, PageContentArrived, (), { return Module.loContentArrived ? 1 : 0; });
EM_JS(int, PageSoundAllowed, (), { return Module.loSoundAllowed ? Module.loSoundAllowed() : 1; });
EM_JS(void, PageFirstFrame, (), {
    if (Module.loFirstFrame) {
        Module.loFirstFrame();
    }
});
EM_JS(void, PageEnded, (int code), {
    if (Module.loEnded) {
        Module.loEnded(code);
    }
});

// Everything a run keeps between frames, in the order it is built.
struct BrowserRun {
    BrowserRun(const RunOptions& runOptions)
        : options(runOptions), physics(world),
          audio(world, AudioOutput::Device), session{world, options, {}, nullptr, nullptr, {}} {}

    RunOptions options;
    World world;
    PhysicsStage physics;
    AudioSystem audio;
    Session session;
    sdl::WindowPtr window;
    EventTranslator translator;
    double last = 0;
    double frameWork = 0; // milliseconds in the world's frames since the page last asked
    int framesWorked = 0;
    bool drawnOnce = false;
    bool contentArrived = false;
};

// The run lives as long as the page: main returns while the browser goes on calling Frame.
std::unique_ptr<BrowserRun> g_run;

Vec2 PageSize() {
    double w = 0;
    double h = 0;
    emscripten_get_element_css_size("#canvas", &w, &h);
    return {static_cast<float>(std::max(w, 1.0)), static_cast<float>(std::max(h, 1.0))};
}

Vec2 WindowSize(SDL_Window* window) {
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(window, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

// Pictures for the density the canvas draws at (from the next scene on, as on the desktop).
void FollowDrawScale(BrowserRun& run) {
    if (run.options.density) {
        return;
    }
    run.world.Resources().SetDrawScale(
        CanvasView::Fit(run.world.ScreenSize(), run.session.renderer->View().output).scale);
}

void PumpEvents(BrowserRun& run) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        const WindowAction action = run.translator.Translate(
            event, run.session.renderer->View(), WindowSize(run.window.get()), run.session.pointer,
            run.world.GetInput());
        // Hidden and shown come from the page (lo_page_hidden), which also knows a phone held
        // upright and hears of a hidden page while no frame runs to read SDL's queue.
        if (action == WindowAction::Quit) {
            run.world.Quit(0);
        } else if (action == WindowAction::OutputChanged || action == WindowAction::Shown) {
            run.session.renderer->UpdateOutputSize();
            FollowDrawScale(run);
        }
    }
}

// After the first picture is up, the world waits for the page to let it play sound, so that
// nothing the child should hear is played into a muted page.
bool WorldWaits(const BrowserRun& run) {
    return run.drawnOnce && !PageSoundAllowed();
}

// Touches wait in SDL's queue while the rest of the content downloads: the menu plays on, and
// nothing it opens asks for a file that is not there yet. Once it is in, the store looks again.
bool TakesInput(BrowserRun& run) {
    if (run.contentArrived) {
        return true;
    }
    run.contentArrived = PageContentArrived() != 0;
    if (run.contentArrived) {
        ResourceStore& store = run.world.Resources();
        store.SetRoot(store.Root());
    }
    return run.contentArrived;
}

void End(BrowserRun& run) {
    const int code = run.session.Finish();
    emscripten_cancel_main_loop();
    PageEnded(code);
}

void Frame(void* arg) {
    BrowserRun& run = *static_cast<BrowserRun*>(arg);
    if (TakesInput(run)) {
        PumpEvents(run);
    }
    const double now = emscripten_get_now() / 1000.0;
    const float dt = std::min(static_cast<float>(now - run.last), kLongestFrame);
    run.last = now;
    if (WorldWaits(run)) {
        return;
    }
    run.session.BeforeFrame();
    if (run.session.ReachedLimit()) {
        End(run);
        return;
    }
    const double started = emscripten_get_now();
    run.world.Frame(run.drawnOnce ? dt : kHeadlessFrame);
    run.frameWork += emscripten_get_now() - started;
    ++run.framesWorked;
    if (!run.drawnOnce) {
        run.drawnOnce = true;
        PageFirstFrame();
    }
}

bool OpenCanvas(BrowserRun& run, const GameDefinition& game) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        LogError(std::string("Cannot start the video system: ") + SDL_GetError());
        return false;
    }
    const Vec2 page = PageSize();
    run.window.reset(SDL_CreateWindow(game.title.c_str(), SDL_WINDOWPOS_UNDEFINED,
                                      SDL_WINDOWPOS_UNDEFINED, static_cast<int>(page.x),
                                      static_cast<int>(page.y),
                                      SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
    if (!run.window) {
        LogError(std::string("Cannot open the canvas: ") + SDL_GetError());
        return false;
    }
    run.session.renderer = Renderer::ForWindow(run.window.get(), false, true);
    return run.session.renderer != nullptr;
}

} // namespace

// For the page's tests, which play with real touches: where the live object a script name means
// is drawn, in the page's CSS pixels ("x y"), or "" when there is none.
extern "C" EMSCRIPTEN_KEEPALIVE const char* lo_locate(const char* name) {
    static std::string answer;
    answer.clear();
    SceneObject* object = g_run ? FindScriptObject(g_run->world, name) : nullptr;
    if (object && g_run->session.renderer) {
        const CanvasView& view = g_run->session.renderer->View();
        const Vec2 output = view.CanvasToOutput(DrawnCentre(*object));
        const Vec2 window = WindowSize(g_run->window.get());
        answer = std::to_string(output.x * window.x / view.output.x) + " " +
                 std::to_string(output.y * window.y / view.output.y);
    }
    return answer.c_str();
}

// For the page's benchmarks: the mean milliseconds of the world's frames (logic and drawing)
// since the last call, -1 when none ran.
extern "C" EMSCRIPTEN_KEEPALIVE double lo_frame_work() {
    if (!g_run || g_run->framesWorked == 0) {
        return -1;
    }
    const double mean = g_run->frameWork / g_run->framesWorked;
    g_run->frameWork = 0;
    g_run->framesWorked = 0;
    return mean;
}

// The device around the game (app/web/device.js). The browser's back, which never leaves the page,
// is the game's back key for one frame.
extern "C" EMSCRIPTEN_KEEPALIVE void lo_back_key() {
    if (g_run) {
        g_run->world.GetInput().QueueKeyDown("back");
        g_run->world.GetInput().QueueKeyUp("back");
    }
}

// The page hidden (another tab, the phone locked) or the phone held upright: the game waits, as a
// hidden window does on the desktop; back in sight, it goes on from where it stood.
extern "C" EMSCRIPTEN_KEEPALIVE void lo_page_hidden(int hidden) {
    if (!g_run) {
        return;
    }
    if (hidden != 0) {
        g_run->session.Hide();
    } else {
        g_run->session.Show();
        g_run->last = emscripten_get_now() / 1000.0;
    }
}

// The system took the page's touches: what they held is let go, and their late ends, which SDL
// reports as lifts, tap nothing.
extern "C" EMSCRIPTEN_KEEPALIVE void lo_touches_cancelled() {
    if (g_run) {
        g_run->translator.CancelPointers(g_run->session.pointer);
    }
}

int RunInBrowser(const RunOptions& options, const GameDefinition& game) {
    SetTracePrinting(options.trace);
    if (options.seed) {
        SeedRandom(*options.seed);
    }
    g_run = std::make_unique<BrowserRun>(options);
    BrowserRun& run = *g_run;
    if (options.script) {
        ScriptFailure failure;
        run.session.script = ScriptPlayer::Load(*options.script, failure);
        if (!run.session.script) {
            std::fprintf(stderr, "%s\n", failure.message.c_str());
            return failure.exitCode;
        }
    }
    if (const auto refused = SetUpWorld(run.world, options, game)) {
        std::fprintf(stderr, "%s: %s\n", game.name.c_str(), refused->c_str());
        return 2;
    }
    const float density = static_cast<float>(emscripten_get_device_pixel_ratio());
    run.world.Resources().SetDrawScale(options.density.value_or(
        CanvasView::Fit(game.canvas, PageSize() * std::max(density, 1.0f)).scale));
    run.world.SetInputStage(&run.session.pointer);
    run.world.LoadSceneNow(options.scene ? *options.scene : game.firstScene);
    if (!OpenCanvas(run, game)) {
        return 1;
    }
    run.world.SetDrawStage(run.session.renderer.get());
    FollowDrawScale(run);
    SetUrlOpening(true);
    run.last = emscripten_get_now() / 1000.0;
    emscripten_set_main_loop_arg(Frame, &run, 0, false);
    return 0;
}

} // namespace engine
