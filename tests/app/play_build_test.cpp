// What scripts/play.sh builds on a fresh machine: a build folder configured for playing
// (LO_TESTS=OFF, LO_MANUAL=OFF) and every command its "game" target would run, as ninja lists
// them, without building.

#include "tests/core/Run.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TextLines.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>

namespace {

using test_support::Lines;

RunResult RunIn(const TempFolder& scratch, const std::vector<std::string>& argv) {
    return RunCommand(argv, scratch.Path() / "stderr");
}

// What a link command makes: CMake's link commands for ninja start with ": && ", and the
// program is the word after "-o" (static libraries are archived, with no "-o").
std::optional<std::string> LinkedProgram(const std::string& command) {
    if (!command.starts_with(": && ")) {
        return std::nullopt;
    }
    std::istringstream words(command);
    for (std::string word; words >> word;) {
        if (word == "-o" && words >> word) {
            return word;
        }
    }
    return std::nullopt;
}

TEST(PlayBuild, MakesTheGameAndItsContentAndNoTestBenchmarkOrTool) {
    const TempFolder scratch;
    const std::string build = (scratch.Path() / "build").string();
    const RunResult configured =
        RunIn(scratch, {LO_CMAKE, "-S", LO_SOURCE_DIR, "-B", build, "-G", "Ninja",
                        "-DCMAKE_BUILD_TYPE=RelWithDebInfo", "-DLO_TESTS=OFF", "-DLO_MANUAL=OFF"});
    ASSERT_EQ(configured.exitCode, 0) << configured.out << configured.err;
    const RunResult commands = RunIn(scratch, {LO_NINJA, "-C", build, "-t", "commands", "game"});
    ASSERT_EQ(commands.exitCode, 0) << commands.err;

    std::set<std::string> linked;
    int cooks = 0;
    for (const std::string& command : Lines(commands.out)) {
        if (const auto program = LinkedProgram(command)) {
            linked.insert(*program);
        }
        cooks += command.find("/tools/cook/cook.py ") != std::string::npos;
        EXPECT_EQ(command.find(LO_SOURCE_DIR "/tests/"), std::string::npos) << command;
    }
    EXPECT_EQ(linked, std::set<std::string>{"app/little-orbit"});
    EXPECT_EQ(cooks, 1) << "the content is cooked once";

    // Not even the whole of such a folder holds a test: no target of tests/ is made there.
    const RunResult targets = RunIn(scratch, {LO_NINJA, "-C", build, "-t", "targets", "all"});
    ASSERT_EQ(targets.exitCode, 0) << targets.err;
    for (const std::string& target : Lines(targets.out)) {
        EXPECT_FALSE(target.starts_with("tests/")) << target;
    }
}

} // namespace
