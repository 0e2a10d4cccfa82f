/*
 * Checks tweens that move, scale, punch and fade objects, driven by stepping the world and reading
 * the values back. The first fixture builds a parent and a child, and the fade fixture adds a
 * component with an alpha to that child. A tween counts as running until it reaches its goal, is
 * stopped or completed, or loses its object, and the tests watch this through the tween count and
 * the handles. Fades also switch their object on and off, so several tests check its active state
 * along with the alpha.
 */
#include "engine/scene/world.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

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
        // The parent is off the origin so that local and world positions differ: the child at
        // local (10, 10) stands at world (110, 60).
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
        // The target is a world point without a depth. The child has to end at local (400, 350)
        // and keep its own z of 7.
        world.Tweens().MoveTo(*thing, {500, 400}, TweenDef{0.5f, 0.0f, ease});
        world.Advance(0.5);
        // Compared exactly: whatever the easing curve gives on the way, the last step must land on
        // the goal itself.
        EXPECT_EQ(thing->WorldPosition(), (Vec3{500, 400, 7})) << static_cast<int>(ease);
        EXPECT_EQ(world.Tweens().Count(), 0u);
    }
}

TEST_F(TweenTest, DelayHoldsTheValueUntilItHasPassed) {
    world.Tweens().ScaleTo(*thing, {0, 0, 1}, TweenDef{0.3f, 0.2f, Ease::OutBounce});
    world.Advance(0.19);
    EXPECT_EQ(thing->LocalScale(), (Vec3{1, 1, 1}));
    // 0.19 + 0.35 = 0.54 seconds, past the delay of 0.2 plus the duration of 0.3.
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
    // The first 30 frames cover a third of the 1.5 seconds, and within them the swing must pass
    // half of the 0.3 asked for.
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
    // The second punch starts while the first still has the scale displaced. If it took that scale
    // as the one to return to, the object would stay off 1 for good.
    world.Tweens().PunchScale(*thing, {0.3f, 0.1f, 0}, TweenDef{1.5f});
    world.Advance(2.0);
    EXPECT_NEAR(thing->LocalScale().x, 1.0f, 1e-5f);
    EXPECT_NEAR(thing->LocalScale().y, 1.0f, 1e-5f);
}

TEST_F(TweenTest, ATweenOfADestroyedObjectEndsSilently) {
    world.Tweens().MoveTo(*thing, {0, 0});
    thing->Destroy();
    world.Frame(kFrame);
    // A destroyed object lasts until its frame ends, so the second frame is the one that surely
    // runs without it.
    world.Frame(kFrame);
    EXPECT_EQ(world.Tweens().Count(), 0u);
}

// --- fades -----------------------------------------------------------------------------------

// An alpha on its object, kept within 0..1 as a fade group keeps it.
class PlainAlpha : public engine::Component, public engine::Fadable {
public:
    SceneObject& FadedObject() const override { return Object(); }
    float Alpha() const override { return m_alpha; }
    void SetAlpha(float alpha) override { m_alpha = std::clamp(alpha, 0.0f, 1.0f); }

private:
    float m_alpha = 0;
};

class FadeTest : public TweenTest {
protected:
    void SetUp() override {
        // The base fixture has to run first, since it finds the object that gets the component.
        TweenTest::SetUp();
        alpha = &thing->AddComponent<PlainAlpha>();
    }
    PlainAlpha* alpha = nullptr;
};

struct FadeCase {
    const char* name;
    float from;
    float goal;
    TweenDef def;
    double endsAfter; // seconds until it reaches the goal
};

// GoogleTest finds this by argument lookup and prints the case's name in place of its raw bytes.
void PrintTo(const FadeCase& c, std::ostream* os) {
    *os << c.name;
}

class Fades : public FadeTest, public ::testing::WithParamInterface<FadeCase> {};

// The whole range takes the fade's time, a part of it its share; the handle runs until then.
TEST_P(Fades, ReachTheGoalInTheirShareOfTheTime) {
    const FadeCase& c = GetParam();
    alpha->SetAlpha(c.from);
    const engine::TweenHandle fade = world.Tweens().FadeTo(*alpha, c.goal, c.def);
    // Stops two frames short of the end, then runs three more, so the fade must finish within a
    // frame or two of the computed time.
    world.Advance(c.endsAfter - 2 * kFrame);
    EXPECT_TRUE(fade.IsRunning());
    EXPECT_NE(alpha->Alpha(), c.goal);
    world.Advance(3 * kFrame);
    EXPECT_FALSE(fade.IsRunning());
    EXPECT_EQ(alpha->Alpha(), c.goal);
    // A fade that ends at 0 hides its object, while one that ends at 0.25 leaves it shown.
    EXPECT_EQ(thing->ActiveSelf(), c.goal > 0);
}

// The end time is the delay plus the duration times the distance covered. Halfway to 1 takes 0.5 *
// 0.4 = 0.2, the delayed one 0.5 + 0.3 = 0.8, and 1 down to 0.25 takes 0.75 * 1.0 = 0.75.
INSTANTIATE_TEST_SUITE_P(
    Tween, Fades,
    ::testing::Values(FadeCase{"InFromZero", 0, 1, {0.35f, 0, Ease::Linear}, 0.35},
                      FadeCase{"OutFromOne", 1, 0, {0.15f, 0, Ease::Linear}, 0.15},
                      FadeCase{"InFromHalfway", 0.5f, 1, {0.4f, 0, Ease::Linear}, 0.2},
                      FadeCase{"Delayed", 0, 1, {0.3f, 0.5f, Ease::Linear}, 0.8},
                      FadeCase{"Eased", 1, 0.25f, {1.0f, 0, Ease::InCircular}, 0.75}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FadeTest, AFadeInShowsItsObjectAtOnceAndADelayedOneWhenItBegins) {
    thing->SetActive(false);
    world.Tweens().FadeTo(*alpha, 1, {0.3f});
    EXPECT_TRUE(thing->ActiveSelf());
    thing->SetActive(false);
    world.Tweens().FadeTo(*alpha, 1, {0.3f, 0.2f});
    EXPECT_FALSE(thing->ActiveSelf());
    // 0.25 is past the delay of 0.2 but well before the end at 0.5, so the object appears when the
    // fade begins and not when it finishes.
    world.Advance(0.25);
    EXPECT_TRUE(thing->ActiveSelf());
}

// Fading in and at once out: each frame one pushes up and the other down, the faster fade-out
// reaches 0 and hides the object, and the fade-in goes on to 1 on the hidden object.
TEST_F(FadeTest, AFadeInAndAFadeOutThatMeetBothPush) {
    const engine::TweenHandle in = world.Tweens().FadeTo(*alpha, 1, {0.35f, 0, Ease::Linear});
    world.Advance(0.175);
    const float halfway = alpha->Alpha();
    const engine::TweenHandle out = world.Tweens().FadeTo(*alpha, 0, {0.15f, 0, Ease::Linear});
    world.Frame(kFrame);
    // One frame adds about 0.048 and takes away about 0.111, a net fall near 0.063. From 0.5 the
    // alpha reaches 0 in about 0.13 seconds, inside the 0.2 that follow.
    EXPECT_NEAR(alpha->Alpha(), halfway + kFrame / 0.35f - kFrame / 0.15f, 1e-5f);
    world.Advance(0.2);
    EXPECT_FALSE(out.IsRunning());
    EXPECT_FALSE(thing->ActiveSelf());
    // About 0.39 seconds have passed, more than this fade's 0.35. It runs on because the alpha,
    // pushed down meanwhile, has not reached its goal.
    EXPECT_TRUE(in.IsRunning());
    world.Advance(0.4);
    EXPECT_FALSE(in.IsRunning());
    EXPECT_EQ(alpha->Alpha(), 1.0f);
    EXPECT_FALSE(thing->ActiveSelf());
}

TEST_F(FadeTest, StopLeavesTheAlphaWhereItIsAndCompleteAtTheGoal) {
    engine::TweenHandle fade = world.Tweens().FadeTo(*alpha, 1, {1.0f, 0, Ease::Linear});
    world.Advance(0.5);
    world.Tweens().Stop(fade);
    const float stopped = alpha->Alpha();
    world.Advance(0.5);
    EXPECT_FALSE(fade.IsRunning());
    EXPECT_EQ(alpha->Alpha(), stopped);

    fade = world.Tweens().FadeTo(*alpha, 0, {1.0f, 0, Ease::Linear});
    world.Frame(kFrame);
    // Completing does what arriving would have done: the alpha jumps to 0 and the object is
    // hidden.
    world.Tweens().Complete(fade);
    EXPECT_FALSE(fade.IsRunning());
    EXPECT_EQ(alpha->Alpha(), 0.0f);
    EXPECT_FALSE(thing->ActiveSelf());
    // A handle whose fade has ended, like the empty one below, is accepted and changes nothing.
    world.Tweens().Complete(fade);
    world.Tweens().Stop(engine::TweenHandle{});
    world.Frame(kFrame);
    EXPECT_EQ(world.Tweens().Count(), 0u);
}

TEST_F(FadeTest, AFadeOfADestroyedObjectEnds) {
    const engine::TweenHandle fade = world.Tweens().FadeTo(*alpha, 1, {1.0f});
    thing->Destroy();
    world.Frame(kFrame);
    world.Frame(kFrame);
    EXPECT_FALSE(fade.IsRunning());
    EXPECT_EQ(world.Tweens().Count(), 0u);
}

} // namespace
