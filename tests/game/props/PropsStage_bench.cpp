// The props stage's busiest frame: seven props drifting, one of them held and animating, every
// sparkle playing and punches running on the body and the items. Prints the median and the
// 99th percentile of the frame time, logic alone (headless) and with drawing into a 1920x1080
// window with the renderer the game would choose there (run it under Xvfb:
// xvfb-run -a -s "-screen 0 1920x1080x24" build/tests/game/game_props_bench; taskset -c 0 for
// one core). Not a test: it prints figures for the reader.
//   game_props_bench [--software | --gl] [frames]      default 3000 frames per figure

#include "game/flow/GameScene.h"
#include "game/props/PropController.h"

#include "core/EventManager.h"
#include "core/SaveFile.h"

#include "tests/support/TempFolder.h"

#include "engine/draw/particle_emitter.h"
#include "engine/draw/renderer.h"
#include "engine/physics/physics_stage.h"
#include "engine/platform/sdl/gl_probe.h"
#include "engine/scene/log.h"
#include "engine/scene/random.h"
#include "engine/scene/tween.h"
#include "engine/scene/world.h"
#include "engine/ui/pointer_input.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr float kFrame = 1.0F / 60.0F;
constexpr int kBusyEvery = 45; // frames between new sparkles and punches
constexpr int kWarmUpFrames = 120;

struct Figures {
    double medianMs = 0;
    double p99Ms = 0;
    int props = 0;
    bool held = false;
    std::size_t particles = 0; ///< most alive in one frame
    std::size_t tweens = 0;    ///< most running in one frame
};

// The game scene of Mercury, past the puzzle and the seventh release, with Prop1 held.
class Stage {
public:
    Stage() : m_physics(m_world) {
        gameDataSerialize record = gameDataSerialize::FirstRunDefaults();
        record.intLevels = 2;
        if (SaveFile::Save(m_data.Path() / "datafiles.dat", record)) {
            std::fprintf(stderr, "cannot write the save file\n");
            std::exit(2);
        }
        m_world.SetDataFolder(m_data.Path());
        m_world.Resources().SetRoot(LO_CONTENT_DIR);
        m_world.SetInputStage(&m_pointer);
        game::RegisterGameScene(m_world);
        m_world.RegisterScene("MainMenu", [](engine::World& w) { w.CreateObject("Stub"); });
        engine::SeedRandom(11);
        m_world.LoadSceneNow("Game");
        m_world.Frame(kFrame);
        for (int n = 1; n <= 4; ++n) {
            EventManager::TriggerEvent("PuzzlePiceInPlace",
                                       EventPayload::TextMap{{0, "Slot" + std::to_string(n)}});
        }
        m_world.Advance(11.2, kFrame);
        m_props = m_world.FindAllActive<PropController>();
        if (!m_props.empty()) {
            const engine::Vec3 held = m_props.front()->Object().WorldPosition();
            m_pointer.Queue(engine::PointerAction::Down, {held.x, held.y});
            m_world.Frame(kFrame);
        }
    }
    ~Stage() { m_world.SetInputStage(nullptr); }
    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;

    engine::World& World() { return m_world; }
    int Props() const { return static_cast<int>(m_props.size()); }
    bool Held() const { return !m_props.empty() && m_props.front()->boolPointerDown; }
    std::size_t Particles() const {
        std::size_t alive = 0;
        for (const PropController* prop : m_props) {
            alive += prop->particleSystem ? prop->particleSystem->ParticleCount() : 0;
        }
        return alive;
    }

    // The finger circles left of the body; every so often everything sparkles and punches.
    void Frame(int i) {
        const float a = static_cast<float>(i) * 0.05F;
        m_pointer.Queue(engine::PointerAction::Move,
                        {420 + 150 * std::cos(a), 540 + 150 * std::sin(a)});
        if (i % kBusyEvery == 0) {
            Busy();
        }
        m_world.Frame(kFrame);
    }

private:
    void Busy() {
        engine::Tweener& tweens = m_world.Tweens();
        if (engine::SceneObject* body = m_world.FindPath("GOPlanet")) {
            tweens.PunchScale(*body, {0.3F, 0.1F, 0}, {1.5F, 0, engine::Ease::OutExponential});
        }
        for (PropController* prop : m_props) {
            if (prop->particleSystem) {
                prop->particleSystem->Play();
            }
            if (engine::SceneObject* item = prop->Object().Child(0)) {
                tweens.PunchRotation(*item, {0, 0, 20}, {0.6F, 0, engine::Ease::OutExponential});
            }
        }
    }

    TempFolder m_data;
    engine::LogCapture m_log; // keeps log lines out of the figures
    engine::World m_world;
    engine::PhysicsStage m_physics;
    engine::PointerInput m_pointer;
    std::vector<PropController*> m_props;
};

Figures Measure(Stage& stage, int frames) {
    // The first frames upload every picture; they are not what a child feels while playing.
    for (int i = 0; i < kWarmUpFrames; ++i) {
        stage.Frame(i);
    }
    std::vector<double> ms;
    ms.reserve(static_cast<std::size_t>(frames));
    Figures f;
    for (int i = 0; i < frames; ++i) {
        const auto start = std::chrono::steady_clock::now();
        stage.Frame(kWarmUpFrames + i);
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
        f.particles = std::max(f.particles, stage.Particles());
        f.tweens = std::max(f.tweens, stage.World().Tweens().Count());
    }
    std::sort(ms.begin(), ms.end());
    const auto at = [&](double q) {
        return ms[std::min(ms.size() - 1,
                           static_cast<std::size_t>(q * static_cast<double>(ms.size())))];
    };
    f.medianMs = at(0.5);
    f.p99Ms = at(0.99);
    f.props = stage.Props();
    f.held = stage.Held();
    return f;
}

void Print(const char* what, const Figures& f, int frames) {
    std::printf("%-34s props %d (one held: %s), up to %zu sparkles and %zu tweens; %d frames: "
                "median %.3f ms, p99 %.3f ms\n",
                what, f.props, f.held ? "yes" : "no", f.particles, f.tweens, frames, f.medianMs,
                f.p99Ms);
}

struct Options {
    int frames = 3000;
    bool software = false;
    bool gl = false;
};

bool Parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--software" || arg == "--gl") {
            (arg == "--gl" ? options.gl : options.software) = true;
            continue;
        }
        char* end = nullptr;
        const long value = std::strtol(argv[i], &end, 10);
        if (end == argv[i] || *end != '\0' || value < 1 || value > 1000000) {
            return false;
        }
        options.frames = static_cast<int>(value);
    }
    return !(options.software && options.gl);
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!Parse(argc, argv, options)) {
        std::fprintf(stderr, "usage: %s [--software | --gl] [frames]   (frames: 1 to 1000000)\n",
                     argv[0]);
        return 2;
    }
    const int frames = options.frames;
    {
        Stage stage;
        Print("props stage, logic (headless)", Measure(stage, frames), frames);
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "props stage, with drawing: no display (%s); run it under xvfb-run\n",
                     SDL_GetError());
        return 1;
    }
    // As the game does: the renderer chosen first, the window opened for it.
    const bool software = engine::ChooseSoftwareRenderer(options.software, options.gl);
    SDL_Window* window =
        SDL_CreateWindow("props bench", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1920, 1080,
                         SDL_WINDOW_SHOWN | (software ? 0 : SDL_WINDOW_OPENGL));
    std::unique_ptr<engine::Renderer> renderer =
        window ? engine::Renderer::ForWindow(window, software, false) : nullptr;
    int code = 0;
    if (renderer) {
        Stage stage;
        stage.World().SetDrawStage(renderer.get());
        renderer->UpdateOutputSize();
        const engine::RedrawCounts before = renderer->Redraws();
        const Figures drawn = Measure(stage, frames);
        const engine::RedrawCounts after = renderer->Redraws();
        stage.World().SetDrawStage(nullptr);
        const std::string what = std::string("props stage, drawing (") +
                                 (software ? "software" : "accelerated") + ", " +
                                 SDL_GetCurrentVideoDriver() + ")";
        Print(what.c_str(), drawn, frames);
        const long long drawnFrames =
            std::max(1LL, after.whole + after.partial - before.whole - before.partial);
        std::printf("%-34s %lld whole, %lld partial; %.0f %% of the output redrawn a frame\n", "",
                    after.whole - before.whole, after.partial - before.partial,
                    100.0 * static_cast<double>(after.pixels - before.pixels) /
                        (static_cast<double>(drawnFrames) * 1920.0 * 1080.0));
    } else {
        std::fprintf(stderr, "props stage, with drawing: no window (%s)\n", SDL_GetError());
        code = 1;
    }
    renderer.reset();
    if (window) {
        SDL_DestroyWindow(window);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return code;
}
