// The draw scale the window will have, worked out from the display before the window opens,
// and what a run hands the picture loader: the display's, 1 headless, or --density.

#include "tests/support/run_helpers.h"

#include "engine/platform/sdl/sdl_loop.h"
#include "engine/scene/resource_store.h"

namespace engine {
namespace {

using testing_support::RunScene;

// The expected scales follow from a canvas 1920 wide and a start window two thirds of it. At 200 %
// the desktop has 3840 pixels over bounds of 1920, a density of 2, so the window gets 2/3 * 2 =
// 4/3. On the 4:3 tablet the width gives 2048/1920, less than 1536/1080 for the height, and the
// smaller one counts. With the mode or the bounds unknown, the plain window's 2/3 is the answer.
TEST(DrawScaleTest, TheStartWindowOrTheWholeDesktopInPixels) {
    struct Case {
        const char* name;
        Vec2 pixels;
        Vec2 bounds;
        bool fullscreen;
        float scale;
    };
    constexpr Vec2 kHd{1920, 1080};
    constexpr Vec2 k4k{3840, 2160};
    const Case cases[] = {
        {"window on a full HD screen", kHd, kHd, false, 2.0f / 3.0f},
        {"full HD, full screen", kHd, kHd, true, 1.0f},
        {"2560x1440, full screen", {2560, 1440}, {2560, 1440}, true, 4.0f / 3.0f},
        {"4K tablet, full screen", k4k, k4k, true, 2.0f},
        {"4K at 200 %: window of double density", k4k, kHd, false, 4.0f / 3.0f},
        {"4K at 200 %, full screen", k4k, kHd, true, 2.0f},
        {"4:3 tablet, full screen (letterboxed)", {2048, 1536}, {2048, 1536}, true, 2048.0f / 1920},
        {"no desktop mode known", {}, {}, true, 2.0f / 3.0f},
        {"mode known, bounds not", k4k, {}, false, 2.0f / 3.0f},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(ExpectedDrawScale(kDefaultCanvas, c.pixels, c.bounds, c.fullscreen),
                        c.scale)
            << c.name;
    }
}

TEST(DrawScaleTest, HeadlessRunsChooseForOneUnlessDensityIsGiven) {
    for (const std::optional<float> density : {std::optional<float>{}, std::optional{2.0f}}) {
        // Starts at a value neither round expects, so a scene that was not built fails the
        // comparison.
        float seen = 0;
        RunOptions options;
        options.frames = 1;
        options.density = density;
        const auto result =
            RunScene([&seen](World& world) { seen = world.Resources().DrawScale(); }, options);
        EXPECT_EQ(result.exitCode, 0) << result.errors;
        // Exact equality will do, as 1 and 2 have exact float values.
        EXPECT_EQ(seen, density.value_or(1.0f));
    }
}

} // namespace
} // namespace engine
