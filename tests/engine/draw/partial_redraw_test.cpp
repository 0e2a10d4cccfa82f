// Redrawing only what changed: the changed boxes of output pixels stay few and never cut a quad
// that must be drawn whole, and a frame redrawn in part has exactly the pixels of the same
// frame drawn whole, whatever moves over a scaled background: in memory, and with OpenGL in a
// window, presenting each frame, whether the frame stays in the back buffer or in a texture.

#include "tests/support/RendererOutput.h"

#include "engine/draw/dirty_area.h"
#include "engine/draw/image.h"
#include "engine/draw/renderer.h"
#include "engine/draw/texture.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {
namespace {

// A box is given as left, top, right and bottom edges; the right and bottom edges lie outside it,
// so boxes that share an edge do not overlap.
constexpr PixelBox kOutput{0, 0, 1000, 700};

// The quads in whole must lie entirely inside a box or entirely outside it. The expected boxes are
// compared in order, and are not used when more boxes are added than the limit.
struct AreaCase {
    const char* name;
    std::vector<PixelBox> added;
    std::vector<PixelBox> whole;
    std::vector<PixelBox> expected;
};

std::vector<AreaCase> AreaCases() {
    // Twelve boxes of 50 by 50 in two rows of six, none touching another; number 7, for instance,
    // is {150, 300, 200, 350}. They outnumber the limit, so some have to be merged.
    std::vector<PixelBox> grid;
    for (int i = 0; i < 12; ++i) {
        grid.push_back({(i % 6) * 150, (i / 6) * 300, (i % 6) * 150 + 50, (i / 6) * 300 + 50});
    }
    // The order of quads matters in the case of further quads: the first, starting at x 400,
    // misses the box ending at 120. Only after the second has stretched the box to 410 does it
    // reach the first, which takes it to {100, 100, 500, 130}. One pass over the list would leave
    // the first quad cut.
    return {
        {"far boxes stay apart",
         {{0, 0, 10, 10}, {100, 100, 110, 110}},
         {},
         {{0, 0, 10, 10}, {100, 100, 110, 110}}},
        {"near boxes merge", {{0, 0, 10, 10}, {20, 0, 30, 10}}, {}, {{0, 0, 30, 10}}},
        {"boxes are clamped to the output",
         {{-50, -50, 10, 10}, {990, 690, 1200, 800}},
         {},
         {{0, 0, 10, 10}, {990, 690, 1000, 700}}},
        {"empty boxes add nothing", {{5, 5, 5, 50}, {2000, 0, 2100, 10}}, {}, {}},
        {"a box grows around a quad it cuts",
         {{100, 100, 120, 120}},
         {{110, 50, 300, 115}},
         {{100, 50, 300, 120}}},
        {"a quad that only lies near stays out",
         {{100, 100, 120, 120}},
         {{120, 100, 200, 200}},
         {{100, 100, 120, 120}}},
        {"growing reaches further quads",
         {{100, 100, 120, 120}},
         {{400, 110, 500, 130}, {110, 110, 410, 115}},
         {{100, 100, 500, 130}}},
        {"a quad beyond the output is enclosed where it is seen",
         {{0, 0, 10, 10}},
         {{-100, -100, 50, 50}},
         {{0, 0, 50, 50}}},
        {"a quad across two boxes joins them",
         {{0, 0, 10, 10}, {200, 0, 210, 10}},
         {{5, 0, 205, 5}},
         {{0, 0, 210, 10}}},
        {"too many boxes are merged down to the limit", grid, {}, {}},
    };
}

TEST(DirtyAreaTest, KeepsAFewBoxesThatCutNoWholeQuad) {
    for (const AreaCase& c : AreaCases()) {
        SCOPED_TRACE(c.name);
        DirtyArea area(kOutput);
        // The added boxes of the grid are disjoint, so the sum of their visible areas is the least
        // that the merged boxes can cover.
        long long added = 0;
        for (const PixelBox& box : c.added) {
            area.Add(box);
            added += box.Intersection(kOutput).Area();
        }
        // Enclosing comes after all the adding, because it grows and joins the boxes already
        // gathered.
        area.Enclose(c.whole);
        const std::vector<PixelBox> boxes(area.Boxes().begin(), area.Boxes().end());
        // Which grid boxes get merged is left open; only the count and the covered area are held.
        if (c.added.size() > DirtyArea::kMaxBoxes) {
            EXPECT_EQ(boxes.size(), DirtyArea::kMaxBoxes);
            EXPECT_GE(area.Area(), added);
        } else {
            EXPECT_EQ(boxes, c.expected);
        }
        // These rules hold for each case, the merged grid included: boxes stay in the output, and
        // no two overlap, so no pixel is counted or redrawn twice.
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            EXPECT_TRUE(kOutput.Contains(boxes[i]));
            for (std::size_t j = i + 1; j < boxes.size(); ++j) {
                EXPECT_FALSE(boxes[i].Overlaps(boxes[j]));
            }
            for (const PixelBox& quad : c.whole) {
                // A box never leaves the output, so only the visible part of a quad can be asked
                // of it: {-100, -100, 50, 50} counts as {0, 0, 50, 50}.
                const PixelBox seen = quad.Intersection(kOutput);
                EXPECT_TRUE(!boxes[i].Overlaps(seen) || boxes[i].Contains(seen));
            }
        }
    }
}

// A picture whose neighbouring pixels all differ, so any shifted sample shows.
std::shared_ptr<Texture> Noise(int w, int h, std::uint32_t seed, std::uint8_t alpha) {
    auto texture = Texture::Make(w, h);
    std::vector<Pixel> pixels(static_cast<std::size_t>(w * h));
    for (Pixel& p : pixels) {
        // The unsigned product wraps at 32 bits, which is well defined, so a seed gives the same
        // picture on every run. The colours come from the upper bytes because the lowest bits of
        // such a generator repeat after few steps.
        seed = seed * 1664525U + 1013904223U;
        p = {static_cast<std::uint8_t>(seed >> 24), static_cast<std::uint8_t>(seed >> 16),
             static_cast<std::uint8_t>(seed >> 8), alpha};
    }
    texture->SetPixels(0, 0, w, h, pixels);
    return texture;
}

// The size is set apart from the texture's own, which is what makes the picture scaled. The object
// belongs to the world, and the reference is good only while it lives there.
SceneObject& Picture(World& world, const char* name, std::shared_ptr<Texture> texture, Vec2 size,
                     Vec3 at) {
    ImageDef def;
    def.sprite = Sprite::Whole(std::move(texture));
    def.size = size;
    SceneObject& object = world.CreateObject(name);
    object.SetLocalPosition(at);
    object.AddComponent<Image>(def);
    return object;
}

// A scaled background over the window, and above it what moves in a scene: a scaled picture
// sliding by fractions of a pixel, one turning, one mirrored and growing, a plain tinted quad,
// and a still scaled picture the others pass over.
class PartialRedrawTest : public ::testing::Test {
protected:
    PartialRedrawTest() {
        ImageDef background;
        background.sprite = Sprite::Whole(Noise(97, 61, 1, 255));
        background.fillsWindow = true;
        world.CreateObject("Background").AddComponent<Image>(background);
        Picture(world, "Still", Noise(41, 33, 2, 255), {333, 271}, {700, 500, 0});
        // An alpha of 200 lets what lies beneath show through, so a redraw of this picture must
        // first restore the pixels under it.
        sliding = &Picture(world, "Sliding", Noise(37, 29, 3, 200), {173, 131}, {300, 300, 0});
        turning = &Picture(world, "Turning", Noise(31, 31, 4, 255), {150, 150}, {1400, 700, 0});
        growing = &Picture(world, "Growing", Noise(23, 19, 5, 255), {90, 70}, {900, 400, 0});
        ImageDef plain;
        plain.color = {0.2F, 0.7F, 0.4F, 0.6F};
        plain.size = {57.3F, 41.7F};
        tinted = &world.CreateObject("Tinted");
        tinted->SetLocalPosition({1200, 250, 0});
        tinted->AddComponent<Image>(plain);
    }

    // Each state is worked out from the frame number rather than from the last state, so no
    // rounding builds up. At frame 10 the sliding picture is at (433.7, 331), the turning one at
    // 73 degrees, and the growing one at 1.5 times its size, mirrored by its negative x scale.
    void Step(int frame) {
        const auto f = static_cast<float>(frame);
        sliding->SetLocalPosition({300 + f * 13.37F, 300 + f * 3.1F, 0});
        turning->SetLocalRotation(f * 7.3F);
        growing->SetLocalScale({-(1 + f * 0.05F), 1 + f * 0.05F, 1});
        tinted->SetLocalPosition({1200 - f * 9.9F, 250 + f * 21.3F, 0});
    }

    // Pixels of the output that differ from the frame drawn whole by the reference.
    static long long Differences(const Renderer& drawn, Renderer& reference, World& world) {
        // The reference draws the world as it stands now, so this must run before the next step
        // moves anything.
        reference.DrawWorld(world);
        const std::vector<Pixel> whole = reference.ReadOutput();
        const std::vector<Pixel> partial = drawn.ReadOutput();
        // Frames of different sizes, or empty ones, give -1, so a failed read cannot pass for zero
        // differences.
        if (whole.size() != partial.size() || whole.empty()) {
            return -1;
        }
        long long differ = 0;
        for (std::size_t i = 0; i < whole.size(); ++i) {
            differ += whole[i] != partial[i] ? 1 : 0;
        }
        return differ;
    }
    // Compares with a new in-memory renderer; the output must be the size the drawn renderer has,
    // or the result is -1.
    static long long Differences(const Renderer& drawn, World& world, Vec2 output) {
        const auto reference = Renderer::Offscreen(world.ScreenSize(), output);
        return Differences(drawn, *reference, world);
    }

    World world;
    // Pointers into objects the world owns, set in the constructor and valid as long as none of
    // them is destroyed.
    SceneObject* sliding = nullptr;
    SceneObject* turning = nullptr;
    SceneObject* growing = nullptr;
    SceneObject* tinted = nullptr;
};

struct OutputCase {
    const char* name;
    Vec2 size;
};

// The canvas keeps its shape, so the smaller ratio sets the scale. At 1000 by 700 that is
// 1000/1920, about 0.52, which makes the canvas 562.5 high and leaves bands of 68.75 above and
// below; such fractions put quad edges between pixels.
constexpr OutputCase kOutputs[] = {
    {"the canvas", {1920, 1080}},
    {"smaller, bands above and below", {1000, 700}},
    {"smaller, bands at the sides", {1280, 600}},
    {"larger", {2560, 1600}},
};

using testing_support::Drawing;

// Joining the parameter to the fixture by inheritance lets the plain tests below use the same
// scene without a parameter.
class PartialRedrawOutputTest : public PartialRedrawTest,
                                public ::testing::WithParamInterface<Drawing> {};

TEST_P(PartialRedrawOutputTest, EachFrameRedrawnInPartIsTheFrameDrawnWhole) {
    for (const OutputCase& output : kOutputs) {
        SCOPED_TRACE(output.name);
        std::string whyNot;
        // Both outputs are made anew for each size, so the redraw counts start from zero and the
        // first frame has nothing kept to build on.
        const auto drawn =
            testing_support::MakeOutput(GetParam(), world.ScreenSize(), output.size, whyNot);
        const auto reference =
            testing_support::MakeOutput(GetParam(), world.ScreenSize(), output.size, whyNot);
        // Skipping returns from the whole test, so the remaining sizes are not tried either.
        if (!drawn || !reference) {
            GTEST_SKIP() << whyNot;
        }
        for (int frame = 0; frame < 24; ++frame) {
            Step(frame);
            ASSERT_TRUE(drawn->DrawFrame(world));
            // Comparing after each frame matters because a wrong pixel stays in the kept frame
            // until something redraws it; stopping at the first difference names the frame that
            // caused it.
            ASSERT_EQ(Differences(*drawn->renderer, *reference->renderer, world), 0)
                << "frame " << frame;
        }
        // The counts show that the frames really were redrawn in part; drawing each one whole
        // would pass the pixel comparison too.
        const RedrawCounts counts = drawn->renderer->Redraws();
        EXPECT_EQ(counts.whole, 1) << "only the first frame is drawn whole";
        EXPECT_EQ(counts.partial, 23);
    }
}

INSTANTIATE_TEST_SUITE_P(Drawings, PartialRedrawOutputTest,
                         ::testing::Values(Drawing::InMemory, Drawing::GlAsTheDriverKeepsIt,
                                           Drawing::GlInATexture, Drawing::SoftwareWindow),
                         testing_support::DrawingName);

// A suite of its own, so that it can be instantiated without the in-memory drawing, which has no
// window to resize. The tests of the base suite are not run again for it.
class PartialRedrawWindowTest : public PartialRedrawOutputTest {};

// The frame kept between presents follows the window's new size: the frame after a resize is
// drawn whole, the next in part, and it is the frame drawn whole at that size.
TEST_P(PartialRedrawWindowTest, AResizedWindowRedrawsToTheWholeFrameAtItsNewSize) {
    constexpr Vec2 kResized{1000, 700};
    std::string whyNot;
    const auto drawn =
        testing_support::MakeOutput(GetParam(), world.ScreenSize(), {1280, 720}, whyNot);
    if (!drawn) {
        GTEST_SKIP() << whyNot;
    }
    for (int frame = 0; frame < 4; ++frame) {
        // Frames 0 and 1 are drawn at 1280 by 720, frames 2 and 3 at the new size, so each size
        // gets one whole frame and one partial.
        if (frame == 2) {
            SDL_SetWindowSize(drawn->window.get(), static_cast<int>(kResized.x),
                              static_cast<int>(kResized.y));
            // The renderer is told to take up the new size before the next frame, and the check
            // after it makes sure that the window really changed.
            drawn->renderer->UpdateOutputSize();
            ASSERT_EQ(drawn->renderer->View().output, kResized);
        }
        Step(frame);
        ASSERT_TRUE(drawn->DrawFrame(world));
    }
    // This output has the final size from the start, so nothing of the resize can affect the frame
    // compared against.
    const auto reference =
        testing_support::MakeOutput(GetParam(), world.ScreenSize(), kResized, whyNot);
    // A failure here is not a skip: an output of this kind was already made above.
    ASSERT_TRUE(reference) << whyNot;
    EXPECT_EQ(Differences(*drawn->renderer, *reference->renderer, world), 0);
    const RedrawCounts counts = drawn->renderer->Redraws();
    EXPECT_EQ(counts.whole, 2) << "the first frame and the first after the resize";
    EXPECT_EQ(counts.partial, 2);
}

INSTANTIATE_TEST_SUITE_P(Windows, PartialRedrawWindowTest,
                         ::testing::Values(Drawing::GlAsTheDriverKeepsIt, Drawing::GlInATexture,
                                           Drawing::SoftwareWindow),
                         testing_support::DrawingName);

TEST_F(PartialRedrawTest, ASmallChangeRedrawsASmallPart) {
    const auto renderer = Renderer::Offscreen(world.ScreenSize());
    ASSERT_TRUE(renderer->DrawIfChanged(world));
    // The pixel count runs on over all frames, so the cost of one frame is the difference between
    // two readings.
    const long long first = renderer->Redraws().pixels;
    tinted->SetLocalPosition({1210, 250, 0});
    ASSERT_TRUE(renderer->DrawIfChanged(world));
    const long long changed = renderer->Redraws().pixels - first;
    // The quad of 57.3 by 41.7 moves 10 to the right, so its old and new places together span
    // about 67 by 42, some 2,800 pixels. The lower bound is more than 57 by 41 as both places need
    // redrawing; the upper leaves room for rounding and margins.
    EXPECT_GT(changed, 57 * 41);
    EXPECT_LT(changed, 100 * 100);
    EXPECT_EQ(Differences(*renderer, world, {1920, 1080}), 0);
}

TEST_F(PartialRedrawTest, AChangeBeneathAnOpaqueQuadRedrawsNothing) {
    ImageDef board;
    // Full alpha is what makes the board opaque, and being made after the other objects puts it
    // above them. Centred at (400, 400), it covers x 100 to 700 and y 150 to 650.
    board.color = {0.3F, 0.3F, 0.8F, 1};
    board.size = {600, 500};
    SceneObject& boardObject = world.CreateObject("Board");
    boardObject.SetLocalPosition({400, 400, 0});
    boardObject.AddComponent<Image>(board);
    sliding->SetLocalPosition({350, 380, 0});
    const auto renderer = Renderer::Offscreen(world.ScreenSize());
    ASSERT_TRUE(renderer->DrawIfChanged(world));
    const long long first = renderer->Redraws().pixels;
    // The picture now spans about x 294 to 467 and y 325 to 456, inside the board as it was before
    // the move, so neither its old nor its new place can be seen.
    sliding->SetLocalPosition({380.5F, 390.3F, 0});
    ASSERT_TRUE(renderer->DrawIfChanged(world));
    // The draw still reports a change, because the world did change; it is the count of redrawn
    // pixels that must stand still.
    EXPECT_EQ(renderer->Redraws().pixels, first) << "hidden under the board";
    // At x 700 the picture spans 613.5 to 786.5, across the board's right edge.
    sliding->SetLocalPosition({700, 390, 0}); // half out from under it
    ASSERT_TRUE(renderer->DrawIfChanged(world));
    EXPECT_GT(renderer->Redraws().pixels, first);
    EXPECT_EQ(Differences(*renderer, world, {1920, 1080}), 0);
}

TEST_F(PartialRedrawTest, AForcedRedrawAndAChangedBackgroundDrawWhole) {
    const auto renderer = Renderer::Offscreen(world.ScreenSize());
    ASSERT_TRUE(renderer->DrawIfChanged(world));
    // Nothing in the world has changed since the last draw, so without this call there would be
    // nothing to redraw.
    renderer->ForceRedraw();
    ASSERT_TRUE(renderer->DrawIfChanged(world));
    EXPECT_EQ(renderer->Redraws().whole, 2);
    // The background lies over the whole output, so a new colour for it changes every part of the
    // frame.
    world.FindPath("Background")->GetComponent<Image>()->SetColor({1, 0.5F, 0.5F, 1});
    ASSERT_TRUE(renderer->DrawIfChanged(world));
    EXPECT_EQ(renderer->Redraws().whole, 3);
    EXPECT_EQ(Differences(*renderer, world, {1920, 1080}), 0);
}

TEST_F(PartialRedrawTest, AChangeOverMostOfTheOutputDrawsWhole) {
    const auto renderer = Renderer::Offscreen(world.ScreenSize());
    ASSERT_TRUE(renderer->DrawIfChanged(world));
    // The picture of 90 by 70 becomes 1800 by 980, of which about 1800 by 890 lies on the output,
    // some 77 percent of it. The frame is then counted as whole although a strip at the side is
    // unchanged.
    growing->SetLocalScale({20, 14, 1});
    ASSERT_TRUE(renderer->DrawIfChanged(world));
    EXPECT_EQ(renderer->Redraws().whole, 2);
    EXPECT_EQ(renderer->Redraws().partial, 0);
}

} // namespace
} // namespace engine
