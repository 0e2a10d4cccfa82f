// The game out of sight: what every back end does when its window or page is hidden, through
// Session::Hide and Session::Show, driven frame by frame as the loops drive it.

#include "engine/platform/session.h"

#include "tests/engine/ui/pointer_recorder.h"

#include "engine/audio/audio_system.h"
#include "engine/scene/world.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Notes the game time at which a two-second wait that started at its first frame ends.
class Timer : public Component {
public:
    // Negative until the wait has ended, which is how a test sees that it is still running.
    double endedAt = -1;
    void OnStart() override { StartSequence(Wait()); }

private:
    // A coroutine: co_await gives control back to the frame loop, and the line after it runs in
    // the frame in which two seconds of game time are up.
    Sequence Wait() {
        co_await WaitSeconds(2);
        endedAt = GetWorld().Time().now;
    }
};

class HiddenTest : public testing::Test {
protected:
    HiddenTest() {
        world.SetInputStage(&session.pointer);
        world.CreateObject("Clock").AddComponent<Timer>();
        SceneObject& piece = world.CreateObject("Piece");
        piece.SetLocalPosition({500, 500, 0});
        ImageDef def;
        def.size = {200, 200};
        piece.AddComponent<Image>(def);
        piece.AddComponent<testing_support::PointerRecorder>(log);
    }
    // The session is declared after the world and so is destroyed before it. Unhooking here keeps
    // the world from pointing at a dead input stage during its own teardown.
    ~HiddenTest() override { world.SetInputStage(nullptr); }

    Timer& Clock() { return *world.FindActive<Timer>(); }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            world.Frame(kFrame);
        }
    }

    World world;
    AudioSystem audio{world, AudioOutput::Silent};
    RunOptions options;
    Session session{world, options, {}, nullptr, nullptr, {}};
    std::vector<std::string> log;
};

TEST_F(HiddenTest, GameTimeStandsWhileHiddenAndGoesOnFromWhereItStood) {
    Frames(30);
    const double hiddenAt = world.Time().now;
    session.Hide();
    EXPECT_TRUE(session.Hidden());
    EXPECT_TRUE(audio.Paused());
    // 600 frames are ten seconds, so a clock that kept running would end the two-second wait here.
    // The 200 frames after Show, with the first 30, make about 3.8 seconds of game time, enough to
    // end it.
    Frames(600);
    world.Advance(5);
    EXPECT_DOUBLE_EQ(world.Time().now, hiddenAt);
    EXPECT_LT(Clock().endedAt, 0) << "no wait runs out while hidden";
    session.Show();
    EXPECT_FALSE(audio.Paused());
    Frames(200);
    EXPECT_NEAR(Clock().endedAt, 2.0, kFrame + 1e-6);
}

TEST_F(HiddenTest, WhatAFingerHeldIsReleasedWhereItWasWithoutATap) {
    session.pointer.Queue(PointerAction::Down, {500, 500}, 1);
    Frames(1);
    session.pointer.Queue(PointerAction::Move, {540, 500}, 1);
    Frames(1);
    // Hide releases the pointer within the call: the log is read before another frame has run.
    session.Hide();
    EXPECT_EQ(log, (std::vector<std::string>{"Piece down", "Piece begin", "Piece move", "Piece up",
                                             "Piece end"}));
    EXPECT_FALSE(world.GetInput().PointerHeld());
    session.Show();
    session.pointer.Queue(PointerAction::Up, {540, 500}, 1);
    Frames(1);
    EXPECT_EQ(log.size(), 5U) << "the finger's late lift finds nothing held";
}

TEST_F(HiddenTest, HidingTwiceNeedsOneShow) {
    // Hiding is a state and not a count, so a repeated Hide adds nothing to undo.
    session.Hide();
    session.Hide();
    session.Show();
    EXPECT_FALSE(session.Hidden());
    Frames(1);
    EXPECT_GT(world.Time().now, 0);
}

} // namespace
} // namespace engine
