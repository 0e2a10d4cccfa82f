// Starts the runner cannot make: each ends at once with exit code 2 and one line saying why,
// before the first frame (an unknown scene used to leave the loop running forever).

#include "tests/support/WavFile.h"
#include "tests/support/run_helpers.h"

#include "engine/audio/audio_system.h"
#include "engine/audio/mixer_library.h"

#include "engine/scene/log.h"
#include "engine/scene/scene_object.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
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
         o.frames = 2; // a start that is not refused ends, and fails the test
         o.screenshot = t.Path() / "none" / "shot.png";
     },
     "--screenshot "},
    {"ScreenshotOntoAFolder",
     [](RunOptions& o, GameDefinition&, const TempFolder& t) {
         o.frames = 2;
         o.screenshot = t.Path();
     },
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

bool MixerInProcess() {
    void* handle = dlopen(kMixerLibraryName, RTLD_NOW | RTLD_NOLOAD);
    if (handle != nullptr) {
        dlclose(handle); // only the reference RTLD_NOLOAD added
    }
    return handle != nullptr;
}

// What a windowed run's sound did, frame by frame.
struct Heard {
    int frames = 0;
    bool mixerAtFirst = true;
    bool deviceAtFirst = true;
    int openedAt = 0; // the frame that first found the device open
    bool soundingWhenOpened = false;
};

// Plays a long clip in the first frame, then ends the run on the first frame with a device.
class FirstSound : public Component {
public:
    explicit FirstSound(Heard& heard) : m_heard(heard) {}
    void OnStep() override {
        AudioSystem& audio = *AudioSystem::Of(GetWorld());
        if (m_heard.frames++ == 0) {
            m_heard.mixerAtFirst = MixerInProcess();
            m_heard.deviceAtFirst = audio.HasDevice();
            m_voice = audio.Start(audio.Load("Sounds/long"), 1);
        } else if (audio.HasDevice() && m_heard.openedAt == 0) {
            m_heard.openedAt = m_heard.frames;
            m_heard.soundingWhenOpened = audio.IsSounding(m_voice);
            GetWorld().Quit(0);
        }
    }

private:
    Heard& m_heard;
    Voice m_voice;
};

Heard RunWindowedWithSound(int frames) {
    TempFolder folder;
    std::filesystem::create_directories(folder.Path() / "content" / "Sounds");
    WriteBytes(folder.Path() / "content" / "Sounds" / "long.wav", test_support::Wav(10));
    RunOptions options;
    options.frames = frames;
    options.dataDir = folder.Path() / "data";
    options.contentDir = folder.Path() / "content";
    Heard heard;
    GameDefinition game;
    game.name = "test-game";
    game.title = "Test Game";
    game.firstScene = "Test";
    game.registerScenes = [&heard](World& world) {
        world.RegisterScene("Test", [&heard](World& w) {
            w.CreateObject("Speaker").AddComponent<FirstSound>(heard);
        });
    };
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(RunGame(options, game), 0);
    const std::string errors = ::testing::internal::GetCapturedStderr();
    ::unsetenv("SDL_VIDEODRIVER");
    EXPECT_EQ(errors.find("error"), std::string::npos) << errors;
    return heard;
}

// SDL_mixer's libraries load behind the first picture, never beside it: the device opens a few
// frames in, where the sound started in the first frame plays on.
TEST(RunnerSound, TheDeviceOpensAfterTheFirstPictureAndPlaysWhatStartedBefore) {
    ASSERT_FALSE(MixerInProcess())
        << "this test must run in a process of its own, as ctest runs it";
    const Heard longer = RunWindowedWithSound(600);
    EXPECT_FALSE(longer.mixerAtFirst);
    EXPECT_FALSE(longer.deviceAtFirst);
    EXPECT_GT(longer.openedAt, 1) << "the device never opened";
    EXPECT_TRUE(longer.soundingWhenOpened) << "the first frame's sound was lost";
    EXPECT_TRUE(MixerInProcess());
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
