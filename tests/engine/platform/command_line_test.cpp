/*
 * Feeds argument lists to ParseCommandLine and checks which side of the returned variant comes
 * back: a RunOptions with the values read, or a CommandLineError with a message. The accepting
 * tests first assert the variant's kind and then read the options out of it, while the rejecting
 * test walks a table of bad inputs and looks for a piece of text in each message. Limits are
 * tested from both sides: the longest run is accepted in one test and a slightly longer one
 * refused in another. The tests share no state, so their order does not matter.
 */
#include "engine/platform/command_line.h"

#include <gtest/gtest.h>

using engine::CommandLineError;
using engine::ParseCommandLine;
using engine::RunOptions;

namespace {

TEST(CommandLineTest, ReadsEveryKindOfOption) {
    auto parsed =
        ParseCommandLine({"--headless", "--frames", "120", "--seconds", "2.5", "--trace", "--seed",
                          "7", "--data-dir", "/tmp/x", "--script", "a.txt", "--density", "1.5"});
    // ASSERT rather than EXPECT, as the test must stop here on failure: std::get below throws
    // std::bad_variant_access when the variant holds the error.
    ASSERT_TRUE(std::holds_alternative<RunOptions>(parsed));
    const auto& o = std::get<RunOptions>(parsed);
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 120);
    // 2.5 here and 1.5f below have exact binary forms, so plain equality needs no tolerance.
    EXPECT_EQ(o.seconds, 2.5);
    EXPECT_TRUE(o.trace);
    EXPECT_EQ(o.seed, 7u);
    EXPECT_EQ(o.dataDir, std::filesystem::path("/tmp/x"));
    EXPECT_EQ(o.script, std::filesystem::path("a.txt"));
    EXPECT_EQ(o.density, 1.5f);
    // An empty list is valid input and gives the defaults. Density then stays nullopt, which no
    // number given on the command line can be confused with.
    const auto none = ParseCommandLine({});
    ASSERT_TRUE(std::holds_alternative<RunOptions>(none));
    EXPECT_EQ(std::get<RunOptions>(none).density, std::nullopt) << "the display's unless asked";
}

// Both limits are inclusive. 5184000 is 86400 times 60, a day of frames at 60 a second; the table
// of bad input holds the other side, where 5184001 frames and 86400.5 seconds are refused.
TEST(CommandLineTest, TakesRunsOfUpToADayAndNegativeLookingValues) {
    const auto parsed = ParseCommandLine(
        {"--seconds", "86400", "--frames", "5184000", "--data-dir", "-data", "--seed", "0"});
    // The text after << is evaluated only when the assertion fails, and then the variant does hold
    // the error, so this std::get does not throw on a good parse.
    ASSERT_TRUE(std::holds_alternative<RunOptions>(parsed))
        << std::get<CommandLineError>(parsed).message;
    const auto& o = std::get<RunOptions>(parsed);
    EXPECT_EQ(o.seconds, 86400.0);
    EXPECT_EQ(o.frames, 5184000);
    EXPECT_EQ(o.dataDir, std::filesystem::path("-data")) << "one dash is a name, not an option";
}

TEST(CommandLineTest, AValueAfterAnEqualsSignReadsAsOneAfterASpace) {
    const auto parsed = ParseCommandLine({"--headless", "--frames=120", "--seconds=2.5", "--seed=7",
                                          "--data-dir=/tmp/a=b", "--scene=Game", "--density=1.5",
                                          "--content=--odd-name"});
    ASSERT_TRUE(std::holds_alternative<RunOptions>(parsed))
        << std::get<CommandLineError>(parsed).message;
    const auto& o = std::get<RunOptions>(parsed);
    EXPECT_EQ(o.frames, 120);
    EXPECT_EQ(o.seconds, 2.5);
    EXPECT_EQ(o.seed, 7u);
    EXPECT_EQ(o.dataDir, std::filesystem::path("/tmp/a=b")) << "split at the first = only";
    EXPECT_EQ(o.scene, "Game");
    EXPECT_EQ(o.density, 1.5f);
    EXPECT_EQ(o.contentDir, std::filesystem::path("--odd-name"))
        << "after = a value is what it says, even one that looks like an option";
}

// Asking for help or the version is still a successful parse that sets a flag. The last row has
// --version after -h and expects both, so -h must not end the reading of the arguments.
TEST(CommandLineTest, HelpAndVersionAreAskedByTheirNames) {
    struct Case {
        std::vector<std::string> args;
        bool help;
        bool version;
    } cases[] = {
        {{}, false, false},
        {{"-h"}, true, false},
        {{"--help"}, true, false},
        {{"--version"}, false, true},
        {{"--headless", "-h", "--version"}, true, true},
    };
    for (const auto& c : cases) {
        auto parsed = ParseCommandLine(c.args);
        ASSERT_TRUE(std::holds_alternative<RunOptions>(parsed));
        EXPECT_EQ(std::get<RunOptions>(parsed).help, c.help) << c.args.size();
        EXPECT_EQ(std::get<RunOptions>(parsed).version, c.version) << c.args.size();
    }
}

// Two flags drive one field and the one read last decides: --fullscreen --windowed gives false,
// the reverse gives true, and with neither the field is false.
TEST(CommandLineTest, TheLaterOfFullscreenAndWindowedWins) {
    struct Case {
        std::vector<std::string> args;
        bool fullscreen;
    } cases[] = {
        {{}, false},
        {{"--fullscreen"}, true},
        {{"--windowed"}, false},
        {{"--fullscreen", "--windowed"}, false},
        {{"--windowed", "--fullscreen"}, true},
    };
    for (const auto& c : cases) {
        auto parsed = ParseCommandLine(c.args);
        ASSERT_TRUE(std::holds_alternative<RunOptions>(parsed));
        EXPECT_EQ(std::get<RunOptions>(parsed).fullscreen, c.fullscreen) << c.args.size();
    }
}

TEST(CommandLineTest, BadInputNamesWhatIsWrong) {
    struct Case {
        std::vector<std::string> args;
        // Text that must occur somewhere in the message. A bare value such as ten leaves the
        // wording free, while a whole phrase pins it, so rewording a message can break those rows.
        const char* mentions;
    } cases[] = {
        {{"--bogus"}, "--bogus"},
        {{"--frames"}, "--frames"},
        {{"--frames", "ten"}, "ten"},
        {{"--frames", "0"}, "0"},
        {{"--seconds", "-1"}, "-1"},
        {{"--seed", "1x"}, "1x"},
        {{"--headless", "extra"}, "extra"},
        {{"--windowed", "yes"}, "yes"},
        {{"--software", "--gl"}, "--gl"},
        {{"--density"}, "--density"},
        {{"--density", "two"}, "two"},
        {{"--density", "0"}, "0"},
        {{"--density", "-2"}, "-2"},
        {{"--density", "25"}, "25"},
        {{"--density", "nan"}, "nan"},
        {{"--density", "2x"}, "2x"},
        // A run longer than a day is a typo, not a run: as the frame count, so the time.
        {{"--seconds", "inf"}, "at most 86400"},
        {{"--seconds", "1e308"}, "1e308"},
        {{"--seconds", "86400.5"}, "86400.5"},
        {{"--frames", "5184001"}, "from 1 to 5184000"},
        // A value that is an option: the value was forgotten, and the option must not be eaten.
        {{"--data-dir", "--frames", "3"}, "--data-dir needs a value DIR, not the option --frames"},
        {{"--script", "--headless"}, "not the option --headless"},
        {{"--screenshot", "--trace"}, "not the option --trace"},
        // After an equals sign: a flag takes none, an option needs one, and the value is read
        // as after a space.
        {{"--headless=yes"}, "--headless takes no value (given --headless=yes)"},
        {{"--version="}, "--version takes no value"},
        {{"--frames="}, "--frames needs a value N after the ="},
        {{"--frames=ten"}, "bad value for --frames: ten"},
        {{"--density=25"}, "bad value for --density: 25"},
        {{"--bogus=1"}, "unknown option: --bogus=1"},
        // The one short option is -h, and it takes no value.
        {{"-x"}, "unknown option: -x"},
        {{"-h=1"}, "unknown option: -h=1"},
        {{"-hv"}, "unknown option: -hv"},
    };
    for (const auto& c : cases) {
        auto parsed = ParseCommandLine(c.args);
        // Must come before the message is read, as wrongly accepted input leaves no error to get.
        // The row's text is printed to tell which input slipped through.
        ASSERT_TRUE(std::holds_alternative<CommandLineError>(parsed)) << c.mentions;
        EXPECT_NE(std::get<CommandLineError>(parsed).message.find(c.mentions), std::string::npos)
            << std::get<CommandLineError>(parsed).message;
    }
}

} // namespace

namespace {

TEST(CommandLineTest, TheBinaryLeavesFastUnlessTheBuildOrTheFlagAsksForACleanExit) {
    const auto plain = ParseCommandLine({});
    ASSERT_TRUE(std::holds_alternative<RunOptions>(plain));
    // Without the flag the parsed value follows CleanExitBuild(), not the field's own default of
    // true checked at the end of this test. The two differ wherever that function returns false.
    EXPECT_EQ(std::get<RunOptions>(plain).cleanExit, engine::CleanExitBuild());
    const auto asked = ParseCommandLine({"--clean-exit"});
    ASSERT_TRUE(std::holds_alternative<RunOptions>(asked));
    EXPECT_TRUE(std::get<RunOptions>(asked).cleanExit);
    EXPECT_TRUE(RunOptions{}.cleanExit) << "runs made in code return to their caller";
}

} // namespace
