// Cost of one frame of the engine core: 1,000 objects stepping, 1,000 running sequences and 200
// tweens, with no drawing. Run: build/tests/engine/engine_benchmarks

#include "engine/scene/world.h"

#include <benchmark/benchmark.h>

namespace {

class Spinner : public engine::Component {
public:
    void OnStep() override { Object().SetLocalRotation(Object().LocalRotation() + 1.0f); }

    // Never returns. It wakes about every sixth frame, so there is always one running sequence for
    // each spinner.
    engine::Sequence Pulse() {
        for (;;) {
            co_await engine::WaitSeconds(0.1);
            ++m_pulses;
        }
    }

private:
    int m_pulses = 0;
};

void BuildScene(engine::World& world) {
    engine::SceneObject& root = world.CreateObject("Root");
    for (int i = 0; i < 1000; ++i) {
        root.CreateChild("Object" + std::to_string(i)).AddComponent<Spinner>();
    }
}

void BM_FrameLoop(benchmark::State& state) {
    engine::World world;
    world.RegisterScene("Bench", BuildScene);
    world.LoadSceneNow("Bench");
    // Runs the first frame ahead of the timed loop, so that one-off start work is not measured.
    world.Frame(1.0f / 60.0f);
    auto spinners = world.FindAllActive<Spinner>();
    for (Spinner* spinner : spinners) {
        spinner->StartSequence(spinner->Pulse());
    }
    std::size_t next = 0;
    for (auto _ : state) {
        // Finished tweens are replaced before each frame, and that cost is timed too. `next` keeps
        // going round the spinners: the first fill takes 0 to 199, later ones go on from 200 and
        // wrap after 999.
        while (world.Tweens().Count() < 200) {
            engine::SceneObject& target = spinners[next++ % spinners.size()]->Object();
            world.Tweens().PunchScale(target, {0.3f, 0.1f, 0}, engine::TweenDef{1.5f});
        }
        world.Frame(1.0f / 60.0f);
    }
    state.counters["sequences"] = static_cast<double>(world.Sequences().RunningCount());
    state.counters["tweens"] = static_cast<double>(world.Tweens().Count());
}
// Only figures over the five runs are printed, such as mean and median.
BENCHMARK(BM_FrameLoop)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace
