// The menu's first frame over a save file it cannot use: one it cannot open stays as it is,
// one that holds no record is moved aside before the first-run defaults are written.

#include "MenuFixture.h"

#include "tests/core/DamagedFiles.h"
#include "tests/core/UnreadableFiles.h"

namespace {

// Runs the menu once for each case of UnreadableFiles(), whose make step puts something in the
// save file's place that cannot be opened.
class MenuOverUnreadableSave : public MenuTest,
                               public ::testing::WithParamInterface<UnreadableCase> {};

TEST_P(MenuOverUnreadableSave, StartsOnTheDefaultsAndLeavesTheFileAlone) {
    REFUSE_AS_AN_ORDINARY_USER(GetParam());
    GetParam().make(data.SaveFilePath());
    // Taken after the case is set up and before the menu starts, so the second Describe shows
    // whether the load or the later save touched the file.
    const std::string before = Describe(data.SaveFilePath());
    StartMenu();
    driver->Seconds(1);
    EXPECT_EQ(Describe(data.SaveFilePath()), before);
    // The exact list also proves that no datafiles.dat.bad appeared: moving aside is for files
    // that open but hold no record.
    EXPECT_EQ(data.Entries(), std::vector<std::string>{"datafiles.dat"});
    EXPECT_GE(log.CountContaining(data.SaveFilePath().string()), 2) << "the load and the save";
    EXPECT_TRUE(Shown("GOFirstInfoPanel")) << "the game plays on as on a first start";
}

INSTANTIATE_TEST_SUITE_P(Cases, MenuOverUnreadableSave, ::testing::ValuesIn(UnreadableFiles()),
                         [](const auto& info) { return info.param.label; });

TEST_F(MenuTest, ADamagedSaveIsMovedAsideBeforeTheDefaultsAreWritten) {
    for (const DamagedCase& damaged : DamagedFiles()) {
        SCOPED_TRACE(damaged.label);
        WriteBytes(data.SaveFilePath(), damaged.bytes);
        // The new world loads the damaged bytes just written. From the second case on, the
        // previous case's .bad file is still there and has to be replaced.
        Restart();
        StartMenu();
        EXPECT_EQ(ReadBytes(data.Path() / "datafiles.dat.bad"), damaged.bytes);
        gameDataSerialize expected = gameDataSerialize::FirstRunDefaults();
        expected.intCategory = 2;
        EXPECT_EQ(data.Saved(), expected);
        EXPECT_EQ(data.Entries(), (std::vector<std::string>{"datafiles.dat", "datafiles.dat.bad"}));
        EXPECT_EQ(
            log.CountContaining("moved the file aside to " + data.SaveFilePath().string() + ".bad"),
            1);
        // The log belongs to the fixture and outlives Restart, so without this the second case
        // would count two moves instead of one.
        log.Clear();
    }
}

} // namespace
