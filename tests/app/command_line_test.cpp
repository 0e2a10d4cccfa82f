// The game binary's command line as a player or a packager meets it: what each command line
// prints and the exit code it ends with, and the manual page the build makes from --help.

#include "tests/core/Run.h"
#include "tests/support/NamedCases.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TextLines.h"

#include "engine/platform/command_line.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using test_support::Flowed;
using test_support::Lines;
using test_support::PrintTo;

// Puts the game's own path in front of args and runs it with stderr going to a file in a temporary
// folder. The folder is local to the call, so callers read the error text from the result.
RunResult RunGame(const std::vector<std::string>& args) {
    const TempFolder errors;
    std::vector<std::string> argv = {LO_GAME};
    argv.insert(argv.end(), args.begin(), args.end());
    return RunCommand(argv, errors.Path() / "stderr");
}

// One command line and what it must produce. An empty outSays is a demand too: stdout must then be
// empty. An empty errLines means nothing on stderr, so a warning in a successful run fails the
// case.
struct Case {
    const char* name;
    std::vector<std::string> args;
    int exitCode;
    std::vector<std::string> outSays;  ///< each somewhere in stdout, however wrapped
    std::vector<std::string> errLines; ///< the whole of stderr
};

// Has to be defined above kCases, which copies it while the file's objects are initialised in
// order.
const std::string kHint = "little-orbit --help lists every option";

// The first three cases end with 0 and print to stdout; the rest end with 2 and print to stderr
// alone. Two of them mark limits: --frames=0 lies just under the smallest value, 1, and --data-dir
// followed by --frames must not take the option as its folder. A case's name becomes part of the
// test's name, so it must be unique and made of letters, digits or underscores.
const Case kCases[] = {
    {"Help",
     {"--help"},
     0,
     {"Usage: little-orbit [OPTION]... Solar System learning game for young children.",
      "-h, --help show this help and exit", "--version print the version and exit",
      "--frames N stop after N frames",
      "content folder the cooked pictures, sounds and fonts: --content DIR, else "
      "$LITTLE_ORBIT_CONTENT; without either, " LO_CONTENT_FROM_PROGRAM
      " or ../share/little-orbit from the "
      "program's folder, the first that holds it",
      "data folder the save file: --data-dir DIR, else $XDG_DATA_HOME/little-orbit, else "
      "~/.local/share/little-orbit",
      "LITTLE_ORBIT_CONTENT the content folder", "XDG_DATA_HOME where the data folder is made",
      "--scene NAME starts in one of: Game, Main, MainMenu (the first).",
      "Exit status: 0 the game ended", "1 an automation script's expect or waitfor failed",
      "2 bad input"},
     {}},
    {"ShortHelpAmongOtherOptions",
     {"--headless", "-h"},
     0,
     {"Usage: little-orbit [OPTION]..."},
     {}},
    {"Version", {"--version"}, 0, {"little-orbit " LO_VERSION}, {}},
    {"FlagGivenAValue",
     {"--headless=yes"},
     2,
     {},
     {"little-orbit: --headless takes no value (given --headless=yes)", kHint}},
    {"EmptyValueAfterTheEqualsSign",
     {"--headless", "--frames="},
     2,
     {},
     {"little-orbit: --frames needs a value N after the =", kHint}},
    {"BadValueAfterTheEqualsSign",
     {"--headless", "--frames=0"},
     2,
     {},
     {"little-orbit: bad value for --frames: 0 (a whole number from 1 to 5184000)", kHint}},
    {"UnknownShortOption", {"-x"}, 2, {}, {"little-orbit: unknown option: -x", kHint}},
    {"OptionInPlaceOfAValue",
     {"--headless", "--data-dir", "--frames", "3"},
     2,
     {},
     {"little-orbit: --data-dir needs a value DIR, not the option --frames", kHint}},
    {"RenderersThatExcludeEachOther",
     {"--software", "--gl"},
     2,
     {},
     {"little-orbit: --software and --gl exclude each other", kHint}},
};

// For parameterised tests only: googletest does not let a plain TEST share this suite, so those
// below use CommandLineOutput.
class CommandLine : public testing::TestWithParam<Case> {};

TEST_P(CommandLine, EndsWithItsExitCodeAndLines) {
    const Case& c = GetParam();
    const RunResult run = RunGame(c.args);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
    const std::string out = Flowed(run.out);
    for (const std::string& text : c.outSays) {
        EXPECT_NE(out.find(text), std::string::npos) << text << "\n" << run.out;
    }
    if (c.outSays.empty()) {
        EXPECT_EQ(run.out, "") << "an error is on stderr alone";
    }
    // Compares the whole list, so an extra, missing or reordered line fails.
    EXPECT_EQ(Lines(run.err), c.errLines);
}

INSTANTIATE_TEST_SUITE_P(, CommandLine, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CommandLineOutput, VersionIsOneLineAndShortHelpIsTheHelp) {
    EXPECT_EQ(RunGame({"--version"}).out, "little-orbit " LO_VERSION "\n");
    const RunResult help = RunGame({"--help"});
    EXPECT_EQ(RunGame({"-h"}).out, help.out);
}

TEST(CommandLineOutput, ValuesAfterAnEqualsSignReachTheRun) {
    const TempFolder data;
    const std::string shot = (data.Path() / "shot.png").string();
    const RunResult run = RunGame(
        {"--headless", "--frames=3", "--data-dir=" + data.Path().string(), "--screenshot=" + shot});
    // Ends the test on a failed run, since file_size throws when there is no picture.
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(std::filesystem::exists(data.Path() / "datafiles.dat")) << "the save's folder";
    EXPECT_GT(std::filesystem::file_size(shot), 0u);
}

#ifdef LO_MAN_PAGE
// The manual page says what --help says: every option by its names, in section 6, with the
// sections a manual page reader looks for.
TEST(ManualPage, IsSectionSixAndListsEveryOptionOfTheHelp) {
    const TempFolder errors;
    // The page is gzip-compressed, so the machine that runs the test needs zcat.
    const RunResult page = RunCommand({"zcat", LO_MAN_PAGE}, errors.Path() / "stderr");
    ASSERT_EQ(page.exitCode, 0) << page.err;
    // Except for the title and the version, the entries begin with a line break, so they match
    // only at the start of a line.
    for (const char* line : {".TH LITTLE-ORBIT \"6\"", "\n.SH NAME\nlittle-orbit \\- Solar System",
                             "\"little-orbit " LO_VERSION "\"", "\n.SH OPTIONS\n", "\n.SH FILES\n",
                             "\n.SH ENVIRONMENT\n", "\n.SH \"EXIT STATUS\"\n"}) {
        EXPECT_NE(page.out.find(line), std::string::npos) << line;
    }
    for (const engine::OptionHelp& option : engine::OptionHelps()) {
        std::istringstream words(option.names);
        for (std::string word; words >> word;) {
            // Skips the words that stand for a value, such as N in --frames N.
            if (!word.starts_with("-")) {
                continue;
            }
            // Spells the option as the page does, with hyphens escaped and a list's comma dropped:
            // the word -h, becomes \-h and is looked for in bold, as \fB\-h\fR.
            std::string escaped;
            for (char c : word) {
                escaped += c == '-'   ? std::string("\\-")
                           : c == ',' ? std::string()
                                      : std::string(1, c);
            }
            EXPECT_NE(page.out.find("\\fB" + escaped + "\\fR"), std::string::npos) << word;
        }
    }
}
#endif

} // namespace
