/*
 * Checks the text HelpText builds from a program name and a HelpTopics value. The layout is tested
 * line by line, for width, one line per option and the order of headings, while the wording is
 * tested on the text after Flowed has joined it. The option list comes from OptionHelps, so a
 * newly added option is covered without a change here.
 */
#include "engine/platform/help_text.h"

#include "tests/support/TextLines.h"

#include "engine/platform/command_line.h"

#include <gtest/gtest.h>

#include <algorithm>

using engine::HelpText;
using engine::HelpTopics;
using test_support::Flowed;
using test_support::Lines;

namespace {

// Fills both the content variable and the places beside the program; the demo topics further down
// leave these empty to get the other wording.
HelpTopics GameTopics() {
    HelpTopics topics;
    topics.summary = "A small game";
    topics.contentEnvironment = "GAME_CONTENT";
    topics.contentBesideProgram = {"../cooked", "../share/game"};
    topics.dataFolderName = "game";
    topics.scenes = {"Menu", "Play"};
    topics.firstScene = "Menu";
    return topics;
}

TEST(HelpText, ListsEveryOptionOnALineOfItsOwnWithinEightyColumns) {
    const std::vector<std::string> lines = Lines(HelpText("game", GameTopics()));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "Usage: game [OPTION]...");
    // The summary is given without a full stop, and the help text adds it.
    EXPECT_EQ(lines[1], "A small game.");
    for (const std::string& line : lines) {
        // size() counts bytes, so a character outside ASCII would count as more than one column.
        EXPECT_LE(line.size(), 80u) << line;
    }
    for (const engine::OptionHelp& option : engine::OptionHelps()) {
        // Skips the indent, then wants the names followed by a space. The space keeps a longer
        // name from counting: "--ab " does not list "--a". It also means the description must
        // start on the same line.
        const bool listed = std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
            const auto at = line.find_first_not_of(' ');
            return at != std::string::npos &&
                   line.compare(at, option.names.size() + 1, option.names + " ") == 0;
        });
        EXPECT_TRUE(listed) << option.names;
    }
}

// The manual page is made from these headings: they stand alone, in this order.
TEST(HelpText, HasTheSectionsTheManualPageIsMadeOf) {
    const std::vector<std::string> lines = Lines(HelpText("game", GameTopics()));
    auto from = lines.begin();
    for (const char* heading : {"Options:", "Scenes:", "Files:", "Environment:", "Exit status:"}) {
        // Matches whole lines, and each search starts where the last heading was found, so a
        // heading that comes too early is not seen. After one miss the search stands at the end,
        // and the headings after it are reported too.
        from = std::find(from, lines.end(), heading);
        EXPECT_NE(from, lines.end()) << heading << " missing or out of order";
    }
}

TEST(HelpText, NamesTheFoldersTheirVariablesTheScenesAndTheExitCodes) {
    struct Case {
        const char* name;
        HelpTopics topics;
        // Pieces that must occur in the joined text, in no set order.
        std::vector<std::string> says;
    };
    // Names no content variable and no places beside the program, only a fixed folder. The help
    // must then skip the variable: Environment: is followed directly by XDG_DATA_HOME.
    HelpTopics demo;
    demo.dataFolderName = "demo";
    demo.scenes = {"Demo"};
    demo.firstScene = "Demo";
    demo.defaultContentDir = "/opt/demo/cooked";
    const Case cases[] = {
        {"game",
         GameTopics(),
         {"content folder the cooked pictures, sounds and fonts: --content DIR, else "
          "$GAME_CONTENT; without either, ../cooked or ../share/game from the program's folder, "
          "the first that holds it",
          "data folder the save file: --data-dir DIR, else $XDG_DATA_HOME/game, else "
          "~/.local/share/game",
          "GAME_CONTENT the content folder, unless --content names one",
          "XDG_DATA_HOME where the data folder is made, when it is an absolute path and "
          "--data-dir names none",
          "--scene NAME starts in one of: Menu (the first), Play.", "Exit status: 0 the game ended",
          "1 an automation script's expect or waitfor failed",
          "2 bad input: an option or its value"}},
        {"no variable, a fixed folder",
         demo,
         {"fonts: --content DIR; without it, /opt/demo/cooked data folder the save file",
          "--data-dir DIR, else $XDG_DATA_HOME/demo, else ~/.local/share/demo",
          "Environment: XDG_DATA_HOME", "--scene NAME starts in one of: Demo (the first)."}},
    };
    for (const Case& c : cases) {
        // The expected texts run across line breaks, as in "Exit status: 0 the game ended", where
        // the heading stands on its own line, so they could not be found in the raw help.
        const std::string help = Flowed(HelpText("game", c.topics));
        for (const std::string& text : c.says) {
            EXPECT_NE(help.find(text), std::string::npos) << c.name << ": " << text << "\n" << help;
        }
    }
}

} // namespace
