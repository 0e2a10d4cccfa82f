// Frame cost of the game's busiest scene in a real 1920x1080 window: the game scene on the
// chosen body (the puzzle over the half-seen body and its background), every frame drawn and
// presented (redraws forced, so the still-frame skip does not hide the cost). Prints the
// median, the 90th and the 99th percentile of the frame time over the measured frames.
//
//   frame_bench [--software] [--frames N] [--body B]
//
// Run on a display (xvfb-run -a -s "-screen 0 1920x1080x24"); SDL_AUDIODRIVER=dummy is not
// needed, the bench has no sound. Exit 2 on bad arguments, 1 when the window cannot open.

#include "game/flow/GameScene.h"
#include "menu/MainMenuScene.h"
#include "menu/MainScene.h"

#include "core/Canvas.h"
#include "core/SaveFile.h"

#include "engine/audio/audio_system.h"
#include "engine/draw/renderer.h"
#include "engine/draw/sdl_handles.h"
#include "engine/physics/physics_stage.h"
#include "engine/scene/world.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct Options {
    bool software = false;
    int frames = 600;
    int body = 4;
};

bool Parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--software") {
            options.software = true;
        } else if ((arg == "--frames" || arg == "--body") && i + 1 < argc) {
            char* end = nullptr;
            const long value = std::strtol(argv[++i], &end, 10);
            if (*end != '\0' || value < (arg == "--body" ? 0 : 1) || value > 100000) {
                return false;
            }
            (arg == "--frames" ? options.frames : options.body) = static_cast<int>(value);
        } else {
            return false;
        }
    }
    return options.body <= 12;
}

double Percentile(std::vector<double> values, double fraction) {
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1))];
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!Parse(argc, argv, options)) {
        std::fprintf(stderr, "usage: %s [--software] [--frames N] [--body 0-12]\n", argv[0]);
        return 2;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "%s\n", SDL_GetError());
        return 1;
    }
    engine::sdl::WindowPtr window(SDL_CreateWindow("frame bench", 0, 0, 1920, 1080, 0));
    if (options.software) {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    auto renderer =
        window ? engine::Renderer::ForWindow(window.get(), options.software, false) : nullptr;
    if (!renderer) {
        std::fprintf(stderr, "cannot open the window: %s\n", SDL_GetError());
        return 1;
    }
    const auto data = std::filesystem::temp_directory_path() / "lo-frame-bench";
    std::filesystem::create_directories(data);
    gameDataSerialize record = gameDataSerialize::FirstRunDefaults();
    record.intLevels = options.body;
    if (auto failed = SaveFile::Save(data / "datafiles.dat", record)) {
        std::fprintf(stderr, "cannot write the save file: %s\n", failed->c_str());
        return 1;
    }

    engine::World world;
    world.SetScreenSize(kCanvas);
    world.SetDataFolder(data);
    world.Resources().SetRoot(LO_CONTENT_DIR);
    engine::PhysicsStage physics(world);
    engine::AudioSystem audio(world, engine::AudioOutput::Silent);
    menu::RegisterMainMenuScene(world, {"https://privacy.test", "https://store.test"});
    menu::RegisterMainScene(world);
    game::RegisterGameScene(world);
    world.LoadSceneNow("Game");
    world.SetDrawStage(renderer.get());
    renderer->UpdateOutputSize();
    world.Advance(2.0); // the opening moves settle; the pictures are uploaded

    std::vector<double> ms;
    ms.reserve(static_cast<std::size_t>(options.frames));
    for (int i = 0; i < options.frames; ++i) {
        renderer->ForceRedraw();
        const auto start = std::chrono::steady_clock::now();
        world.Frame(1.0f / 60.0f);
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    world.SetDrawStage(nullptr);
    std::printf("%s body %d, %d frames at 1920x1080: median %.2f ms, p90 %.2f ms, p99 %.2f ms\n",
                options.software ? "software" : "GL", options.body, options.frames,
                Percentile(ms, 0.5), Percentile(ms, 0.9), Percentile(ms, 0.99));
    return 0;
}
