#include "engine/scene/world.h"

#include <gtest/gtest.h>

using engine::Ease;
using engine::SceneObject;
using engine::TweenDef;
using engine::Vec3;
using engine::World;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class TweenTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.RegisterScene("S", [](World& w) { w.CreateObject("Parent").CreateChild("Thing"); });
        world.LoadSceneNow("S");
        parent = world.FindPath("Parent");
        thing = world.FindPath("Parent/Thing");
        parent->SetLocalPosition({100, 50, 0});
        thing->SetLocalPosition({10, 10, 7});
    }
    World world;
    SceneObject* parent = nullptr;
    SceneObject* thing = nullptr;
};

TEST_F(TweenTest, MoveReachesTheWorldPointKeepingDepth) {
    for (Ease ease : {Ease::InCircular, Ease::OutBounce, Ease::OutExponential}) {
        thing->SetLocalPosition({10, 10, 7});
        world.Tweens().MoveTo(*thing, {500, 400}, TweenDef{0.5f, 0.0f, ease});
        world.Advance(0.5);
        EXPECT_EQ(thing->WorldPosition(), (Vec3{500, 400, 7})) << static_cast<int>(ease);
        EXPECT_EQ(world.Tweens().Count(), 0u);
    }
}

TEST_F(TweenTest, DelayHoldsTheValueUntilItHasPassed) {
    world.Tweens().ScaleTo(*thing, {0, 0, 1}, TweenDef{0.3f, 0.2f, Ease::OutBounce});
    world.Advance(0.19);
    EXPECT_EQ(thing->LocalScale(), (Vec3{1, 1, 1}));
    world.Advance(0.35);
    EXPECT_EQ(thing->LocalScale(), (Vec3{0, 0, 1}));
}

TEST_F(TweenTest, PunchSwingsAndReturnsExactlyToTheStart) {
    thing->SetLocalScale({1.05f, 1.05f, 1});
    world.Tweens().PunchScale(*thing, {0.3f, 0.1f, 0}, TweenDef{1.5f});
    float largest = 0;
    for (int i = 0; i < 30; ++i) {
        world.Frame(kFrame);
        largest = std::max(largest, thing->LocalScale().x - 1.05f);
    }
    EXPECT_GT(largest, 0.15f);
    world.Advance(1.5);
    EXPECT_EQ(thing->LocalScale(), (Vec3{1.05f, 1.05f, 1}));

    thing->SetLocalRotation(12.0f);
    world.Tweens().PunchRotation(*thing, {1, 1, 30.5f}, TweenDef{0.5f, 0.2f});
    world.Advance(1.0);
    EXPECT_NEAR(thing->LocalRotation(), 12.0f, 1e-4f);
}

TEST_F(TweenTest, OverlappingPunchesStillReturnToTheValueBeforeThem) {
    world.Tweens().PunchScale(*thing, {0.3f, 0.1f, 0}, TweenDef{1.5f});
    world.Advance(0.4);
    world.Tweens().PunchScale(*thing, {0.3f, 0.1f, 0}, TweenDef{1.5f});
    world.Advance(2.0);
    EXPECT_NEAR(thing->LocalScale().x, 1.0f, 1e-5f);
    EXPECT_NEAR(thing->LocalScale().y, 1.0f, 1e-5f);
}

TEST_F(TweenTest, ATweenOfADestroyedObjectEndsSilently) {
    world.Tweens().MoveTo(*thing, {0, 0});
    thing->Destroy();
    world.Frame(kFrame);
    world.Frame(kFrame);
    EXPECT_EQ(world.Tweens().Count(), 0u);
}

} // namespace
