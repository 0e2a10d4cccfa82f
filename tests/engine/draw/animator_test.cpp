/*
 * Plays clips on scene objects and reads the outcome back from the objects themselves: sprite,
 * position, scale and whether an image is enabled. A test sets the integer parameter the
 * definition names, advances the world, then compares; the parameter's value picks the clip stored
 * under it in states. One fixture animates the object that holds the animator, one drives children
 * by path, and one poses at a sample rate. Each test gets a fresh world, so clip times and the
 * shared clock start over.
 */
#include "engine/draw/animator.h"
#include "engine/draw/image.h"
#include "engine/scene/log.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace engine {
namespace {

AnimatorDef Face() {
    AnimatorDef def;
    def.stateParameter = "intExpression";
    for (const char* name : {"calm", "smile", "wide"}) {
        Sprite s = Sprite::Whole(Texture::Make(1, 1), name);
        def.sprites.push_back(s);
    }
    // Clip 1 keeps one sprite and rises 10 units in a second. Clip 2 stays put and swaps sprites
    // at 0.5 s. The key at 1 s marks where a clip ends and loops.
    def.states[1] = {{{0, "calm", Vec2{0, 0}, {}, {}}, {1, "", Vec2{0, 10}, {}, {}}}};
    def.states[2] = {{{0, "smile", {}, {}, {}}, {0.5f, "wide", {}, {}, {}}, {1, "", {}, {}, {}}}};
    return def;
}

class AnimatorTest : public testing::Test {
protected:
    AnimatorTest() {
        // A rest position away from the origin tells offsets from absolute positions: a key of 10
        // must give y 110, not 10.
        face.SetLocalPosition({100, 100, 0});
        face.AddComponent<Image>();
        animator = &face.AddComponent<Animator>(Face());
    }
    void Run(double seconds) { world.Advance(seconds, 0.05f); }
    std::string Shown() const { return face.GetComponent<Image>()->GetSprite().name; }

    // Must stay above face, whose initialiser calls into it; members are initialised in the order
    // they are declared.
    World world;
    SceneObject& face = world.CreateObject("Face");
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, TheStateParameterPicksTheClip) {
    animator->SetInteger("intExpression", 2);
    Run(0.3);
    EXPECT_EQ(Shown(), "smile");
    // 0.3 s and 0.4 s add up to 0.7 s, past the key at 0.5 s.
    Run(0.4);
    EXPECT_EQ(Shown(), "wide");
    EXPECT_EQ(animator->GetInteger("intExpression"), 2);
    EXPECT_EQ(animator->GetInteger("never set"), 0);
}

TEST_F(AnimatorTest, OffsetsInterpolateFromWhereTheObjectRestedAndLoop) {
    animator->SetInteger("intExpression", 1);
    Run(0.5);
    // Halfway between offsets 0 and 10 is 5, added to the rest of 100. One 0.05 s step moves the
    // face 0.5, so the tolerance of 0.6 allows being a single step off.
    EXPECT_NEAR(face.LocalPosition().y, 105, 0.6);
    Run(0.6); // past the end: looped to 0.1
    EXPECT_NEAR(face.LocalPosition().y, 101, 0.6);
    animator->SetInteger("intExpression", 2); // a clip that does not move: back at rest
    Run(0.1);
    EXPECT_EQ(face.LocalPosition(), (Vec3{100, 100, 0}));
}

TEST_F(AnimatorTest, SpeedZeroHoldsThePose) {
    animator->SetInteger("intExpression", 1);
    Run(0.5);
    animator->SetSpeed(0);
    const float held = face.LocalPosition().y;
    Run(0.5);
    EXPECT_EQ(face.LocalPosition().y, held);
    EXPECT_EQ(animator->Speed(), 0);
}

// A rig: the clip drives two children by path and shows or hides one of them.
class AnimatorRigTest : public testing::Test {
protected:
    AnimatorRigTest() {
        SceneObject& mouth = rig.CreateChild("Parts").CreateChild("Mouth");
        mouth.AddComponent<Image>();
        ImageDef hidden;
        hidden.enabled = false;
        // Brow starts disabled, so it can only be seen once a clip's track has enabled it.
        brow.AddComponent<Image>(hidden);
        AnimatorDef def;
        def.stateParameter = "intExpression";
        def.sprites = {Sprite::Whole(Texture::Make(1, 1), "calm"),
                       Sprite::Whole(Texture::Make(1, 1), "wow")};
        def.states[1] = {{}, true, {{"Parts/Mouth", {{0, "calm"}}}}};
        // The trailing true in both keys is what shows Brow; its scale grows from 1 to 2 over the
        // second between them.
        AnimationKey up{0, "", {}, {}, {}, true};
        up.scale = 1;
        AnimationKey big{1, "", {}, {}, {}, true};
        big.scale = 2;
        def.states[2] = {{}, false, {{"Parts/Mouth", {{0, "wow"}}}, {"Brow", {up, big}}}};
        def.states[3] = {{}, true, {{"Nowhere", {{0, "wow"}}}}};
        animator = &rig.AddComponent<Animator>(def);
    }
    void Run(double seconds) { world.Advance(seconds, 0.05f); }
    std::string Mouth() const {
        return rig.FindPath("Parts/Mouth")->GetComponent<Image>()->GetSprite().name;
    }
    bool BrowShown() const { return brow.GetComponent<Image>()->IsEnabled(); }

    World world;
    // Being a member, the capture is already in place when the constructor body adds the animator,
    // which is when the missing path is logged.
    LogCapture log;
    SceneObject& rig = world.CreateObject("Rig");
    SceneObject& brow = rig.CreateChild("Brow");
    Animator* animator = nullptr;
};

TEST_F(AnimatorRigTest, TracksDriveChildrenByPath) {
    animator->SetInteger("intExpression", 1);
    Run(0.1);
    EXPECT_EQ(Mouth(), "calm");
    EXPECT_FALSE(BrowShown());
    animator->SetInteger("intExpression", 2);
    Run(0.5);
    EXPECT_EQ(Mouth(), "wow");
    EXPECT_TRUE(BrowShown());
    // Half a second into the growth from 1 to 2 gives 1.5; the tolerance covers one step of 0.05.
    EXPECT_NEAR(brow.LocalScale().x, 1.5, 0.06);
    Run(1); // held at its last key: the clip does not loop
    EXPECT_FLOAT_EQ(brow.LocalScale().x, 2);
}

TEST_F(AnimatorRigTest, AClipThatLeavesAChildAloneGivesItBackItsRest) {
    animator->SetInteger("intExpression", 2);
    Run(0.5);
    animator->SetInteger("intExpression", 1);
    Run(0.1);
    // Clip 1 has no track for Brow, so both things clip 2 changed, its visibility and its scale,
    // must return to what they were before.
    EXPECT_FALSE(BrowShown());
    EXPECT_EQ(brow.LocalScale(), (Vec3{1, 1, 1}));
    EXPECT_EQ(Mouth(), "calm");
}

TEST_F(AnimatorRigTest, AMissingChildIsLoggedAndSkipped) {
    // Checked before a state is set or a frame runs, so the one message comes from adding the
    // animator, not from playing clip 3.
    EXPECT_EQ(log.Count("Animator on Rig: no child Nowhere"), 1);
    animator->SetInteger("intExpression", 3);
    Run(0.2);
    EXPECT_EQ(Mouth(), "");
}

// Ambient motion at a sample rate: the pose changes only on the steps of a clock shared by
// every animator, so two faces started at different moments change on the same frames.
class SampledAnimatorTest : public testing::Test {
protected:
    static AnimatorDef Drift(float rate) {
        AnimatorDef def;
        def.stateParameter = "intExpression";
        // Climbs 60 units a second, which is one unit per frame at 60 frames a second, so a pose
        // taken on every frame would show up as a change on every frame. State 2 holds -30, a
        // value this clip cannot reach.
        def.states[1] = {{{0, "", Vec2{0, 0}, {}, {}}, {1, "", Vec2{0, 60}, {}, {}}}};
        def.states[1].sampleRate = rate;
        def.states[2] = {{{0, "", Vec2{0, -30}, {}, {}}, {1, "", Vec2{0, -30}, {}, {}}}};
        return def;
    }
    Animator& Add(SceneObject& object, float rate) {
        Animator& a = object.AddComponent<Animator>(Drift(rate));
        a.SetInteger("intExpression", 1);
        return a;
    }
    // The frames (numbered from 1) on which the object's pose changed.
    static std::vector<int> Changes(const std::vector<float>& ys) {
        // The first entry is the pose before any frame, so an index is also a frame number: {0, 0,
        // 6, 6, 12} gives {2, 4}. Exact comparison is right because a held pose is not recomputed
        // into a slightly different one.
        std::vector<int> frames;
        for (std::size_t i = 1; i < ys.size(); ++i) {
            if (ys[i] != ys[i - 1]) {
                frames.push_back(static_cast<int>(i));
            }
        }
        return frames;
    }

    World world;
    SceneObject& early = world.CreateObject("Early");
    SceneObject& late = world.CreateObject("Late");
};

TEST_F(SampledAnimatorTest, PosesOnlyOnTheSharedStepsOfItsRate) {
    Add(early, 10);
    world.Advance(0.35, 1.0F / 60); // the other face starts between two steps
    Add(late, 10);
    std::vector<float> earlyY{early.LocalPosition().y};
    std::vector<float> lateY{late.LocalPosition().y};
    for (int frame = 0; frame < 60; ++frame) {
        world.Frame(1.0F / 60);
        earlyY.push_back(early.LocalPosition().y);
        lateY.push_back(late.LocalPosition().y);
    }
    const std::vector<int> steps = Changes(earlyY);
    // Sixty frames last one second, which holds ten steps at rate 10; nine are accepted because
    // rounding can push one over the edge.
    EXPECT_GE(steps.size(), 9U);
    EXPECT_LE(steps.size(), 10U);
    for (std::size_t i = 1; i < steps.size(); ++i) {
        EXPECT_NEAR(steps[i] - steps[i - 1], 6, 1) << "steps a tenth of a second apart";
    }
    std::vector<int> lateSteps = Changes(lateY);
    ASSERT_FALSE(lateSteps.empty());
    EXPECT_EQ(lateSteps.front(), 1) << "its state was set: it poses on the next frame";
    // The first pose answers the state change rather than the clock, so it is dropped before the
    // rest are matched against the shared steps.
    lateSteps.erase(lateSteps.begin());
    for (int frame : lateSteps) {
        EXPECT_TRUE(std::find(steps.begin(), steps.end(), frame) != steps.end())
            << "the late face changed on frame " << frame << ", between the shared steps";
    }
    EXPECT_GE(lateSteps.size(), 8U);
    // The pose is the clip's at the step, not a slower clip: one second in it is near the end.
    EXPECT_NEAR(lateY.back(), 60, 7);
}

TEST_F(SampledAnimatorTest, AStateChangePosesAtOnceAndRateZeroPosesEveryFrame) {
    Animator& a = Add(early, 2);
    Add(late, 0);
    world.Advance(0.1, 1.0F / 60);
    const float lateBefore = late.LocalPosition().y;
    world.Frame(1.0F / 60);
    EXPECT_NE(late.LocalPosition().y, lateBefore) << "an unsampled clip moves every frame";
    a.SetInteger("intExpression", 2);
    world.Frame(1.0F / 60);
    // At rate 2 the next shared step is not due until 0.5 s, so seeing -30 this early shows that a
    // state change does not wait for it.
    EXPECT_FLOAT_EQ(early.LocalPosition().y, -30) << "the new state shows on the next frame";
}

TEST_F(SampledAnimatorTest, AHoldShowsThePoseOfItsMomentOnTheNextFrame) {
    Animator& a = Add(early, 2);
    world.Advance(0.2, 1.0F / 60); // one step at the start, the next at 0.5 s
    const float stepped = early.LocalPosition().y;
    a.SetSpeed(0);
    world.Frame(1.0F / 60);
    const float held = early.LocalPosition().y;
    EXPECT_GT(held, stepped);
    // 60 units a second for 0.2 s is 12, while the last step, at the start, had left the pose near
    // 0.
    EXPECT_NEAR(held, 12, 1.5); // where the clip was at 0.2 s
    world.Advance(1, 1.0F / 60);
    EXPECT_EQ(early.LocalPosition().y, held);
}

} // namespace
} // namespace engine
