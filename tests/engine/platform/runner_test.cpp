// Starts the runner cannot make: each ends at once with exit code 2 and one line saying why,
// before the first frame (an unknown scene used to leave the loop running forever).

#include "tests/support/run_helpers.h"

#include "engine/scene/scene_object.h"

#include <algorithm>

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

} // namespace
} // namespace engine
