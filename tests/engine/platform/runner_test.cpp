// Starts the runner cannot make: each ends at once with exit code 2 and one line saying why,
// before the first frame (an unknown scene used to leave the loop running forever).

#include "tests/support/run_helpers.h"

#include "engine/scene/log.h"
#include "engine/scene/scene_object.h"

#include <algorithm>
#include <cstdlib>
#include <thread>

namespace engine {
namespace {

struct RefusedStart {
    const char* name;
    void (*change)(RunOptions&, GameDefinition&, const TempFolder&);
    const char* line; // the message, after "test-game: "
};

const RefusedStart kRefused[] = {
    {"UnknownScene", [](RunOptions& o, GameDefinition&, const TempFolder&) { o.scene = "Bogus"; },
     "--scene Bogus: no such scene (there are: Test)"},
    {"DataFolderIsAFile",
     [](RunOptions& o, GameDefinition&, const TempFolder& t) {
         o.dataDir = t.Write("file", "not a folder");
     },
     "--data-dir "},
    {"ContentFolderMissing",
     [](RunOptions& o, GameDefinition&, const TempFolder& t) { o.contentDir = t.Path() / "none"; },
     "--content "},
    {"RequiredContentMissing",
     [](RunOptions& o, GameDefinition& g, const TempFolder& t) {
         o.contentDir = t.Path();
         g.requiredContent = {{"Fonts/Latin", {".ttf"}}};
     },
     "(named by --content, Fonts/Latin.ttf missing)"},
    {"ScreenshotInAMissingFolder",
     [](RunOptions& o, GameDefinition&, const TempFolder& t) {
         o.screenshot = t.Path() / "none" / "shot.png";
     },
     "--screenshot "},
    {"ScreenshotOntoAFolder",
     [](RunOptions& o, GameDefinition&, const TempFolder& t) { o.screenshot = t.Path(); },
     ": is a folder"},
};

class RunnerRefuses : public ::testing::TestWithParam<RefusedStart> {};

TEST_P(RunnerRefuses, WithExitTwoAndOneLine) {
    TempFolder folder;
    RunOptions options;
    options.headless = true;
    options.dataDir = folder.Path() / "data";
    int frames = 0;
    GameDefinition game;
    game.name = "test-game";
    game.firstScene = "Test";
    game.registerScenes = [&frames](World& world) {
        world.RegisterScene("Test", [&frames](World& w) {
            w.CreateObject("Counter");
            ++frames;
        });
    };
    GetParam().change(options, game, folder);
    ::testing::internal::CaptureStderr();
    const int code = RunGame(options, game);
    const std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 2);
    EXPECT_EQ(frames, 0) << "no scene was built";
    EXPECT_EQ(errors.rfind("test-game: ", 0), 0U) << errors;
    EXPECT_NE(errors.find(GetParam().line), std::string::npos) << errors;
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
}

INSTANTIATE_TEST_SUITE_P(Cases, RunnerRefuses, ::testing::ValuesIn(kRefused),
                         [](const auto& info) { return std::string(info.param.name); });

// A folder that looks writable to root, as CI runs, but takes no file: the run plays, then the
// screenshot fails at its end and that is the run's result.
TEST(RunnerScreenshot, OneThatCannotBeWrittenAtTheEndIsExitTwo) {
    RunOptions options;
    options.frames = 2;
    options.screenshot = "/proc/little-orbit-shot.png";
    const auto result =
        testing_support::RunScene([](World& w) { w.CreateObject("Still"); }, options);
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(result.errors.find("--screenshot /proc/little-orbit-shot.png"), std::string::npos)
        << result.errors;
}

// Counts its frames and remembers whether its scene had finished building before the first.
class FirstSteps : public Component {
public:
    FirstSteps(const bool& built, int& steps, bool& builtBeforeFirst)
        : m_built(built), m_steps(steps), m_builtBeforeFirst(builtBeforeFirst) {}
    void OnStep() override {
        if (m_steps++ == 0) {
            m_builtBeforeFirst = m_built;
        }
    }

private:
    const bool& m_built;
    int& m_steps;
    bool& m_builtBeforeFirst;
};

struct StartRun {
    int code = -1;
    std::thread::id builder;
    int steps = 0;
    bool builtBeforeFirst = false;
};

// A windowed run (SDL's dummy video driver stands in for a screen) or a headless one, of a
// scene whose builder logs while it builds, as the window may be opening beside it.
StartRun RunFirstScene(bool headless) {
    TempFolder folder;
    RunOptions options;
    options.headless = headless;
    options.frames = 3;
    options.dataDir = folder.Path() / "data";
    StartRun run;
    bool built = false;
    GameDefinition game;
    game.name = "test-game";
    game.title = "Test Game";
    game.firstScene = "Test";
    game.registerScenes = [&](World& world) {
        world.RegisterScene("Test", [&](World& w) {
            run.builder = std::this_thread::get_id();
            LogInfo("building the test scene");
            w.CreateObject("Counter").AddComponent<FirstSteps>(built, run.steps,
                                                               run.builtBeforeFirst);
            built = true;
        });
    };
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    ::testing::internal::CaptureStderr();
    run.code = RunGame(options, game);
    const std::string errors = ::testing::internal::GetCapturedStderr();
    ::unsetenv("SDL_VIDEODRIVER");
    EXPECT_NE(errors.find("info: building the test scene"), std::string::npos) << errors;
    return run;
}

// The window opens while the first scene is built on another thread; the world runs no frame
// before the scene is whole. Headless runs build it on their own thread.
TEST(RunnerStart, AWindowedRunBuildsItsFirstSceneBesideTheWindowAndBeforeAnyFrame) {
    const StartRun windowed = RunFirstScene(false);
    EXPECT_EQ(windowed.code, 0);
    EXPECT_NE(windowed.builder, std::this_thread::get_id());
    EXPECT_EQ(windowed.steps, 3);
    EXPECT_TRUE(windowed.builtBeforeFirst);

    const StartRun headless = RunFirstScene(true);
    EXPECT_EQ(headless.code, 0);
    EXPECT_EQ(headless.builder, std::this_thread::get_id());
    EXPECT_EQ(headless.steps, 3);
    EXPECT_TRUE(headless.builtBeforeFirst);
}

} // namespace
} // namespace engine
