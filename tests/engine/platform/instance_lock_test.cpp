// One windowed copy per data folder: a second windowed start on the same folder ends at once
// with exit code 0 and one log line; headless runs and other folders are never held back.

#include "tests/support/run_helpers.h"

#include "engine/platform/instance_lock.h"

#include <cstdlib>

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
// it built.
struct GameRun {
    int exitCode;
    int scenesBuilt;
    std::string errors;
};
GameRun RunOn(const std::filesystem::path& data, bool headless) {
    RunOptions options;
    options.headless = headless;
    options.frames = 3;
    options.dataDir = data;
    int built = 0;
    GameDefinition game;
    game.name = "test-game";
    game.title = "Test Game";
    game.firstScene = "Test";
    game.registerScenes = [&built](World& world) {
        world.RegisterScene("Test", [&built](World&) { ++built; });
    };
    ::testing::internal::CaptureStderr();
    const int code = RunGame(options, game);
    return {code, built, ::testing::internal::GetCapturedStderr()};
}

// The windowed runs need no real screen: SDL's dummy video driver stands in for one.
class SecondCopy : public ::testing::Test {
protected:
    void SetUp() override { ::setenv("SDL_VIDEODRIVER", "dummy", 1); }
    void TearDown() override { ::unsetenv("SDL_VIDEODRIVER"); }
    TempFolder folder;
};

TEST_F(SecondCopy, WindowedEndsQuietlyWithOneLogLine) {
    const InstanceLock firstCopy(folder.Path() / "test-game.lock");
    ASSERT_EQ(firstCopy.Outcome(), State::Held);
    const GameRun second = RunOn(folder.Path(), false);
    EXPECT_EQ(second.exitCode, 0);
    EXPECT_EQ(second.scenesBuilt, 0);
    EXPECT_NE(second.errors.find("info: Test Game is already running on " + folder.Path().string() +
                                 "; this start ends."),
              std::string::npos)
        << second.errors;
}

TEST_F(SecondCopy, HeadlessRunsAndOtherDataFoldersAreNotHeldBack) {
    const InstanceLock firstCopy(folder.Path() / "test-game.lock");
    ASSERT_EQ(firstCopy.Outcome(), State::Held);
    const GameRun headless = RunOn(folder.Path(), true);
    EXPECT_EQ(headless.exitCode, 0);
    EXPECT_EQ(headless.scenesBuilt, 1) << headless.errors;
    std::filesystem::create_directory(folder.Path() / "other");
    const GameRun elsewhere = RunOn(folder.Path() / "other", false);
    EXPECT_EQ(elsewhere.exitCode, 0) << elsewhere.errors;
    EXPECT_EQ(elsewhere.scenesBuilt, 1) << elsewhere.errors;
    EXPECT_EQ(elsewhere.errors.find("already running"), std::string::npos) << elsewhere.errors;
}

} // namespace
} // namespace engine
