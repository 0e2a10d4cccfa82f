// Choosing the content folder: --content, then the environment variable, then the places
// beside the program; a folder that lacks what the game needs is refused with one line.

#include "tests/support/TempFolder.h"

#include "engine/platform/content_folder.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// A program folder with two places beside it, each complete, incomplete or missing.
class ContentSearchTest : public ::testing::Test {
protected:
    // Sets up a search that names no folder yet: fromCommandLine and fromEnvironment are left for
    // each test to fill in, so by default only the places beside the program are looked at.
    ContentSearchTest() {
        search.environmentName = "GAME_CONTENT";
        // The tests never create bin itself. They still expect ../build to come back as build
        // directly under the root, so the .. has to be resolved in the path's text.
        search.programFolder = root.Path() / "bin";
        search.besideProgram = {"../build", "../share/game"};
        // Each entry is a file path without its ending, then the endings that will do. When no
        // such file is there, the refusal names the first ending, hence Fonts/Latin.ttf in the
        // messages below.
        search.required = {{"Fonts/Latin", {".ttf", ".otf"}}, {"Backgrounds/menu", {".png"}}};
    }

    // Writes the font as .otf, the second ending allowed, so the tests that use this folder also
    // show that the first ending is not demanded.
    std::filesystem::path Complete(const std::string& name) const {
        root.Write(name + "/Fonts/Latin.otf", "font");
        root.Write(name + "/Backgrounds/menu.png", "picture");
        return root.Path() / name;
    }
    // Has the picture but no font, so the folder exists and exactly one requirement fails; that
    // keeps the expected refusal to a single missing file.
    std::filesystem::path WithoutFont(const std::string& name) const {
        root.Write(name + "/Backgrounds/menu.png", "picture");
        return root.Path() / name;
    }
    // Turns both outcomes into one string so that a test can compare either with EXPECT_EQ. The
    // prefix keeps a refusal from passing for a chosen path.
    std::string Chosen() const {
        const ContentChoice choice = FindContentFolder(search);
        if (const auto* reason = std::get_if<std::string>(&choice)) {
            return "refused: " + *reason;
        }
        return std::get<std::filesystem::path>(choice).string();
    }

    TempFolder root;
    ContentSearch search;
};

TEST_F(ContentSearchTest, TheCommandLineWinsOverTheEnvironmentAndThePlacesBesideTheProgram) {
    Complete("build");
    search.fromEnvironment = Complete("env").string();
    search.fromCommandLine = Complete("flag");
    EXPECT_EQ(Chosen(), (root.Path() / "flag").string());
    // Each step takes away the current winner while the lower choices stay complete, so the result
    // must move down one rank at a time: flag, then env, then build.
    search.fromCommandLine.reset();
    EXPECT_EQ(Chosen(), (root.Path() / "env").string());
    search.fromEnvironment = "";
    EXPECT_EQ(Chosen(), (root.Path() / "build").string()) << "an empty variable names nothing";
}

TEST_F(ContentSearchTest, ANamedFolderIsTheOnlyOneTried) {
    // A complete folder beside the program is the bait: falling back to it after a bad --content
    // or variable would return its path instead of the refusal.
    Complete("build");
    // Building this table also creates flag-no-font on disk, through WithoutFont, before the loop
    // runs. flag-missing is only named, so the two rows get different reasons.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"flag-missing",
         "refused: --content " + (root.Path() / "flag-missing").string() + ": no such folder"},
        {"flag-no-font", "refused: no game content in " + WithoutFont("flag-no-font").string() +
                             " (named by --content, Fonts/Latin.ttf missing); point to the cooked "
                             "content folder with --content DIR or GAME_CONTENT=DIR"},
    };
    for (const auto& [name, expected] : cases) {
        search.fromCommandLine = root.Path() / name;
        EXPECT_EQ(Chosen(), expected) << name;
    }
    // The command line outranks the variable, so it has to be cleared before the variable's own
    // refusal can show.
    search.fromCommandLine.reset();
    search.fromEnvironment = (root.Path() / "env-missing").string();
    EXPECT_EQ(Chosen(), "refused: GAME_CONTENT " + *search.fromEnvironment + ": no such folder");
}

TEST_F(ContentSearchTest, ThePlacesBesideTheProgramAreTriedInOrderUntilOneIsComplete) {
    struct Case {
        const char* label;
        bool buildComplete;
        bool shareComplete;
        const char* chosen;
    };
    for (const Case& c :
         {Case{"both", true, true, "build"}, Case{"installed", false, true, "share/game"},
          Case{"build", true, false, "build"}}) {
        // A new folder each round, as files left by the row before would make an incomplete place
        // complete.
        TempFolder fresh;
        search.programFolder = fresh.Path() / "bin";
        // The picture is always written, so an incomplete place exists but lacks its font. In the
        // row "installed", build has only the picture and is passed over, and share/game, which
        // has both files, is chosen.
        const auto make = [&](const std::string& name, bool complete) {
            fresh.Write(name + "/Backgrounds/menu.png", "picture");
            if (complete) {
                fresh.Write(name + "/Fonts/Latin.ttf", "font");
            }
        };
        make("build", c.buildComplete);
        make("share/game", c.shareComplete);
        EXPECT_EQ(Chosen(), (fresh.Path() / c.chosen).string()) << c.label;
    }
}

TEST_F(ContentSearchTest, NoCompletePlaceNamesEveryPlaceLookedInAndHowToPointElsewhere) {
    // Only build is created, so the one line has to carry two kinds of reason, a missing file and
    // a missing folder, in the order the places are tried.
    WithoutFont("build");
    EXPECT_EQ(Chosen(), "refused: no game content found (looked in " +
                            (root.Path() / "build").string() + ": Fonts/Latin.ttf missing, " +
                            (root.Path() / "share/game").string() +
                            ": no such folder); point to the cooked content folder with --content "
                            "DIR or GAME_CONTENT=DIR");
}

// A file that is there but fails its check (a font that does not open) is as good as missing,
// and the line says why.
TEST_F(ContentSearchTest, AFileThatFailsItsCheckCountsAsMissing) {
    // Only the font gets a check. It returns the reason a file is unfit, which ends up in the
    // refusal, or nullopt when the file will do.
    search.required.front().check =
        [](const std::filesystem::path& file) -> std::optional<std::string> {
        // Complete writes the four bytes "font", which fall under the limit of 5 and fail; the
        // longer text written to share/game below passes.
        if (file.filename() == "Latin.otf" && std::filesystem::file_size(file) < 5) {
            return "is not a font";
        }
        return std::nullopt;
    };
    Complete("build");
    root.Write("share/game/Fonts/Latin.otf", "a real font at last");
    root.Write("share/game/Backgrounds/menu.png", "picture");
    EXPECT_EQ(Chosen(), (root.Path() / "share/game").string()) << "the damaged place is passed";
    // The same damaged folder that the search passed over is now named outright, so there is no
    // next place to try and the reason must be reported.
    search.fromCommandLine = root.Path() / "build";
    EXPECT_EQ(Chosen(), "refused: no game content in " + (root.Path() / "build").string() +
                            " (named by --content, Fonts/Latin.otf missing (the file there is "
                            "not a font)); point to the cooked content folder with --content DIR "
                            "or GAME_CONTENT=DIR");
}

// With no required files there is nothing to judge a folder by, so the fallback comes back without
// a look at the disk: nowhere is never created. An empty fallback gives an empty path, not a
// refusal.
TEST_F(ContentSearchTest, WithNothingRequiredTheFallbackStandsAsItIs) {
    search.required.clear();
    search.fallback = root.Path() / "nowhere";
    EXPECT_EQ(Chosen(), (root.Path() / "nowhere").string());
    search.fallback.clear();
    EXPECT_EQ(Chosen(), "");
}

TEST(ProgramFolder, IsTheFolderOfThisTestBinary) {
    const std::filesystem::path folder = ProgramFolder();
    // Stops on an empty path, since joining the name to it would make a relative path and look in
    // the working directory instead.
    ASSERT_FALSE(folder.empty());
    // Ties the test to the name of the built binary: renaming that target means changing this
    // string too.
    EXPECT_TRUE(std::filesystem::exists(folder / "engine_platform_tests"));
}

} // namespace
} // namespace engine
