// The settings the game has in memory are what the next scene sees, whether or not the last
// save reached the disk: with a data folder that cannot be written, or a full one, every body
// tap opens that body, every toggle flips on every tap, and a change survives the scene
// change. A failed write is still logged and leaves the old file as it was.

#include "SceneDriver.h"

#include "game/flow/GameController.h"
#include "game/flow/GameScene.h"
#include "menu/MainMenuScene.h"
#include "menu/MainScene.h"

#include "core/HelperData.h"

#include "engine/draw/fade_group.h"
#include "engine/draw/text_label.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <sys/resource.h>

namespace {

// Writing a file fails as on a full disk while it lives (RLIMIT_FSIZE 0; the signal ignored,
// so the write returns EFBIG). Works for every user, root included.
class FullDisk {
public:
    FullDisk() {
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit none = m_old;
        none.rlim_cur = 0;
        ::setrlimit(RLIMIT_FSIZE, &none);
    }
    ~FullDisk() {
        ::setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
};

// An earlier run's file, different from what the tests choose, so a stale read shows.
gameDataSerialize EarlierRun() {
    gameDataSerialize record = gameDataSerialize::FirstRunDefaults();
    record.intCategory = 2;
    record.intLevels = 7;
    return record;
}

// One way the disk refuses the save file.
struct BrokenDisk {
    const char* name;
    /// Prepares the data folder (and may leave an earlier run's file); returns the folder the
    /// world uses.
    std::filesystem::path (*prepare)(const DataFolder& data);
    bool full; ///< every write fails as on a full disk
    bool keepsEarlierFile;
};

const BrokenDisk kBrokenDisks[] = {
    {"NoDataFolder", [](const DataFolder&) { return std::filesystem::path(); }, false, false},
    {"FolderUnderAFile",
     [](const DataFolder& data) {
         std::ofstream(data.Path() / "plain-file") << "not a folder";
         return data.Path() / "plain-file" / "little-orbit";
     },
     false, false},
    {"SaveFileIsAFolder",
     [](const DataFolder& data) {
         std::filesystem::create_directory(data.SaveFilePath());
         return data.Path();
     },
     false, false},
    {"FullAfterAnEarlierRun",
     [](const DataFolder& data) {
         data.Write(EarlierRun());
         return data.Path();
     },
     true, true},
};

void PrintTo(const BrokenDisk& disk, std::ostream* os) {
    *os << disk.name;
}

const menu::MenuLinks kLinks{"https://privacy.test/policy", "https://store.test/app"};

// Body buttons of the menu by body number - 1, and the overview.
constexpr std::array<const char*, 12> kBodyButtons{"Sun",     "Mercury", "Venus",  "Earth",
                                                   "Mars",    "Jupiter", "Saturn", "Uranus",
                                                   "Neptune", "Pluto",   "Moon",   "Comet"};

class SettingsArrive : public ::testing::TestWithParam<BrokenDisk> {
protected:
    void SetUp() override {
        const std::filesystem::path folder = GetParam().prepare(data);
        driver = std::make_unique<SceneDriver>(folder);
        menu::RegisterMainMenuScene(driver->world, kLinks);
        menu::RegisterMainScene(driver->world);
        game::RegisterGameScene(driver->world);
        if (GetParam().full) {
            full = std::make_unique<FullDisk>();
        }
    }
    void TearDown() override {
        full.reset();
        driver.reset();
        if (GetParam().keepsEarlierFile) {
            EXPECT_EQ(data.Saved(), EarlierRun()) << "a failed write leaves the old file";
        }
        EXPECT_GE(log.CountContaining("Cannot save the settings"), 1);
    }

    void StartMenu() { driver->Start("MainMenu"); }
    /// Starts the menu and, on a first run, closes the information panel once it is in.
    void StartMenuAndSettle() {
        StartMenu();
        driver->Seconds(1.5);
        if (driver->Object("GOFirstInfoPanel").GetComponent<engine::FadeGroup>()->Alpha() > 0) {
            driver->Tap("GOFirstInfoPanel/BtnCloseFirstInfo");
            driver->Seconds(0.5);
        }
    }
    void OpenSettings() {
        driver->Tap("MainMenu/BtnSettings");
        driver->Seconds(0.5);
    }
    /// Taps a body (or the overview) in the menu and lets the game scene start.
    int VisitFromMenu(const std::string& button) {
        driver->Tap("MainMenu/" + button);
        driver->Frames(2);
        EXPECT_EQ(driver->world.SceneName(), "Game");
        const auto* flow = driver->world.FindActive<GameController>();
        return flow != nullptr ? flow->intNowPlanet : -1;
    }
    std::string HintLabel() const {
        return driver->Object("GOSettings/BtnHints/txtHint")
            .GetComponent<engine::TextLabel>()
            ->Text();
    }

    DataFolder data;
    engine::LogCapture log;
    std::unique_ptr<SceneDriver> driver;
    std::unique_ptr<FullDisk> full;
};

TEST_P(SettingsArrive, EveryBodyTapOpensThatBody) {
    for (int body = 1; body <= 12; ++body) {
        SCOPED_TRACE(kBodyButtons[body - 1]);
        StartMenu();
        EXPECT_EQ(VisitFromMenu(kBodyButtons[body - 1]), body);
    }
    StartMenu();
    EXPECT_EQ(VisitFromMenu("SolarSystem"), 0);
}

TEST_P(SettingsArrive, EveryToggleFlipsOnEveryTap) {
    StartMenu();
    OpenSettings();
    for (const char* toggle : {"BtnHints", "BtnSounds", "BtnCaps", "BtnSpeed", "BtnNarration"}) {
        SCOPED_TRACE(toggle);
        const auto value = [] {
            const HelperData& store = *HelperData::data;
            return std::tuple(store.boolHint, store.boolSounds, store.boolCapsOn, store.floatSpeed,
                              store.boolNarration);
        };
        for (int tap = 0; tap < 3; ++tap) {
            const auto before = value();
            driver->Tap("GOSettings/" + std::string(toggle));
            EXPECT_NE(value(), before) << "tap " << tap;
        }
    }
}

TEST_P(SettingsArrive, ASettingsChangeSurvivesTheSceneChange) {
    StartMenuAndSettle();
    OpenSettings();
    EXPECT_EQ(HintLabel(), "Hint ON");
    driver->Tap("GOSettings/BtnHints");
    EXPECT_EQ(HintLabel(), "Hint OFF");
    driver->Tap("GOSettings/BtnSettingsExit");
    driver->Seconds(0.5);
    EXPECT_EQ(VisitFromMenu("Earth"), 4);
    EXPECT_FALSE(HelperData::data->boolHint);
    driver->Press("back");
    driver->Frames(2);
    ASSERT_EQ(driver->world.SceneName(), "MainMenu");
    OpenSettings();
    EXPECT_EQ(HintLabel(), "Hint OFF");
}

INSTANTIATE_TEST_SUITE_P(Settings, SettingsArrive, ::testing::ValuesIn(kBrokenDisks),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
