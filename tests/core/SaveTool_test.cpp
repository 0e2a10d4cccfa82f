/*
 * Runs the save tool as a separate process and checks what a caller sees: the exit code, the
 * printed text, the error message and the file left behind. The fixture gives each test a fresh
 * folder and a save path in it; a test calls Tool with the arguments, then looks at the result
 * through a second "show" run or as raw bytes. Refused calls come from one table, and each must
 * end with code 2, name its culprit and leave the folder empty.
 */
#include "GameStreams.h"
#include "Run.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

class SaveTool : public ::testing::Test {
protected:
    // Takes the arguments by value because it puts the tool's path in front of them; callers pass
    // just the command and what follows it.
    RunResult Tool(std::vector<std::string> args) {
        args.insert(args.begin(), LO_SAVE_TOOL);
        return RunCommand(args, err);
    }

    TempFolder folder;
    TempFolder scratch; // keeps the tool's stderr out of the folder under test
    // Built from scratch, so it must stay declared after it; file depends on folder in the same
    // way.
    std::filesystem::path err = scratch.Path() / "stderr.txt";
    std::string file = (folder.Path() / "datafiles.dat").string();
};

TEST_F(SaveTool, WriteFillsUnnamedMembersWithFirstRunDefaults) {
    const RunResult write = Tool(
        {"write", file, "intLevels=4", "strLanguage=vénus", "floatSpeed=0.8", "boolSounds=false"});
    ASSERT_EQ(write.exitCode, 0) << write.err;
    EXPECT_EQ(write.out, "");
    const RunResult show = Tool({"show", file});
    ASSERT_EQ(show.exitCode, 0) << show.err;
    EXPECT_EQ(show.out, "boolFirstTime=true\n"
                        "intLevels=4\n"
                        "strLanguage=vénus\n"
                        "boolHint=true\n"
                        "floatSpeed=0.8\n"
                        "intCategory=1\n"
                        "boolCapsOn=true\n"
                        "boolSounds=false\n"
                        "boolNarration=true\n");
}

TEST_F(SaveTool, ShowsNullAndEmptyLanguageApart) {
    ASSERT_EQ(Tool({"write", file, "strLanguage=<null>"}).exitCode, 0);
    // The leading line break ties the match to a whole line, which works because another member is
    // printed first.
    EXPECT_NE(Tool({"show", file}).out.find("\nstrLanguage=<null>\n"), std::string::npos);
    ASSERT_EQ(Tool({"write", file, "strLanguage="}).exitCode, 0);
    EXPECT_NE(Tool({"show", file}).out.find("\nstrLanguage=\n"), std::string::npos);
}

TEST_F(SaveTool, ShowsAFileTheFormatterWrote) {
    // This file does not come from the tool's own writer. Its boolHint, intCategory and boolCapsOn
    // differ from the first-run defaults, so falling back on those would show.
    WriteBytes(file, Build({}));
    const RunResult show = Tool({"show", file});
    ASSERT_EQ(show.exitCode, 0) << show.err;
    EXPECT_EQ(show.out, "boolFirstTime=true\nintLevels=5\nstrLanguage=german\nboolHint=false\n"
                        "floatSpeed=0.8\nintCategory=3\nboolCapsOn=false\nboolSounds=true\n"
                        "boolNarration=false\n");
}

struct BadCall {
    std::string label;
    std::vector<std::string> args; // a leading "FILE" stands for the save file's path
    std::string culprit;           // what the message must name
};

void PrintTo(const BadCall& c, std::ostream* os) {
    *os << c.label;
}

class SaveToolRefuses : public SaveTool, public ::testing::WithParamInterface<BadCall> {};

TEST_P(SaveToolRefuses, WithExitCode2AndNoFile) {
    std::vector<std::string> args = GetParam().args;
    for (std::string& a : args) {
        if (a.starts_with("FILE")) {
            // Replaces just the four letters, so "FILE/inner" becomes a path beneath
            // datafiles.dat, whose parent does not exist.
            a.replace(0, 4, file);
        }
    }
    const RunResult r = Tool(args);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find(GetParam().culprit), std::string::npos) << r.err;
    // Catches any leftover in the folder, not just the save file itself.
    EXPECT_TRUE(folder.Entries().empty());
}

// 2147483648 is one more than the largest 32-bit int. An empty value is refused for an int, though
// strLanguage accepts one.
INSTANTIATE_TEST_SUITE_P(
    Calls, SaveToolRefuses,
    ::testing::Values(
        BadCall{"UnknownMember", {"write", "FILE", "intLevels=2", "boolMusic=true"}, "boolMusic"},
        BadCall{"MemberNameInOtherCase", {"write", "FILE", "IntLevels=2"}, "IntLevels"},
        BadCall{"BoolNotTrueOrFalse", {"write", "FILE", "boolHint=yes"}, "yes"},
        BadCall{"IntBeyond32Bits", {"write", "FILE", "intLevels=2147483648"}, "2147483648"},
        BadCall{"IntWithTrailingText", {"write", "FILE", "intCategory=3x"}, "3x"},
        BadCall{"EmptyInt", {"write", "FILE", "intLevels="}, "intLevels"},
        BadCall{"FloatNotANumber", {"write", "FILE", "floatSpeed=slow"}, "slow"},
        BadCall{"FloatNaN", {"write", "FILE", "floatSpeed=nan"}, "nan"},
        BadCall{"NoEqualsSign", {"write", "FILE", "boolHint"}, "boolHint"},
        BadCall{"MemberGivenTwice", {"write", "FILE", "intLevels=1", "intLevels=2"}, "twice"},
        BadCall{"ShowMissingFile", {"show", "FILE"}, "no such file"},
        BadCall{"NoArguments", {}, "usage"}, BadCall{"UnknownCommand", {"dump", "FILE"}, "usage"},
        BadCall{"WriteIntoMissingFolder", {"write", "FILE/inner", "intLevels=1"}, "inner"}),
    [](const auto& info) { return info.param.label; });

TEST_F(SaveTool, RefusesADamagedFileAndABadWriteLeavesTheOldFile) {
    std::vector<std::uint8_t> damaged = Build({});
    // Half the bytes keep a good beginning, so the reader starts well and then runs out of data.
    damaged.resize(damaged.size() / 2);
    WriteBytes(file, damaged);
    const RunResult show = Tool({"show", file});
    EXPECT_EQ(show.exitCode, 2);
    EXPECT_NE(show.err.find("stream ends"), std::string::npos) << show.err;

    // A write replaces the damaged file without needing to read it as a save.
    ASSERT_EQ(Tool({"write", file, "intLevels=3"}).exitCode, 0);
    const std::vector<std::uint8_t> good = ReadBytes(file);
    EXPECT_EQ(Tool({"write", file, "intLevels=three"}).exitCode, 2);
    EXPECT_EQ(ReadBytes(file), good);
}

} // namespace
