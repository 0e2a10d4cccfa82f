/*
 * Plays short text scripts against small scenes and checks the run's exit code and what it wrote
 * to stderr. Three tables share the same steps: the script goes into a temporary folder, RunScene
 * plays it in that table's scene, and the result is compared. The scenes report through Trace and
 * the scripts look for those lines with expect, so trace texts and object positions must change
 * together with the tables. Exit code 1 stands for an expectation not met, 2 for a script that is
 * refused or names no live object. The last tests are about the file itself: missing, a folder,
 * not regular, or too long.
 */
#include "tests/support/run_helpers.h"

#include "engine/draw/image.h"
#include "engine/platform/script_player.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/trace.h"
#include "engine/ui/button.h"

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace engine {
namespace {

using testing_support::RunResult;
using testing_support::RunScene;
using testing_support::TempFolder;

// Traces "clock" once, when a second of game time has passed, and makes the object "Bell".
class Clock : public Component {
public:
    void OnStep() override {
        // This is game time, which the cases count on: wait 0.9 ends before the clock, while wait
        // 1.1 and frames 61 end after it.
        if (!m_told && GetWorld().Time().now >= 1.0) {
            m_told = true;
            Trace("event", "clock");
            // Made in the same step as the trace line, so a script that has seen Bell with waitfor
            // can expect clock at once. It comes at 1.0 s, which is why waitfor Bell 0.5 gives up.
            GetWorld().CreateObject("Bell");
        }
    }

private:
    // The time condition stays true from 1.0 s on; without this flag each later step would trace
    // again and add another Bell.
    bool m_told = false;
};

// A button "Go" inside a panel; each click traces "go N" and, at the third, hides the panel.
void ButtonScene(World& world) {
    world.CreateObject("Clock").AddComponent<Clock>();
    SceneObject& panel = world.CreateObject("Panel");
    SceneObject& go = panel.CreateChild("Go");
    // The case drag_from_point_to_point presses at 300 200 by number, so it has to be changed if
    // Go moves.
    go.SetLocalPosition({300, 200, 0});
    ImageDef def;
    def.size = {200, 100};
    go.AddComponent<Image>(def);
    // The count lives inside the handler, hence mutable, and starts from 0 for each scene built.
    // The panel is captured by reference, so it must stay at its address as long as the button can
    // be clicked.
    go.AddComponent<Button>([count = 0, &panel]() mutable {
        Trace("event", "go " + std::to_string(++count));
        if (count == 3) {
            panel.SetActive(false);
        }
    });
}

using namespace std::string_view_literals;

// One row of a table: a script and how its run must end. The same type serves all three scenes.
struct ScriptCase {
    // Becomes the test's name in gtest, so it must be unique within its table and hold only
    // letters, digits and underscores.
    const char* name;
    // A view with its own length, not a plain pointer, because nul_byte has a zero byte in the
    // middle; that row needs the sv suffix, or the text would end at the zero.
    std::string_view script;
    int exitCode;
    // Searched for anywhere in stderr, so a row can start at script.txt and leave out the
    // temporary folder's path before it.
    const char* error; // part of stderr, "" for none
};

const ScriptCase kCases[] = {
    {"tap_runs_the_handler", "tap Go\nexpect go 1\n", 0, ""},
    {"tap_by_path", "# a comment\n\ntap Panel/Go\nexpect event go 1\n", 0, ""},
    {"press_and_release", "press Go\nrelease Go\nexpect go 1\nquit\ntap Nowhere\n", 0, ""},
    {"drag_off_is_no_click", "drag Go 1500 900 0.2\nframes 2\nexpect go\n", 1,
     "script.txt:3: expected a trace line containing \"go\""},
    {"expect_reads_only_new_lines", "tap Go\nexpect go 1\nwait 0.5\nexpect go 1\n", 1,
     "script.txt:4:"},
    {"hidden_object_is_not_found", "tap Go\ntap Go\ntap Go\ntap Go\n", 2,
     "script.txt:4: no live object \"Go\""},
    {"wait_short_of_the_clock", "wait 0.9\nexpect clock\n", 1, "script.txt:2:"},
    {"wait_past_the_clock", "wait 1.1\nexpect clock\n", 0, ""},
    {"frames_past_the_clock", "frames 61\nexpect clock\n", 0, ""},
    {"waitfor_an_object_that_comes", "waitfor Bell 2\nexpect clock\n", 0, ""},
    {"waitfor_gives_up", "waitfor Bell 0.5\n", 1,
     "script.txt:1: no live object \"Bell\" within 0.5 s"},
    {"waitfor_needs_seconds", "waitfor Bell soon\n", 2, "script.txt:1: \"soon\" is not a number"},
    {"unknown_command", "wait 1\nfly Go\n", 2, "script.txt:2: unknown command \"fly\""},
    {"bad_number", "frames many\n", 2, "script.txt:1: \"many\" is not a number"},
    {"missing_argument", "tap\n", 2, "script.txt:1: tap needs an argument"},
    {"drag_to_an_object", "drag Go Go 0.2\nexpect go 1\n", 0, ""},
    {"wait_nan", "wait nan\n", 2, "script.txt:1: \"nan\" is not a finite number"},
    {"wait_inf", "tap Go\nwait inf\n", 2, "script.txt:2: \"inf\" is not a finite number"},
    {"wait_negative", "wait -1\n", 2, "script.txt:1: \"-1\" seconds is less than zero"},
    {"wait_zero", "wait 0\ntap Go\nexpect go 1\n", 0, ""},
    {"frames_negative", "frames -3\n", 2, "script.txt:1: \"-3\" is not a whole number of frames"},
    {"frames_fraction", "frames 1.5\n", 2, "script.txt:1: \"1.5\" is not a whole number of frames"},
    {"frames_zero", "frames 0\n", 2, "script.txt:1: \"0\" is not a whole number of frames"},
    {"frames_beyond_a_day", "frames 99999999999999999999\n", 2,
     "script.txt:1: \"99999999999999999999\" is not a whole number of frames"},
    {"drag_time_nan", "drag Go 10 10 nan\n", 2, "script.txt:1: \"nan\" is not a finite number"},
    {"drag_time_negative", "drag Go Panel -0.5\n", 2,
     "script.txt:1: \"-0.5\" seconds is less than zero"},
    {"drag_to_infinity", "drag Go inf 10 0.2\n", 2, "script.txt:1: \"inf\" is not a finite number"},
    {"pointer_nan", "pointer 10 -nan\n", 2, "script.txt:1: \"-nan\" is not a finite number"},
    {"pointer_negative_is_a_place", "pointer -10 -20\n", 0, ""},
    {"maybe_skips_what_is_not_live",
     "maybe tap Nowhere\nmaybe drag Go Nowhere 0.1\ntap Go\nexpect go 1\n", 0, ""},
    {"maybe_runs_what_is_live", "maybe tap Go\nexpect go 1\n", 0, ""},
    {"maybe_only_before_object_verbs", "maybe wait 1\n", 2,
     "script.txt:1: maybe goes only before tap, press, release, drag or pointer"},
    {"drag_from_point_to_point", "drag 300 200 300 200 0.1\nexpect go 1\n", 0, ""},
    {"drag_from_point_to_nan", "drag 300 200 nan 210 0.1\n", 2,
     "script.txt:1: \"nan\" is not a finite number"},
    {"drag_with_six_arguments", "drag 1 2 3 4 5 6\n", 2, "wrong number of arguments for drag"},
    // Waits are capped at a day, as frame counts are: longer never ends in practice.
    {"wait_a_day_is_the_most", "wait 86400.5\n", 2,
     "script.txt:1: \"86400.5\" seconds is more than 86400 (one day)"},
    {"wait_1e9", "tap Go\nwait 1e9\n", 2, "script.txt:2: \"1e9\" seconds is more than 86400"},
    {"waitfor_1e9", "waitfor Bell 1e9\n", 2, "script.txt:1: \"1e9\" seconds is more than 86400"},
    {"drag_time_1e308", "drag Go Go 1e308\n", 2, "script.txt:1: \"1e308\" seconds is more"},
    {"pointer_past_float", "pointer 1e300 10\n", 2, "\"1e300\" is not a finite number"},
    {"wait_a_day_fits_the_check", "wait 86400\nquit\n", 0, ""},
    // Only the keys a back end sends are keys.
    {"key_back", "key back\nkey a\nkey 7\nkey f11\nquit\n", 0, ""},
    {"key_unknown", "key back\nkey escape\n", 2,
     "script.txt:2: unknown key \"escape\"; the keys are back, space, return, f11, a to z, 0 to 9"},
    {"key_capital", "key A\n", 2, "script.txt:1: unknown key \"A\""},
    // A control byte is named by its code and line, never echoed.
    {"nul_byte", "wait 0\nexpect a\0b\n"sv, 2,
     "script.txt:2: holds the control byte 0x00 (NUL); a script is plain text"},
    {"escape_byte", "tap Go\x1b[2J\n", 2, "script.txt:1: holds the control byte 0x1B"},
};

// Each scene has a fixture class of its own, since gtest runs every TEST_P of a class with all the
// values given to that class; a shared one would play each table in the wrong scenes too.
class ScriptTest : public testing::TestWithParam<ScriptCase> {};

TEST_P(ScriptTest, EndsTheRunWithTheRightCodeAndMessage) {
    TempFolder folder;
    RunOptions options;
    options.script = folder.Write("script.txt", std::string(GetParam().script));
    // Bounds a script that would go on for long: wait_a_day_fits_the_check asks for 86400 s, and
    // it is this limit that ends its run with 0, showing that the longest wait is accepted.
    options.frames = 600;
    const RunResult result = RunScene(ButtonScene, options);
    EXPECT_EQ(result.exitCode, GetParam().exitCode) << result.errors;
    EXPECT_NE(result.errors.find(GetParam().error), std::string::npos) << result.errors;
}

INSTANTIATE_TEST_SUITE_P(Cases, ScriptTest, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A tile that traces where each drag move takes it, and a target to move it onto: a held
// pointer moved onto an object arrives there in one move, passing nothing on the way.
class DragEcho : public Component {
public:
    // The casts cut off fractions, so a move to 899.9 would be traced as 899 and miss a row that
    // expects 900; the scene's whole-number positions avoid this.
    void OnDragMove(const PointerEvent& event) override {
        Trace("event", "moved to " + std::to_string(static_cast<int>(event.position.x)) + " " +
                           std::to_string(static_cast<int>(event.position.y)));
    }
};

// The moves go to Tile, which was pressed, so Target needs no handler, just an image and a
// position. The 900 500 set here is what the table expects to read back.
void DragScene(World& world) {
    ImageDef def;
    def.size = {100, 100};
    SceneObject& tile = world.CreateObject("Tile");
    tile.SetLocalPosition({200, 200, 0});
    tile.AddComponent<Image>(def);
    tile.AddComponent<DragEcho>();
    SceneObject& target = world.CreateObject("Target");
    target.SetLocalPosition({900, 500, 0});
    target.AddComponent<Image>(def);
}

// The row maybe_onto_nothing shows that a skipped pointer line leaves Tile held: the next line
// still drags it, and a move to 900 is traced.
const ScriptCase kDragCases[] = {
    {"onto_an_object_in_one_move", "press Tile\npointer Target\nexpect moved to 900 500\n", 0, ""},
    {"onto_a_point", "press Tile\npointer 640 360\nexpect moved to 640 360\n", 0, ""},
    {"onto_nothing", "press Tile\npointer Nowhere\n", 2,
     "script.txt:2: no live object \"Nowhere\""},
    {"maybe_onto_nothing",
     "press Tile\nmaybe pointer Nowhere\npointer Target\nexpect moved to 900\n", 0, ""},
    {"onto_a_bad_name", "pointer Target#0\n", 2, "script.txt:1: \"Target#0\": K in NAME#K"},
    {"three_arguments", "pointer 1 2 3\n", 2,
     "script.txt:1: wrong number of arguments for pointer"},
};

class DragScriptTest : public testing::TestWithParam<ScriptCase> {};

TEST_P(DragScriptTest, MovesTheHeldPointerOntoAnObjectOrAPoint) {
    TempFolder folder;
    RunOptions options;
    options.script = folder.Write("script.txt", std::string(GetParam().script));
    options.frames = 600;
    const RunResult result = RunScene(DragScene, options);
    EXPECT_EQ(result.exitCode, GetParam().exitCode) << result.errors;
    EXPECT_NE(result.errors.find(GetParam().error), std::string::npos) << result.errors;
}

INSTANTIATE_TEST_SUITE_P(Cases, DragScriptTest, testing::ValuesIn(kDragCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Buttons of one name, "Twin": one at the root and three in "Box", the middle one hidden. Each
// click traces "twin N" with the button's number among the live ones.
void TwinScene(World& world) {
    // The twins stand 300 apart and are 200 wide, which leaves 100 between neighbours, so a tap on
    // one cannot land on another.
    auto add = [](SceneObject& twin, float x, int number) {
        twin.SetLocalPosition({x, 200, 0});
        ImageDef def;
        def.size = {200, 100};
        twin.AddComponent<Image>(def);
        twin.AddComponent<Button>([number] { Trace("event", "twin " + std::to_string(number)); });
    };
    add(world.CreateObject("Twin"), 200, 1);
    SceneObject& box = world.CreateObject("Box");
    add(box.CreateChild("Twin"), 500, 2);
    SceneObject& hidden = box.CreateChild("Twin");
    // Carries 0, a number no row expects, so counting this hidden button by mistake would show up
    // as a wrong trace line.
    add(hidden, 800, 0);
    hidden.SetActive(false);
    add(box.CreateChild("Twin"), 1100, 3);
}

// The number K counts live objects in hierarchy order from 1. Twin#3 passes over the hidden button
// and reaches the one at x 1100; with a path the count is among Box's children, so Box/Twin#2 is
// that same button and traces twin 3. Three are live, so Twin#4 finds nothing.
const ScriptCase kTwinCases[] = {
    {"plain_name_is_the_first", "tap Twin\nexpect twin 1\n", 0, ""},
    {"first_by_number", "tap Twin#1\nexpect twin 1\n", 0, ""},
    {"second_in_hierarchy_order", "tap Twin#2\nexpect twin 2\n", 0, ""},
    {"hidden_ones_do_not_count", "tap Twin#3\nexpect twin 3\n", 0, ""},
    {"path_with_number", "tap Box/Twin#2\nexpect twin 3\n", 0, ""},
    {"drag_between_numbered", "drag Twin#2 Twin#3 0.2\nframes 2\n", 0, ""},
    {"beyond_the_live_ones", "tap Twin#4\n", 2, "script.txt:1: no live object \"Twin#4\""},
    {"zero_is_refused_before_the_run", "wait 1\ntap Twin#0\n", 2,
     "script.txt:2: \"Twin#0\": K in NAME#K is a whole number from 1"},
    {"not_a_number", "drag Twin#2 Twin#x 0.2\n", 2,
     "script.txt:1: \"Twin#x\": K in NAME#K is a whole number from 1"},
    {"empty_number", "press Twin#\n", 2, "script.txt:1: \"Twin#\": K in NAME#K"},
    {"empty_path_part", "tap Box//Twin\n", 2, "script.txt:1: \"Box//Twin\" is not a name"},
};

class TwinScriptTest : public testing::TestWithParam<ScriptCase> {};

TEST_P(TwinScriptTest, FindsTheKthLiveObjectOfAName) {
    TempFolder folder;
    RunOptions options;
    options.script = folder.Write("script.txt", std::string(GetParam().script));
    options.frames = 600;
    const RunResult result = RunScene(TwinScene, options);
    EXPECT_EQ(result.exitCode, GetParam().exitCode) << result.errors;
    EXPECT_NE(result.errors.find(GetParam().error), std::string::npos) << result.errors;
}

INSTANTIATE_TEST_SUITE_P(Cases, TwinScriptTest, testing::ValuesIn(kTwinCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ScriptFileTest, AnUnreadableScriptIsExitTwo) {
    TempFolder folder;
    RunOptions options;
    options.script = folder.Path() / "missing.txt";
    const RunResult result = RunScene(ButtonScene, options);
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(result.errors.find("missing.txt:0: cannot read the script"), std::string::npos);
}

// On Linux a folder can be opened for reading and fails only when read, so it has a message of its
// own.
TEST(ScriptFileTest, AFolderGivenAsTheScriptIsExitTwo) {
    TempFolder folder;
    RunOptions options;
    options.script = folder.Path();
    const RunResult result = RunScene(ButtonScene, options);
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(result.errors.find(folder.Path().string() + ":0: is a folder, not a script file"),
              std::string::npos)
        << result.errors;
}

// A FIFO, where a plain open waits for a writer that never comes, and devices that read as
// nothing or as endless zeros. Should the open wait after all, a writer comes after a few
// seconds and the empty script that it gives passes, so the test fails instead of hanging.
TEST(ScriptFileTest, WhatIsNotARegularFileIsRefusedWithoutWaiting) {
    TempFolder folder;
    const std::filesystem::path fifo = folder.Path() / "fifo";
    // An assertion that stops the test, since the loop below needs the FIFO.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::filesystem::path& file :
         {fifo, std::filesystem::path("/dev/null"), std::filesystem::path("/dev/zero")}) {
        // Shared by this thread and the helper, hence atomic.
        std::atomic<bool> done = false;
        std::thread unblock([&] {
            // Waits 50 times 100 ms, about 5 s, but looks at the flag between sleeps, so a prompt
            // refusal ends it within about a tenth of a second.
            for (int tenth = 0; tenth < 50 && !done; ++tenth) {
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
            if (!done) {
                // With O_NONBLOCK this open fails at once when nobody is reading the FIFO, so the
                // helper itself cannot hang. If a reader is waiting, the open and close give it an
                // empty file.
                const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0) {
                    ::close(fd);
                }
            }
        });
        RunOptions options;
        options.script = file;
        const RunResult result = RunScene(ButtonScene, options);
        // Must come before the join, which would otherwise wait out the full 5 s for each file.
        done = true;
        unblock.join();
        EXPECT_EQ(result.exitCode, 2) << file;
        EXPECT_NE(result.errors.find(file.string() + ":0: is not a regular file"),
                  std::string::npos)
            << result.errors;
    }
}

TEST(ScriptFileTest, AScriptLongerThanAnyRealOneIsExitTwo) {
    TempFolder folder;
    RunOptions options;
    // The ending is 6 bytes long, so 5 fewer # signs than the limit make a file one byte too long.
    options.script =
        folder.Write("long.txt", std::string(ScriptPlayer::kMaxScriptBytes - 5, '#') + "\nquit\n");
    EXPECT_EQ(RunScene(ButtonScene, options).exitCode, 2);
    // Here the file is exactly the limit and must still play: the # line is a comment and quit
    // ends the run with 0.
    options.script =
        folder.Write("fits.txt", std::string(ScriptPlayer::kMaxScriptBytes - 6, '#') + "\nquit\n");
    EXPECT_EQ(RunScene(ButtonScene, options).exitCode, 0);
}

} // namespace
} // namespace engine
