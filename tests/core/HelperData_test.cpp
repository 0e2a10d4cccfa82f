/*
 * Runs the settings store, HelperData, inside an engine world and checks three things after each
 * step: its fields, the files in the data folder, and the lines it logged. A test loads a scene
 * with a store in it, reaches that store through the static HelperData::data, and then drives
 * FromRecord, Save, Load and ToRecord. The world, the data folder and the log come from the scene
 * fixture, and log lines add up over a test, so an expected count covers the steps before it too.
 * Parameterised suites repeat the same steps over sample records, damaged files and files that
 * cannot be read.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "DamagedFiles.h"
#include "SampleRecords.h"
#include "SceneFixture.h"
#include "UnreadableFiles.h"

#include "core/HelperData.h"
#include "core/SaveFile.h"

#include "engine/scene/scene_object.h"
#include "tests/support/NamedCases.h"

namespace {

using test_support::PrintTo;

class SettingsStore : public SceneTest {
protected:
    // Hands back the store that registered itself in HelperData::data, not the component made in
    // the lambda, so registration has to be complete when Load returns.
    HelperData& LoadStoreScene() {
        Load("Menu", [](engine::World& w) { w.CreateObject("Store").AddComponent<HelperData>(); });
        return *HelperData::data;
    }
    // Both paths are spelled out here and not asked of the store, so a store that wrote elsewhere
    // would fail the tests.
    std::filesystem::path SaveFilePath() const { return data.Path() / "datafiles.dat"; }
    std::filesystem::path AsidePath() const { return data.Path() / "datafiles.dat.bad"; }
};

TEST_F(SettingsStore, SecondStoreDestroysItsOwnObjectAndNeverBecomesData) {
    Load("Menu", [](engine::World& w) {
        w.CreateObject("First").AddComponent<HelperData>();
        // The second store sits on a child, which lets the test tell apart destroying the store's
        // own object and destroying the whole branch: "Second/Deep" has to go while "Second"
        // stays.
        w.CreateObject("Second").CreateChild("Deep").AddComponent<HelperData>().SetOrder(
            HelperData::kCreationOrder);
    });
    HelperData* first = world.FindPath("First")->GetComponent<HelperData>();
    EXPECT_EQ(HelperData::data.Get(), first);
    // The duplicate's object is looked up only after a full frame; nothing is expected of it
    // before that.
    world.Frame(kFrame);
    EXPECT_EQ(world.FindPath("Second/Deep"), nullptr) << "the object carrying the store goes";
    EXPECT_NE(world.FindPath("Second"), nullptr);
    EXPECT_EQ(HelperData::data.Get(), first);
}

TEST_F(SettingsStore, StoreOfTheNextSceneRegistersOnceTheOldOneIsGone) {
    world.RegisterScene(
        "Game", [](engine::World& w) { w.CreateObject("Store").AddComponent<HelperData>(); });
    // A handle can be asked later whether its store still exists, where a plain reference would
    // dangle once the old scene is gone.
    const engine::Handle<HelperData> menuStore = &LoadStoreScene();
    world.LoadScene("Game");
    world.Frame(kFrame);
    EXPECT_FALSE(menuStore);
    ASSERT_TRUE(HelperData::data);
    EXPECT_EQ(&HelperData::data->Object(), world.FindPath("Store"));
}

TEST_F(SettingsStore, SavePathIsTheDataFolderFollowedByTheFileName) {
    // Compares text and not paths, so the single forward slash between folder and name is checked
    // as well.
    EXPECT_EQ(LoadStoreScene().SavePath(), data.Path().string() + "/datafiles.dat");
}

class StoreRoundTrip : public SettingsStore, public ::testing::WithParamInterface<SampleCase> {};

// Runs body with the store of a world of its own: one run of the app.
void InARun(const std::filesystem::path& folder, const std::function<void(HelperData&)>& body) {
    // The world is local, so its store ends with this call. A second call starts from fresh
    // fields, and only the file in the folder carries values from one run to the next.
    engine::World run;
    run.SetDataFolder(folder);
    run.RegisterScene("Menu",
                      [](engine::World& w) { w.CreateObject("Store").AddComponent<HelperData>(); });
    // The next line dereferences HelperData::data, so the scene must be loaded when this call
    // returns, without waiting for a frame.
    run.LoadSceneNow("Menu");
    body(*HelperData::data);
}

TEST_P(StoreRoundTrip, SaveThenLoadInANewRunGivesBackEveryField) {
    InARun(data.Path(), [](HelperData& store) {
        store.FromRecord(GetParam().record);
        store.Save();
    });
    ASSERT_EQ(log.Lines().size(), 0U);
    InARun(data.Path(), [](HelperData& store) {
        store.Load();
        EXPECT_EQ(store.ToRecord(), GetParam().record);
        // Fields are also compared directly, because two members swapped in both FromRecord and
        // ToRecord would cancel out and still give an equal record.
        EXPECT_EQ(store.strLanguage, GetParam().record.strLanguage);
        EXPECT_EQ(store.floatSpeed, GetParam().record.floatSpeed);
        EXPECT_EQ(store.intCategory, GetParam().record.intCategory);
        EXPECT_EQ(store.boolCapsOn, GetParam().record.boolCapsOn);
    });
}

INSTANTIATE_TEST_SUITE_P(Records, StoreRoundTrip, ::testing::ValuesIn(StoreRecords()),
                         [](const auto& info) { return info.param.label; });

// A body number or a language the game never stores (a damaged or hand-made file) is read as
// the field's first-run value, with one line naming the field; the file keeps its bytes until
// the next save, and every other field is read as it is.
struct OutOfRangeCase {
    const char* name;
    std::int32_t intLevels;
    // std::nullopt is a null text in the record, a case apart from the empty text.
    std::optional<std::string> strLanguage;
    const char* field; // the one field named in the log
};

class StoreOutOfRange : public SettingsStore,
                        public ::testing::WithParamInterface<OutOfRangeCase> {};

TEST_P(StoreOutOfRange, IsReadAsTheFirstRunValueWithOneLineNamingTheField) {
    // The other members hold acceptable values, so only the named field may change: in
    // UnknownLanguage the body number 3 has to come back as 3.
    gameDataSerialize stored = MakeRecord(true, GetParam().intLevels, GetParam().strLanguage, false,
                                          0.8F, 5, false, false, true);
    // Written through SaveFile and not the store. That layer takes any value, since the range
    // check belongs to the store's Load.
    ASSERT_EQ(SaveFile::Save(SaveFilePath(), stored), std::nullopt);
    const std::vector<std::uint8_t> bytes = ReadBytes(SaveFilePath());
    HelperData& store = LoadStoreScene();
    store.Load();
    gameDataSerialize expected = stored;
    // The view makes this a comparison of text; comparing two const char pointers would compare
    // addresses.
    if (std::string_view(GetParam().field) == "intLevels") {
        expected.intLevels = 0;
    } else {
        expected.strLanguage = "english";
    }
    EXPECT_EQ(store.ToRecord(), expected);
    ASSERT_EQ(log.Lines().size(), 1U);
    EXPECT_NE(log.Lines()[0].text.find(GetParam().field), std::string::npos) << log.Lines()[0].text;
    // Matters for ThirtyKilobytes, whose 30000 characters must not all reach the log.
    EXPECT_LT(log.Lines()[0].text.size(), 200U) << "a long text is shown cut";
    // Matters for ControlCharacters: its raw line break would split the one log line in two.
    EXPECT_EQ(log.Lines()[0].text.find('\n'), std::string::npos);
    // Loading corrects the fields in memory only; the stored bytes change at the next save.
    EXPECT_EQ(ReadBytes(SaveFilePath()), bytes);
    store.Load();
    EXPECT_EQ(log.Lines().size(), 1U) << "said once a run, not at every load";
}

// Body numbers 0 to 12 are accepted, so -1 and 13 are the nearest refused values on either side,
// with the int limits beyond them. "English" is refused because language keys are matched with
// their case.
INSTANTIATE_TEST_SUITE_P(
    Cases, StoreOutOfRange,
    ::testing::Values(OutOfRangeCase{"LowestInt", INT_MIN, "english", "intLevels"},
                      OutOfRangeCase{"MinusOne", -1, "german", "intLevels"},
                      OutOfRangeCase{"OnePastTheComet", 13, "japanese", "intLevels"},
                      OutOfRangeCase{"HighestInt", INT_MAX, "french", "intLevels"},
                      OutOfRangeCase{"UnknownLanguage", 3, "klingon", "strLanguage"},
                      OutOfRangeCase{"EmptyLanguage", 0, "", "strLanguage"},
                      OutOfRangeCase{"NullLanguage", 12, std::nullopt, "strLanguage"},
                      OutOfRangeCase{"CapitalisedKey", 4, "English", "strLanguage"},
                      OutOfRangeCase{"ControlCharacters", 4, "ital\nian\x1b[2J", "strLanguage"},
                      OutOfRangeCase{"ThirtyKilobytes", 2, std::string(30000, 'k'), "strLanguage"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsStore, BothFieldsOutOfRangeGiveALineEach) {
    ASSERT_EQ(
        SaveFile::Save(SaveFilePath(), MakeRecord(true, -7, "", true, 0, 2, true, true, true)),
        std::nullopt);
    HelperData& store = LoadStoreScene();
    store.Load();
    EXPECT_EQ(store.intLevels, 0);
    EXPECT_EQ(store.strLanguage, "english");
    ASSERT_EQ(log.Lines().size(), 2U);
    // The lines come in a fixed order, body number first, and each quotes the refused value; the
    // quotation marks keep an empty language visible.
    EXPECT_NE(log.Lines()[0].text.find("intLevels -7"), std::string::npos) << log.Lines()[0].text;
    EXPECT_NE(log.Lines()[1].text.find("strLanguage \"\""), std::string::npos)
        << log.Lines()[1].text;
}

TEST_F(SettingsStore, LoadWithoutAFileKeepsEveryFieldAndSaysNothing) {
    HelperData& store = LoadStoreScene();
    // Values other than the first-run ones go in first, so a Load that reset the fields would be
    // noticed.
    store.FromRecord(SampleRecord());
    store.Load();
    EXPECT_EQ(store.ToRecord(), SampleRecord());
    EXPECT_EQ(log.Lines().size(), 0U);
}

class StoreDamagedFile : public SettingsStore, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(StoreDamagedFile, LoadMovesItAsideLogsOneErrorAndKeepsEveryField) {
    HelperData& store = LoadStoreScene();
    store.FromRecord(SampleRecord());
    WriteBytes(SaveFilePath(), GetParam().bytes);
    store.Load();
    EXPECT_EQ(store.ToRecord(), SampleRecord());
    // The one line also has to name the new file, so that a reader of the log can find the damaged
    // data.
    ASSERT_EQ(log.Lines().size(), 1U);
    EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Error);
    EXPECT_NE(log.Lines()[0].text.find("datafiles.dat.bad"), std::string::npos)
        << log.Lines()[0].text;
    EXPECT_FALSE(std::filesystem::exists(SaveFilePath()));
    EXPECT_EQ(ReadBytes(AsidePath()), GetParam().bytes);

    store.Save();
    // The fields are overwritten between Save and Load; otherwise a Load that did nothing would
    // pass the next check.
    store.FromRecord(gameDataSerialize::FirstRunDefaults());
    store.Load();
    EXPECT_EQ(store.ToRecord(), SampleRecord());
    EXPECT_EQ(ReadBytes(AsidePath()), GetParam().bytes) << "a good save leaves the damaged one";
}

INSTANTIATE_TEST_SUITE_P(Cases, StoreDamagedFile, ::testing::ValuesIn(DamagedFiles()),
                         [](const auto& info) { return info.param.label; });

TEST_F(SettingsStore, FailedSaveLogsAnErrorAndKeepsTheOldFile) {
    HelperData& store = LoadStoreScene();
    store.FromRecord(SampleRecord());
    store.Save();
    const std::vector<std::uint8_t> old = ReadBytes(SaveFilePath());

    // The folder is never created, and the save must not create it either, as the check on gone
    // below shows.
    const std::filesystem::path gone = data.Path() / "removed";
    world.SetDataFolder(gone); // a data folder that no longer exists
    // The changed value makes a wrongly written file differ from the old bytes.
    store.intLevels = 11;
    store.Save();
    // The count starts before the first Save, so it also shows that the successful one logged
    // nothing.
    ASSERT_EQ(log.Lines().size(), 1U);
    EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Error);
    EXPECT_FALSE(std::filesystem::exists(gone));
    EXPECT_EQ(ReadBytes(SaveFilePath()), old);
}

// With no data folder (one that could not be made) the run plays without saving: the first
// write says so once, loads say nothing, and the fields keep the changes for the whole run.
TEST_F(SettingsStore, WithoutADataFolderTheFirstWriteSaysSoOnceAndLoadsSayNothing) {
    // Set before the scene loads, so the store never sees a usable folder.
    world.SetDataFolder({});
    HelperData& store = LoadStoreScene();
    store.Load();
    EXPECT_EQ(log.Lines().size(), 0U);
    // Each round changes the body number and then loads. A Load that reset the fields would lose
    // the change, and the final value 4 shows that none did, while four failed saves give one line
    // between them.
    for (int body = 1; body <= 4; ++body) {
        store.intLevels = body;
        store.Save();
        store.Load();
    }
    EXPECT_EQ(store.intLevels, 4);
    ASSERT_EQ(log.Lines().size(), 1U);
    EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Error);
    EXPECT_NE(log.Lines()[0].text.find("plays without saving"), std::string::npos);
}

TEST_F(SettingsStore, OnlyTheLatestDamagedFileIsKeptAside) {
    HelperData& store = LoadStoreScene();
    // Neither text is a valid stream, so each Load treats the file as damaged and moves it aside,
    // the second replacing the first.
    const std::vector<std::uint8_t> first{'o', 'n', 'e'};
    const std::vector<std::uint8_t> second{'t', 'w', 'o'};
    WriteBytes(SaveFilePath(), first);
    store.Load();
    WriteBytes(SaveFilePath(), second);
    store.Load();
    EXPECT_EQ(ReadBytes(AsidePath()), second);
    EXPECT_EQ(data.Entries(), std::vector<std::string>{"datafiles.dat.bad"});
    // Each damaged file gets its own line, unlike a lasting read fault, which is reported once.
    EXPECT_EQ(log.Lines().size(), 2U);
}

class StoreUnreadableFile : public SettingsStore,
                            public ::testing::WithParamInterface<UnreadableCase> {};

TEST_P(StoreUnreadableFile, IsKeptThroughLoadAndSaveWithAnErrorEach) {
    REFUSE_AS_AN_ORDINARY_USER(GetParam());
    HelperData& store = LoadStoreScene();
    GetParam().make(SaveFilePath());
    const std::string before = Describe(SaveFilePath());
    store.Load();
    EXPECT_EQ(store.ToRecord().boolFirstTime, false) << "the fields stay as they were";
    store.FromRecord(gameDataSerialize::FirstRunDefaults());
    // Save must refuse to replace a file that cannot be read, so this is the second of the two
    // expected errors.
    store.Save();
    EXPECT_EQ(Describe(SaveFilePath()), before);
    ASSERT_EQ(log.Lines().size(), 2U);
    for (const auto& line : log.Lines()) {
        EXPECT_EQ(line.level, engine::LogLevel::Error);
        EXPECT_NE(line.text.find(SaveFilePath().string()), std::string::npos) << line.text;
    }
    // Neither a ".bad" file nor a temporary may appear: an unreadable file is not treated as a
    // damaged one.
    EXPECT_EQ(data.Entries(), std::vector<std::string>{"datafiles.dat"});
}

INSTANTIATE_TEST_SUITE_P(Cases, StoreUnreadableFile, ::testing::ValuesIn(UnreadableFiles()),
                         [](const auto& info) { return info.param.label; });

// Every reader loads right before it reads: a fault that lasts is one line, through loads and
// scenes, until the file reads again and the fault comes back.
TEST_F(SettingsStore, AnUnreadableFileIsOneLineWhileTheFaultLasts) {
    // A directory in the file's place cannot be read as a file, whatever rights the user running
    // the tests has.
    std::filesystem::create_directory(SaveFilePath());
    // Two scene loads with four loads each make eight failures and one line, so loading the scene
    // again must not start the report afresh.
    for (int scene = 0; scene < 2; ++scene) {
        HelperData& store = LoadStoreScene();
        for (int load = 0; load < 4; ++load) {
            store.Load();
        }
    }
    EXPECT_EQ(log.CountContaining("Cannot read the settings"), 1);
    std::filesystem::remove(SaveFilePath());
    // Nothing is at the path now, and a Load that finds no file is enough to end the fault. The
    // next failure is then reported again, once for the two loads that follow.
    HelperData::data->Load();
    std::filesystem::create_directory(SaveFilePath());
    HelperData::data->Load();
    HelperData::data->Load();
    EXPECT_EQ(log.CountContaining("Cannot read the settings"), 2) << "once more after it read";
}

TEST_F(SettingsStore, LeftoverTemporariesAreRemovedWithALineEach) {
    HelperData& store = LoadStoreScene();
    store.FromRecord(SampleRecord());
    store.Save();
    data.Write("datafiles.dat.tmp-Ab12Cd", "half");
    data.Write("datafiles.dat.tmp-Ef34Gh", "half");
    // Called on the class with a folder, so it needs no store; the finished save beside the
    // temporaries has to survive it.
    HelperData::RemoveLeftoverTemporaries(data.Path());
    EXPECT_EQ(data.Entries(), std::vector<std::string>{"datafiles.dat"});
    ASSERT_EQ(log.Lines().size(), 2U);
    for (const auto& line : log.Lines()) {
        EXPECT_EQ(line.level, engine::LogLevel::Info);
        EXPECT_NE(line.text.find("datafiles.dat.tmp-"), std::string::npos) << line.text;
    }
    store.Load();
    EXPECT_EQ(store.ToRecord(), SampleRecord());
}

} // namespace
