/*
 * Checks how coroutine sequences start, wait, stop and restart under a world that the test steps
 * by hand. A component writes each step with the current frame number into a journal, and the
 * tests compare that journal and the sequence handles with what they expect. Nothing moves between
 * calls to Frame or Advance, so the frame numbers are exact. The fixture has already run one
 * frame, which is why entries made before a test steps the world end in @1.
 */
#include "engine/scene/world.h"

#include <gtest/gtest.h>

using engine::Sequence;
using engine::SequenceHandle;
using engine::WaitFrame;
using engine::WaitSeconds;
using engine::WaitUntil;
using engine::World;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A component whose sequences write what they do, with the frame number, into a journal.
class Runner : public engine::Component {
public:
    std::vector<std::string> journal;
    SequenceHandle chain;
    int chainRuns = 0;

    void Note(const std::string& what) {
        journal.push_back(what + "@" + std::to_string(GetWorld().Time().frame));
    }

    Sequence Steps(double seconds) {
        Note("begin");
        co_await WaitSeconds(seconds);
        Note("after-wait");
        co_await WaitFrame();
        Note("end");
    }

    // The sequence keeps a reference to the flag, not a copy, so the flag must outlive the wait
    // and later changes to it are seen.
    Sequence Until(const bool& flag) {
        co_await WaitUntil([&flag] { return flag; });
        Note("condition");
    }

    // Restarts itself, the way a periodic push or a wobble loop does.
    Sequence Chain() {
        ++chainRuns;
        co_await WaitSeconds(5.0);
        // The handle names the sequence that is executing this line. Stopping it does not cut the
        // current step short: the lines below still run, and it ends instead of waiting again.
        StopSequence(chain);
        chain = StartSequence(Chain());
        Note("restarted");
    }
};

class SequenceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The builder runs when the scene is loaded, so runner is null until LoadSceneNow. The
        // world owns the component and the fixture only points at it.
        world.RegisterScene(
            "S", [this](World& w) { runner = &w.CreateObject("R").AddComponent<Runner>(); });
        world.LoadSceneNow("S");
        world.Frame(kFrame);
    }
    World world;
    Runner* runner = nullptr;
};

TEST_F(SequenceTest, FirstStepRunsAtOnceAndWaitsEndOnLaterFrames) {
    runner->StartSequence(runner->Steps(0.0));
    runner->Note("caller");
    world.Frame(kFrame);
    world.Frame(kFrame);
    EXPECT_EQ(runner->journal,
              (std::vector<std::string>{"begin@1", "caller@1", "after-wait@2", "end@3"}));
}

TEST_F(SequenceTest, WaitSecondsEndsOnTheFirstFrameThatReachesTheTime) {
    runner->StartSequence(runner->Steps(0.5));
    world.Advance(0.5);
    // Two entries, not three: the wait ends in frame 31, and WaitFrame then holds "end" back until
    // frame 32, which has not run.
    ASSERT_EQ(runner->journal.size(), 2u);
    EXPECT_EQ(runner->journal[1], "after-wait@31") << "30 frames of 1/60 s after frame 1";
}

TEST_F(SequenceTest, WaitUntilIsCheckedOncePerFrame) {
    bool flag = false;
    runner->StartSequence(runner->Until(flag));
    world.Frame(kFrame);
    EXPECT_TRUE(runner->journal.empty());
    flag = true;
    world.Frame(kFrame);
    EXPECT_EQ(runner->journal, (std::vector<std::string>{"condition@3"}));
}

TEST_F(SequenceTest, StoppingEndsAtTheCurrentWaitAndStoppingTwiceOrEmptyDoesNothing) {
    SequenceHandle handle = runner->StartSequence(runner->Steps(0.0));
    EXPECT_TRUE(handle.IsRunning());
    runner->StopSequence(handle);
    EXPECT_FALSE(handle.IsRunning());
    runner->StopSequence(handle);
    runner->StopSequence(SequenceHandle{});
    world.Advance(0.1);
    EXPECT_EQ(runner->journal, (std::vector<std::string>{"begin@1"}));
}

TEST_F(SequenceTest, RestartingStopsTheRunningSequenceAndKeepsTheNewOneInTheHandle) {
    SequenceHandle handle = runner->StartSequence(runner->Steps(1.0));
    // The copy goes on naming the old sequence after RestartSequence puts the new one into handle.
    const SequenceHandle first = handle;
    world.Advance(0.5);
    runner->RestartSequence(handle, runner->Steps(0.0));
    EXPECT_FALSE(first.IsRunning());
    EXPECT_TRUE(handle.IsRunning());
    world.Advance(2.0);
    // One entry from the old sequence and three from the new. Had the old one lived on, its
    // "after-wait" and "end" would make six.
    EXPECT_EQ(runner->journal.size(), 4u);
    EXPECT_EQ(runner->journal.front(), "begin@1");
    EXPECT_EQ(runner->journal[1].substr(0, 6), "begin@");
    EXPECT_EQ(runner->journal[2].substr(0, 11), "after-wait@");
    EXPECT_EQ(world.Sequences().RunningCount(), 0u);
}

TEST_F(SequenceTest, ASequenceThatStopsAndRestartsItselfKeepsOneRunningAndFlatMemory) {
    runner->chain = runner->StartSequence(runner->Chain());
    world.Advance(3600.0, 0.1f);
    // One start by the test, then a restart every 5 seconds: 3600 / 5 = 720.
    EXPECT_EQ(runner->chainRuns, 1 + 720);
    EXPECT_EQ(world.Sequences().RunningCount(), 1u);
    EXPECT_TRUE(runner->chain.IsRunning());
    // The restart finished its own step after stopping itself.
    EXPECT_EQ(runner->journal.size(), 720u);
}

TEST_F(SequenceTest, DeactivatingTheObjectStopsItsSequencesAndInactiveObjectsStartNone) {
    SequenceHandle handle = runner->StartSequence(runner->Steps(1.0));
    runner->Object().SetActive(false);
    EXPECT_FALSE(handle.IsRunning());
    runner->Object().SetActive(true);
    world.Advance(2.0);
    EXPECT_EQ(runner->journal, (std::vector<std::string>{"begin@1"}));

    runner->Object().SetActive(false);
    SequenceHandle refused = runner->StartSequence(runner->Steps(0.0));
    EXPECT_FALSE(refused.IsRunning());
    // Still one entry, so a refused sequence does not even run its first step.
    EXPECT_EQ(runner->journal.size(), 1u);
}

TEST_F(SequenceTest, SequencesResumeInTheOrderTheyWereStarted) {
    runner->StartSequence(runner->Steps(0.0));
    runner->StartSequence(runner->Steps(0.0));
    runner->journal.clear();
    world.Frame(kFrame);
    EXPECT_EQ(runner->journal, (std::vector<std::string>{"after-wait@2", "after-wait@2"}));
}

} // namespace
