// What the faces cost: a frame of the menu with its twelve faces playing (its pictures and its
// silent audio service, as the game has them), and a frame of a world holding one face that
// changes its expression every second. Not tests: they print figures for the reader; a menu that
// logs an error is a broken run, reported as such with no figure.
#include "menu/MainMenuScene.h"

#include "core/SaveFile.h"
#include "faces/FaceRig.h"

#include "core/Canvas.h"

#include "engine/audio/audio_system.h"
#include "engine/draw/animator.h"
#include "engine/scene/log.h"
#include "engine/scene/world.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <string>

namespace {

constexpr float kFrame = 1.0F / 60.0F;

// The first error line captured, or nothing.
std::string FirstError(const engine::LogCapture& log) {
    const auto& lines = log.Lines();
    const auto error = std::find_if(lines.begin(), lines.end(), [](const engine::LogLine& line) {
        return line.level == engine::LogLevel::Error;
    });
    return error == lines.end() ? std::string() : error->text;
}

void MenuFrameWithFaces(benchmark::State& state) {
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / "little-orbit-menu-faces-bench";
    std::filesystem::create_directories(data);
    gameDataSerialize record = gameDataSerialize::FirstRunDefaults();
    record.intCategory = 2;
    if (auto error = SaveFile::Save(data / "datafiles.dat", record)) {
        state.SkipWithError(error->c_str());
        return;
    }
    engine::LogCapture log;
    engine::World world;
    world.SetScreenSize(kCanvas);
    world.SetDataFolder(data);
    world.Resources().SetRoot(LO_CONTENT_DIR);
    engine::AudioSystem audio(world, engine::AudioOutput::Silent);
    menu::RegisterMainMenuScene(world, {"https://privacy.test", "https://store.test"});
    world.LoadSceneNow("MainMenu");
    world.Advance(7, kFrame); // every face that moves is moving
    if (const std::string error = FirstError(log); !error.empty()) {
        state.SkipWithError(("the menu logged an error: " + error).c_str());
        std::filesystem::remove_all(data);
        return;
    }
    for (auto _ : state) {
        world.Frame(kFrame);
    }
    std::filesystem::remove_all(data);
    if (const std::string error = FirstError(log); !error.empty()) {
        state.SkipWithError(("the menu logged an error: " + error).c_str());
    }
}
BENCHMARK(MenuFrameWithFaces)->Unit(benchmark::kMicrosecond);

void FaceAnimatorStep(benchmark::State& state) {
    engine::World world;
    engine::SceneObject& body = world.CreateObject("Body");
    engine::SceneObject& face = FaceRig::Add(body, world, "Face", 4, 520, 1);
    auto& animator = *face.GetComponent<engine::Animator>();
    std::size_t frame = 0;
    for (auto _ : state) {
        if (++frame % 60 == 0) {
            const auto next = (frame / 60) % FaceRig::kExpressions.size();
            animator.SetInteger(std::string(FaceRig::kParameter), FaceRig::kExpressions[next]);
        }
        world.Frame(kFrame);
    }
}
BENCHMARK(FaceAnimatorStep)->Unit(benchmark::kNanosecond);

} // namespace

BENCHMARK_MAIN();
