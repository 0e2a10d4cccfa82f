// One copy per data folder: a second windowed start on the same folder ends at once with exit
// code 0 and one log line, a headless one waits a little and then ends with exit code 2; other
// folders are never held back, and only the holder tidies its folder.

#include "tests/support/run_helpers.h"

#include "engine/platform/instance_lock.h"

#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

namespace engine {
namespace {

using State = InstanceLock::State;

TEST(InstanceLockTest, OneHolderPerFileUntilItLetsGo) {
    TempFolder folder;
    const auto file = folder.Path() / "game.lock";
    {
        InstanceLock first(file);
        EXPECT_EQ(first.Outcome(), State::Held);
        InstanceLock second(file);
        EXPECT_EQ(second.Outcome(), State::HeldElsewhere);
        InstanceLock otherFolder(folder.Path() / "other.lock");
        EXPECT_EQ(otherFolder.Outcome(), State::Held);
    }
    InstanceLock again(file);
    EXPECT_EQ(again.Outcome(), State::Held);
}

TEST(InstanceLockTest, AFileThatCannotBeMadeIsUnavailableNotHeldElsewhere) {
    TempFolder folder;
    InstanceLock lock(folder.Path() / "no-such-folder" / "game.lock");
    EXPECT_EQ(lock.Outcome(), State::Unavailable);
}

// Runs the test game on data folder, windowed or headless, for a few frames; counts the scenes
// it built and whether it tidied the folder, and whether it held the lock while it tidied.
struct GameRun {
    int exitCode;
    int scenesBuilt;
    bool tidied;
    bool tidiedWhileHolding;
    std::string errors;
};
GameRun RunOn(const std::filesystem::path& data, bool headless,
              std::chrono::milliseconds wait = std::chrono::milliseconds(300)) {
    RunOptions options;
    options.headless = headless;
    options.frames = 3;
    options.dataDir = data;
    GameRun run{0, 0, false, false, {}};
    GameDefinition game;
    game.name = "test-game";
    game.title = "Test Game";
    game.firstScene = "Test";
    game.headlessLockWait = wait;
    game.registerScenes = [&run](World& world) {
        world.RegisterScene("Test", [&run](World&) { ++run.scenesBuilt; });
    };
    game.tidyDataFolder = [&run, data](World&) {
        run.tidied = true;
        run.tidiedWhileHolding =
            InstanceLock(data / "test-game.lock").Outcome() == State::HeldElsewhere;
    };
    ::testing::internal::CaptureStderr();
    run.exitCode = RunGame(options, game);
    run.errors = ::testing::internal::GetCapturedStderr();
    return run;
}

// The windowed runs need no real screen: SDL's dummy video driver stands in for one.
class SecondCopy : public ::testing::Test {
protected:
    void SetUp() override { ::setenv("SDL_VIDEODRIVER", "dummy", 1); }
    void TearDown() override { ::unsetenv("SDL_VIDEODRIVER"); }
    TempFolder folder;
};

TEST_F(SecondCopy, WindowedEndsQuietlyWithOneLogLineAndLeavesTheFolderAlone) {
    const InstanceLock firstCopy(folder.Path() / "test-game.lock");
    ASSERT_EQ(firstCopy.Outcome(), State::Held);
    const GameRun second = RunOn(folder.Path(), false);
    EXPECT_EQ(second.exitCode, 0);
    EXPECT_EQ(second.scenesBuilt, 0);
    EXPECT_FALSE(second.tidied) << "the running copy may be saving into the folder";
    EXPECT_NE(second.errors.find("info: Test Game is already running on " + folder.Path().string() +
                                 "; this start ends."),
              std::string::npos)
        << second.errors;
}

// Headless runs take the same lock: one that finds it held waits a little, and ends with one
// line and exit code 2 if it stays held; the folder is never tidied under another copy.
TEST_F(SecondCopy, HeadlessWaitsThenRefusesWithOneLine) {
    const InstanceLock firstCopy(folder.Path() / "test-game.lock");
    ASSERT_EQ(firstCopy.Outcome(), State::Held);
    const auto started = std::chrono::steady_clock::now();
    const GameRun headless = RunOn(folder.Path(), true);
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(300));
    EXPECT_EQ(headless.exitCode, 2);
    EXPECT_EQ(headless.scenesBuilt, 0);
    EXPECT_FALSE(headless.tidied);
    EXPECT_EQ(headless.errors, "test-game: another copy still uses the data folder " +
                                   folder.Path().string() + " after 0.3 s; this run ends\n");
}

TEST_F(SecondCopy, HeadlessPlaysOnceTheOtherCopyLetsGo) {
    auto firstCopy = std::make_unique<InstanceLock>(folder.Path() / "test-game.lock");
    ASSERT_EQ(firstCopy->Outcome(), State::Held);
    std::thread letGo([&firstCopy] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        firstCopy.reset();
    });
    const GameRun headless = RunOn(folder.Path(), true, std::chrono::seconds(20));
    letGo.join();
    EXPECT_EQ(headless.exitCode, 0) << headless.errors;
    EXPECT_EQ(headless.scenesBuilt, 1);
    EXPECT_TRUE(headless.tidiedWhileHolding);
}

TEST_F(SecondCopy, EachRunTidiesItsOwnFolderWhileHoldingItsLock) {
    std::filesystem::create_directory(folder.Path() / "other");
    for (const bool headless : {true, false}) {
        const GameRun run = RunOn(folder.Path() / "other", headless);
        EXPECT_EQ(run.exitCode, 0) << run.errors;
        EXPECT_EQ(run.scenesBuilt, 1) << run.errors;
        EXPECT_TRUE(run.tidiedWhileHolding) << (headless ? "headless" : "windowed");
        EXPECT_EQ(run.errors.find("already running"), std::string::npos) << run.errors;
    }
}

} // namespace
} // namespace engine
