// Presentation figures: start-up to the first frame, frame cost of a busy scene, peak memory.
// Not tests: they print figures for the reader. The windowed start needs a display (xvfb-run);
// a start that fails prints its failure and no figure, and the program then exits 1.
#include "engine/draw/image.h"
#include "engine/draw/renderer.h"
#include "engine/draw/text_label.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

extern char** environ;

namespace engine {
namespace {

// 200 sprites (one shared texture) and 20 labels, all turning a little every frame.
void BusyScene(World& world) {
    auto texture = Texture::Make(64, 64);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            texture->SetPixel(x, y, {static_cast<std::uint8_t>(x * 4), 120, 200, 255});
        }
    }
    for (int i = 0; i < 200; ++i) {
        SceneObject& o = world.CreateObject("Sprite" + std::to_string(i));
        o.SetLocalPosition(
            {static_cast<float>(40 + (i % 20) * 92), static_cast<float>(60 + (i / 20) * 100), 0});
        ImageDef def;
        def.sprite = Sprite::Whole(texture);
        def.size = {80, 80};
        o.AddComponent<Image>(def);
    }
    for (int i = 0; i < 20; ++i) {
        SceneObject& o = world.CreateObject("Label" + std::to_string(i));
        o.SetLocalPosition(
            {static_cast<float>(200 + (i % 4) * 450), static_cast<float>(150 + (i / 4) * 200), 0});
        TextLabelDef def;
        def.text = "Label " + std::to_string(i) + " ちきゅう";
        o.AddComponent<TextLabel>(def);
    }
}

void BM_FrameWithDrawing(benchmark::State& state) {
    World world;
    world.RegisterScene("Busy", BusyScene);
    world.LoadSceneNow("Busy");
    auto renderer = Renderer::Offscreen();
    float angle = 0;
    for (auto _ : state) {
        angle += 1;
        for (SceneObject* root : world.Roots()) {
            root->SetLocalRotation(angle);
        }
        world.Frame(1.0f / 60.0f);
        renderer->DrawWorld(world);
    }
}
BENCHMARK(BM_FrameWithDrawing)->Unit(benchmark::kMillisecond);

// Runs engine-demo for one frame and reports wall time and the child's peak memory; a run that
// fails (exits other than 0, or dies) reports the failure alone. Returns false when it failed.
bool ReportDemoStart(const char* label, std::vector<std::string> args) {
    std::vector<char*> argv;
    for (auto& a : args) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
        std::printf("%s: could not start\n", label);
        return false;
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        if (WIFEXITED(status)) {
            std::printf("%-34s failed: exit %d, no figure\n", label, WEXITSTATUS(status));
        } else {
            std::printf("%-34s failed: signal %d, no figure\n", label, WTERMSIG(status));
        }
        return false;
    }
    std::printf("%-34s %8.1f ms to exit after the first frame, peak RSS %6ld KiB\n", label, ms,
                usage.ru_maxrss);
    return true;
}

} // namespace
} // namespace engine

int main(int argc, char** argv) {
    bool ran = engine::ReportDemoStart("engine-demo headless, 1 frame",
                                       {ENGINE_DEMO, "--headless", "--frames", "1"});
    ran &= engine::ReportDemoStart(
        "engine-demo headless + screenshot",
        {ENGINE_DEMO, "--headless", "--frames", "1", "--screenshot", "/tmp/lo_bench.png"});
    ran &= engine::ReportDemoStart("engine-demo windowed (software), 1 frame",
                                   {ENGINE_DEMO, "--software", "--frames", "1"});
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return ran ? 0 : 1;
}
