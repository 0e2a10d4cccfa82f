#include "engine/platform/sdl/sdl_loop.h"

#include "engine/audio/audio_system.h"
#include "engine/draw/canvas_view.h"
#include "engine/draw/sdl_handles.h"
#include "engine/draw/sprite.h"
#include "engine/draw/texture.h"
#include "engine/platform/platform.h"
#include "engine/platform/runner.h"
#include "engine/platform/sdl/gl_probe.h"
#include "engine/platform/sdl/sdl_events.h"
#include "engine/platform/sdl/window_shape.h"
#include "engine/platform/session.h"
#include "engine/scene/log.h"
#include "engine/scene/trace.h"
#include "engine/scene/world.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace engine {
namespace {

// A frame longer than this (a stall, a window drag) counts as this long.
constexpr float kLongestFrame = 0.1f;
// While the window is out of sight no frame runs; the loop only waits for it to come back.
constexpr int kHiddenWaitMs = 250;
constexpr Vec2 kStartWindow{1280, 720};

// Read when SDL's video starts, so set before the display probe starts it. The window class
// (X11's WM_CLASS, Wayland's app id) is what docks match to the desktop entry; one the user set
// in the environment stays.
void SetVideoHints(std::string_view windowClass) {
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "0");
    if (!windowClass.empty()) {
        const std::string name(windowClass);
        setenv("SDL_VIDEO_X11_WMCLASS", name.c_str(), 0);
        setenv("SDL_VIDEO_WAYLAND_WMCLASS", name.c_str(), 0);
    }
}

// SDL's video part, for the life of a windowed run.
class VideoSystem {
public:
    explicit VideoSystem(std::string_view windowClass) {
        SetVideoHints(windowClass);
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

// SDL falls back to drivers that draw nowhere when it finds no display; a window nobody sees is
// no run at all, unless those drivers were asked for by name (SDL_VIDEODRIVER).
bool IsAskedForOrOnScreen(const char* driver) {
    constexpr std::array<std::string_view, 2> kNowhere{"offscreen", "dummy"};
    if (driver == nullptr) {
        return false;
    }
    if (std::find(kNowhere.begin(), kNowhere.end(), driver) == kNowhere.end()) {
        return true;
    }
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    return asked != nullptr && std::string_view(asked).find(driver) != std::string_view::npos;
}

Vec2 WindowSize(SDL_Window* window) {
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(window, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

// The game's icon on the window, for title bars, docks and window switchers.
void SetIcon(SDL_Window* window, const ResourceStore& store, std::string_view icon) {
    if (icon.empty()) {
        return;
    }
    constexpr std::array<std::string_view, 1> kPng{".png"};
    const auto file = store.Find(icon, kPng);
    const auto texture = file ? Texture::LoadFile(*file) : nullptr;
    const std::span<const Pixel> pixels =
        texture ? texture->TopDownRows() : std::span<const Pixel>{};
    // SDL copies the icon: the surface only lends it the decoded pixels.
    sdl::SurfacePtr picture(texture ? SDL_CreateRGBSurfaceWithFormatFrom(
                                          const_cast<Pixel*>(pixels.data()), texture->StoredWidth(),
                                          texture->StoredHeight(), 32,
                                          texture->StoredWidth() * static_cast<int>(sizeof(Pixel)),
                                          SDL_PIXELFORMAT_RGBA32)
                                    : nullptr);
    if (!picture) {
        LogInfo("The window has no icon: no picture " + std::string(icon) + " in " +
                store.Root().string());
        return;
    }
    SDL_SetWindowIcon(window, picture.get());
}

// Pictures are chosen for the scale the display promised; once the window draws, scenes loaded
// from then on get pictures for the scale it really has (unless --density fixed it).
void FollowDrawScale(Session& session) {
    if (session.options.density) {
        return;
    }
    ResourceStore& store = session.world.Resources();
    const float actual =
        CanvasView::Fit(session.world.ScreenSize(), session.renderer->View().output).scale;
    if (!SameDensityVariants(actual, store.DrawScale())) {
        char line[160];
        std::snprintf(line, sizeof line,
                      "The window draws at %.2f screen pixels per canvas pixel, not %.2f: "
                      "pictures for it from the next scene on.",
                      actual, store.DrawScale());
        LogInfo(line);
    }
    store.SetDrawScale(actual);
}

// The size the renderer draws at, on every change, for scripts and tests that watch the window.
void FollowOutput(Session& session, std::string& shown) {
    session.renderer->UpdateOutputSize();
    FollowDrawScale(session);
    const Vec2 output = session.renderer->View().output;
    char line[64];
    std::snprintf(line, sizeof line, "output %dx%d", static_cast<int>(output.x),
                  static_cast<int>(output.y));
    if (line != shown) {
        shown = line;
        Trace("window", line);
    }
}

SDL_Window* OpenGameWindow(const GameDefinition& game, Uint32 flags) {
    return SDL_CreateWindow(game.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                            static_cast<int>(kStartWindow.x), static_cast<int>(kStartWindow.y),
                            flags);
}

// One open window and what the loop keeps about it.
struct OpenWindow {
    SDL_Window* window;
    WindowShape shape;
    EventTranslator translator;
    std::string output; // the output size last traced
};

void PumpEvents(Session& session, OpenWindow& open) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        const WindowAction action =
            open.translator.Translate(event, session.renderer->View(), WindowSize(open.window),
                                      session.pointer, session.world.GetInput());
        if (action == WindowAction::Quit) {
            session.world.Quit(0);
        } else if (action == WindowAction::ToggleFullscreen) {
            open.shape.ToggleFullscreen();
            FollowOutput(session, open.output);
        } else if (action == WindowAction::Hidden) {
            session.Hide();
        } else if (action == WindowAction::Shown) {
            session.Show();
            FollowOutput(session, open.output);
        } else if (action == WindowAction::OutputChanged) {
            FollowOutput(session, open.output);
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

// The sound device opens behind the first picture: SDL_mixer loads on a thread of its own
// meanwhile, and the loop never waits for it. Once the device is open the effects decode in the
// background. True once nothing is left to open.
bool OpenSoundWhenLoaded(World& world) {
    AudioSystem* audio = AudioSystem::Of(world);
    if (audio == nullptr) {
        return true;
    }
    if (!audio->OpenDeviceWhenLoaded()) {
        return false;
    }
    audio->DecodeInBackground();
    return true;
}

} // namespace

std::optional<Vec2> ExpectedWindowPixels(Vec2 desktopPixels, Vec2 desktopBounds, bool fullscreen) {
    const bool known = desktopPixels.x > 0 && desktopPixels.y > 0;
    if (fullscreen) {
        return known ? std::optional(desktopPixels) : std::nullopt;
    }
    const float density =
        known && desktopBounds.x > 0 ? std::max(desktopPixels.x / desktopBounds.x, 1.0f) : 1.0f;
    return kStartWindow * density;
}

float ExpectedDrawScale(Vec2 canvas, Vec2 desktopPixels, Vec2 desktopBounds, bool fullscreen) {
    return CanvasView::Fit(canvas, ExpectedWindowPixels(desktopPixels, desktopBounds, fullscreen)
                                       .value_or(kStartWindow))
        .scale;
}

DisplayProbe ProbeDisplay(bool fullscreen, Vec2 canvas, std::string_view windowClass) {
    DisplayProbe probe;
    SetVideoHints(windowClass);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return probe;
    }
    probe.found = IsAskedForOrOnScreen(SDL_GetCurrentVideoDriver());
    SDL_DisplayMode mode{};
    SDL_Rect bounds{};
    const bool hasMode = SDL_GetDesktopDisplayMode(0, &mode) == 0;
    const bool hasBounds = SDL_GetDisplayBounds(0, &bounds) == 0;
    const Vec2 pixels =
        hasMode ? Vec2{static_cast<float>(mode.w), static_cast<float>(mode.h)} : Vec2{};
    const Vec2 units =
        hasBounds ? Vec2{static_cast<float>(bounds.w), static_cast<float>(bounds.h)} : Vec2{};
    probe.windowPixels = ExpectedWindowPixels(pixels, units, fullscreen).value_or(kStartWindow);
    probe.drawScale = CanvasView::Fit(canvas, probe.windowPixels).scale;
    probe.video = std::shared_ptr<void>(nullptr, [](void*) { SDL_QuitSubSystem(SDL_INIT_VIDEO); });
    return probe;
}

std::string NoDisplayMessage(const GameDefinition& game) {
    return game.name +
           ": no display found (no X11 or Wayland session to open a window on); run it from a "
           "desktop session, or with --headless";
}

int RunWindowed(Session& session, const GameDefinition& game) {
    VideoSystem video(game.windowClass);
    if (!video.Ok() || !IsAskedForOrOnScreen(SDL_GetCurrentVideoDriver())) {
        std::fprintf(stderr, "%s\n", NoDisplayMessage(game).c_str());
        return 2;
    }
    // Known before the window opens: SDL makes a window that was not opened for OpenGL again
    // (unmapped, destroyed, made anew) when OpenGL draws it.
    const bool software = ChooseSoftwareRenderer(session.options.software, session.options.gl);
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= session.options.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0;
    sdl::WindowPtr window(OpenGameWindow(game, flags | (software ? 0 : SDL_WINDOW_OPENGL)));
    if (!window && !software) {
        // A video driver without OpenGL (SDL's dummy and offscreen ones): the renderer falls
        // back to software.
        window.reset(OpenGameWindow(game, flags));
    }
    if (!window) {
        LogError(std::string("Cannot open the window: ") + SDL_GetError());
        return 1;
    }
    SetIcon(window.get(), session.world.Resources(), game.windowIcon);
    OpenWindow open{window.get(),
                    WindowShape(window.get(), {SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                               static_cast<int>(kStartWindow.x),
                                               static_cast<int>(kStartWindow.y)}),
                    {},
                    {}};
    open.shape.Settle();
    session.renderer = Renderer::ForWindow(window.get(), software, true);
    if (!session.renderer) {
        return 1;
    }
    session.AwaitFirstScene();
    session.world.SetDrawStage(session.renderer.get());
    FollowOutput(session, open.output);
    SetUrlOpening(true);
    Uint64 last = SDL_GetPerformanceCounter();
    float dt = kHeadlessFrame;
    bool soundPending = true;
    while (!session.ReachedLimit()) {
        PumpEvents(session, open);
        if (session.Hidden()) {
            SDL_WaitEventTimeout(nullptr, kHiddenWaitMs);
            last = SDL_GetPerformanceCounter();
            continue;
        }
        session.BeforeFrame();
        if (session.ScriptFinished()) {
            break;
        }
        session.world.Frame(dt);
        // The first picture is up: SDL_mixer loads behind the frames from now on, so that its
        // libraries never add to the first frame's memory, and the device opens once it has.
        if (soundPending) {
            soundPending = !OpenSoundWhenLoaded(session.world);
        }
        PaceFrame(last, session.world.Time().targetFrameRate);
        const Uint64 now = SDL_GetPerformanceCounter();
        dt =
            std::min(static_cast<float>(now - last) / SDL_GetPerformanceFrequency(), kLongestFrame);
        last = now;
    }
    const int code = session.Finish();
    LeaveUnlessClean(session.options, code);
    SetUrlOpening(false);
    session.world.SetDrawStage(nullptr);
    session.renderer.reset();
    return code;
}

} // namespace engine
