// The draw-order walk alone, as the renderer makes it every frame: a scene of 40 panels of 25
// pictures each, with nothing raised and with a dragged object raised over the rest.
#include "engine/draw/draw_on_top.h"
#include "engine/draw/draw_order.h"
#include "engine/draw/fade_group.h"
#include "engine/draw/image.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

#include <benchmark/benchmark.h>

#include <string>

namespace engine {
namespace {

void Panels(World& world) {
    for (int p = 0; p < 40; ++p) {
        SceneObject& panel = world.CreateObject("Panel" + std::to_string(p));
        panel.AddComponent<FadeGroup>(1.0f, true);
        for (int i = 0; i < 25; ++i) {
            ImageDef def;
            def.size = {40, 40};
            panel.CreateChild("Picture" + std::to_string(i)).AddComponent<Image>(def);
        }
    }
}

void BM_DrawOrderWalk(benchmark::State& state) {
    World world;
    world.RegisterScene("Panels", Panels);
    world.LoadSceneNow("Panels");
    if (state.range(0) != 0) {
        SetDrawnOnTop(*world.FindPath("Panel3/Picture7"), true);
    }
    long long drawn = 0;
    for (auto _ : state) {
        VisitInDrawOrder(world, [&drawn](Drawable&, float) { ++drawn; });
    }
    benchmark::DoNotOptimize(drawn);
    state.SetItemsProcessed(drawn);
}
BENCHMARK(BM_DrawOrderWalk)->Arg(0)->Arg(1)->ArgName("raised");

} // namespace
} // namespace engine

BENCHMARK_MAIN();
