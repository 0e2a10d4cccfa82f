// The order an accelerated renderer draws a frame in: quads of one state brought together, and
// every pair of quads that share a pixel still drawn in the order they were recorded, so that
// OpenGL draws the same pixels with fewer switches.

#include "tests/support/RendererOutput.h"

#include "engine/draw/draw_batches.h"
#include "engine/draw/image.h"
#include "engine/draw/renderer.h"
#include "engine/draw/texture.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace engine {
namespace {

// Distinct addresses, one per state.
const int kStates[64] = {};

DrawState StateOf(int n) {
    return {&kStates[n], false};
}

BatchItem Item(int state, PixelBox bounds) {
    return {StateOf(state), bounds};
}

std::size_t Switches(const std::vector<BatchItem>& items, const std::vector<std::size_t>& order) {
    std::size_t switches = 0;
    for (std::size_t k = 1; k < order.size(); ++k) {
        switches += items[order[k]].state == items[order[k - 1]].state ? 0 : 1;
    }
    return switches;
}

// Every item once, and each pair that shares a pixel in its recorded order.
void ExpectSameFrame(const std::vector<BatchItem>& items, const std::vector<std::size_t>& order) {
    std::vector<std::size_t> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    std::vector<std::size_t> all(items.size());
    std::iota(all.begin(), all.end(), std::size_t{0});
    ASSERT_EQ(sorted, all);
    std::vector<std::size_t> at(items.size());
    for (std::size_t k = 0; k < order.size(); ++k) {
        at[order[k]] = k;
    }
    for (std::size_t i = 0; i < items.size(); ++i) {
        for (std::size_t j = i + 1; j < items.size(); ++j) {
            if (items[i].bounds.Overlaps(items[j].bounds)) {
                EXPECT_LT(at[i], at[j]) << i << " and " << j << " share pixels";
            }
        }
    }
}

// Faces in a row, each a body, an eye over it, a pupil over the eye and a mouth: four states
// switching at every quad as recorded, with no face touching another.
std::vector<BatchItem> Faces(int count) {
    std::vector<BatchItem> items;
    for (int f = 0; f < count; ++f) {
        const int x = f * 200;
        items.push_back(Item(0, {x, 0, x + 150, 150}));
        items.push_back(Item(1, {x + 20, 20, x + 60, 70}));
        items.push_back(Item(2, {x + 30, 30, x + 50, 50}));
        items.push_back(Item(1, {x + 90, 20, x + 130, 70}));
        items.push_back(Item(2, {x + 100, 30, x + 120, 50}));
        items.push_back(Item(3, {x + 40, 100, x + 110, 140}));
    }
    return items;
}

TEST(BatchedOrderTest, FacesApartDrawEachStateOnceAndEachFaceInItsOwnOrder) {
    const std::vector<BatchItem> items = Faces(12);
    const std::vector<std::size_t> order = BatchedOrder(items);
    ExpectSameFrame(items, order);
    EXPECT_EQ(Switches(items, order), 3U) << "bodies, eyes, pupils, mouths";
    EXPECT_EQ(Switches(items,
                       [&] {
                           std::vector<std::size_t> recorded(items.size());
                           std::iota(recorded.begin(), recorded.end(), std::size_t{0});
                           return recorded;
                       }()),
              items.size() - 1);
}

TEST(BatchedOrderTest, AQuadStaysAfterAQuadItSharesPixelsWith) {
    struct Case {
        std::string name;
        std::vector<BatchItem> items;
        std::vector<std::size_t> expected;
    };
    const std::vector<Case> cases = {
        {"the second of a state passes a quad apart from it",
         {Item(0, {0, 0, 10, 10}), Item(1, {50, 0, 60, 10}), Item(0, {20, 0, 30, 10})},
         {0, 2, 1}},
        {"it stays after a quad it overlaps",
         {Item(0, {0, 0, 10, 10}), Item(1, {5, 0, 25, 10}), Item(0, {20, 0, 30, 10})},
         {0, 1, 2}},
        {"it joins the latest batch of its state it reaches",
         {Item(0, {0, 0, 10, 10}), Item(1, {0, 20, 10, 30}), Item(0, {0, 40, 10, 50}),
          Item(2, {20, 40, 30, 50}), Item(0, {40, 40, 50, 50})},
         {0, 2, 4, 1, 3}},
        {"an overlap further back stops it before an earlier batch",
         {Item(0, {0, 0, 10, 10}), Item(1, {0, 5, 10, 15}), Item(2, {50, 0, 60, 10}),
          Item(1, {0, 12, 10, 20})},
         {0, 1, 3, 2}},
        {"quads that draw nothing pass everything",
         {Item(0, {0, 0, 10, 10}), Item(1, {0, 0, 10, 10}), Item(0, {})},
         {0, 2, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BatchedOrder(c.items), c.expected);
    }
}

TEST(BatchedOrderTest, AQuadLooksBackOnlySoManyBatches) {
    std::vector<BatchItem> items{Item(0, {0, 0, 10, 10})};
    static_assert(kBatchLookBack + 3 <= std::size(kStates));
    for (std::size_t i = 1; i <= kBatchLookBack + 2; ++i) {
        const int x = 20 * static_cast<int>(i);
        items.push_back(Item(static_cast<int>(i), {x, 0, x + 10, 10}));
    }
    items.push_back(Item(0, {0, 100, 10, 110}));
    const std::vector<std::size_t> order = BatchedOrder(items);
    ExpectSameFrame(items, order);
    EXPECT_EQ(order.back(), items.size() - 1) << "too far back to join the first quad";
}

// Random frames of few states over a small output, so that many quads overlap.
TEST(BatchedOrderTest, RandomFramesKeepEveryOverlapInOrderWithNoMoreSwitches) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> corner(0, 300);
    std::uniform_int_distribution<int> side(1, 80);
    std::uniform_int_distribution<int> state(0, 3);
    for (int frame = 0; frame < 200; ++frame) {
        std::vector<BatchItem> items;
        const int count = 1 + frame % 60;
        for (int i = 0; i < count; ++i) {
            const int x = corner(random);
            const int y = corner(random);
            items.push_back(Item(state(random), {x, y, x + side(random), y + side(random)}));
        }
        const std::vector<std::size_t> order = BatchedOrder(items);
        SCOPED_TRACE("frame " + std::to_string(frame));
        ExpectSameFrame(items, order);
        std::vector<std::size_t> recorded(items.size());
        std::iota(recorded.begin(), recorded.end(), std::size_t{0});
        EXPECT_LE(Switches(items, order), Switches(items, recorded));
        if (::testing::Test::HasFailure()) {
            return;
        }
    }
}

// One colour all over, so that OpenGL and the in-memory renderer draw it alike at 1:1.
std::shared_ptr<Texture> Plain(Pixel colour) {
    auto texture = Texture::Make(8, 8);
    texture->SetPixels(0, 0, 8, 8, std::vector<Pixel>(64, colour));
    return texture;
}

void AddPicture(World& world, const std::shared_ptr<Texture>& texture, Vec2 size, Vec2 at) {
    ImageDef def;
    def.sprite = Sprite::Whole(texture);
    def.size = size;
    SceneObject& object = world.CreateObject("Picture");
    object.SetLocalPosition({at.x, at.y, 0});
    object.AddComponent<Image>(def);
}

// Faces of two pictures drawn in turn, some pictures over others of the other kind: OpenGL,
// which draws them brought together by picture, shows the frame the in-memory renderer draws in
// the recorded order.
TEST(BatchedDrawingTest, OpenGlDrawsTheRecordedFrameWithPicturesBroughtTogether) {
    World world;
    const auto red = Plain({220, 30, 30, 255});
    const auto blue = Plain({30, 30, 220, 255});
    for (int f = 0; f < 6; ++f) {
        const float x = 200.0F + 300.0F * static_cast<float>(f);
        AddPicture(world, red, {200, 200}, {x, 500});
        AddPicture(world, blue, {100, 100}, {x - 40, 520});
        AddPicture(world, red, {40, 40}, {x - 40, 520});
        AddPicture(world, blue, {60, 120}, {x + 60, 440});
    }
    std::string whyNot;
    const auto drawn = testing_support::MakeOutput(testing_support::Drawing::GlAsTheDriverKeepsIt,
                                                   world.ScreenSize(), world.ScreenSize(), whyNot);
    if (!drawn) {
        GTEST_SKIP() << whyNot;
    }
    ASSERT_TRUE(drawn->DrawFrame(world));
    const auto reference = Renderer::Offscreen(world.ScreenSize());
    reference->DrawWorld(world);
    const std::vector<Pixel> expected = reference->ReadOutput();
    const std::vector<Pixel> pixels = drawn->renderer->ReadOutput();
    ASSERT_EQ(pixels.size(), expected.size());
    ASSERT_FALSE(pixels.empty());
    const auto differ =
        std::inner_product(pixels.begin(), pixels.end(), expected.begin(), std::int64_t{0},
                           std::plus<>(), [](const Pixel& a, const Pixel& b) {
                               return a.r == b.r && a.g == b.g && a.b == b.b ? 0 : 1;
                           });
    EXPECT_EQ(differ, 0);
}

} // namespace
} // namespace engine
