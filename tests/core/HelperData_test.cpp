#include <gtest/gtest.h>

#include <functional>

#include "DamagedFiles.h"
#include "SampleRecords.h"
#include "SceneFixture.h"

#include "core/HelperData.h"
#include "core/SaveFile.h"

#include "engine/scene/scene_object.h"

namespace {

class SettingsStore : public SceneTest {
protected:
    HelperData& LoadStoreScene() {
        Load("Menu", [](engine::World& w) { w.CreateObject("Store").AddComponent<HelperData>(); });
        return *HelperData::data;
    }
    std::filesystem::path SaveFilePath() const { return data.Path() / "datafiles.dat"; }
};

TEST_F(SettingsStore, SecondStoreDestroysItsOwnObjectAndNeverBecomesData) {
    Load("Menu", [](engine::World& w) {
        w.CreateObject("First").AddComponent<HelperData>();
        w.CreateObject("Second").CreateChild("Deep").AddComponent<HelperData>().SetOrder(
            HelperData::kCreationOrder);
    });
    HelperData* first = world.FindPath("First")->GetComponent<HelperData>();
    EXPECT_EQ(HelperData::data.Get(), first);
    world.Frame(kFrame);
    EXPECT_EQ(world.FindPath("Second/Deep"), nullptr) << "the object carrying the store goes";
    EXPECT_NE(world.FindPath("Second"), nullptr);
    EXPECT_EQ(HelperData::data.Get(), first);
}

TEST_F(SettingsStore, StoreOfTheNextSceneRegistersOnceTheOldOneIsGone) {
    world.RegisterScene(
        "Game", [](engine::World& w) { w.CreateObject("Store").AddComponent<HelperData>(); });
    const engine::Handle<HelperData> menuStore = &LoadStoreScene();
    world.LoadScene("Game");
    world.Frame(kFrame);
    EXPECT_FALSE(menuStore);
    ASSERT_TRUE(HelperData::data);
    EXPECT_EQ(&HelperData::data->Object(), world.FindPath("Store"));
}

TEST_F(SettingsStore, SavePathIsTheDataFolderFollowedByTheFileName) {
    EXPECT_EQ(LoadStoreScene().SavePath(), data.Path().string() + "/datafiles.dat");
}

class StoreRoundTrip : public SettingsStore, public ::testing::WithParamInterface<SampleCase> {};

// Runs body with the store of a world of its own: one run of the app.
void InARun(const std::filesystem::path& folder, const std::function<void(HelperData&)>& body) {
    engine::World run;
    run.SetDataFolder(folder);
    run.RegisterScene("Menu",
                      [](engine::World& w) { w.CreateObject("Store").AddComponent<HelperData>(); });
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
        EXPECT_EQ(store.strLanguage, GetParam().record.strLanguage);
        EXPECT_EQ(store.floatSpeed, GetParam().record.floatSpeed);
        EXPECT_EQ(store.intCategory, GetParam().record.intCategory);
        EXPECT_EQ(store.boolCapsOn, GetParam().record.boolCapsOn);
    });
}

INSTANTIATE_TEST_SUITE_P(Records, StoreRoundTrip, ::testing::ValuesIn(SampleRecords()),
                         [](const auto& info) { return info.param.label; });

TEST_F(SettingsStore, LoadWithoutAFileKeepsEveryFieldAndSaysNothing) {
    HelperData& store = LoadStoreScene();
    store.FromRecord(SampleRecord());
    store.Load();
    EXPECT_EQ(store.ToRecord(), SampleRecord());
    EXPECT_EQ(log.Lines().size(), 0U);
}

class StoreDamagedFile : public SettingsStore, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(StoreDamagedFile, LoadLogsOneErrorAndKeepsEveryField) {
    HelperData& store = LoadStoreScene();
    store.FromRecord(SampleRecord());
    WriteBytes(SaveFilePath(), GetParam().bytes);
    store.Load();
    EXPECT_EQ(store.ToRecord(), SampleRecord());
    ASSERT_EQ(log.Lines().size(), 1U);
    EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Error);
    EXPECT_EQ(ReadBytes(SaveFilePath()), GetParam().bytes);

    store.Save(); // the next save replaces the damaged file
    store.FromRecord(gameDataSerialize::FirstRunDefaults());
    store.Load();
    EXPECT_EQ(store.ToRecord(), SampleRecord());
}

INSTANTIATE_TEST_SUITE_P(Cases, StoreDamagedFile, ::testing::ValuesIn(DamagedFiles()),
                         [](const auto& info) { return info.param.label; });

TEST_F(SettingsStore, FailedSaveLogsAnErrorAndKeepsTheOldFile) {
    HelperData& store = LoadStoreScene();
    store.FromRecord(SampleRecord());
    store.Save();
    const std::vector<std::uint8_t> old = ReadBytes(SaveFilePath());

    const std::filesystem::path gone = data.Path() / "removed";
    world.SetDataFolder(gone); // a data folder that no longer exists
    store.intLevels = 11;
    store.Save();
    ASSERT_EQ(log.Lines().size(), 1U);
    EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Error);
    EXPECT_FALSE(std::filesystem::exists(gone));
    EXPECT_EQ(ReadBytes(SaveFilePath()), old);
}

} // namespace
