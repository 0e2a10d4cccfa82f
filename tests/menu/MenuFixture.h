#pragma once
// The menu's scenes on a real headless world; "Game" is left empty, as its own tests cover it.

#include "SceneDriver.h"

#include "menu/MainMenuController.h"
#include "menu/MainMenuScene.h"
#include "menu/MainScene.h"
#include "menu/SettingsController.h"

#include "engine/draw/fade_group.h"

#include <memory>

inline const menu::MenuLinks kTestLinks{"https://privacy.test/policy", "https://store.test/app"};

class MenuTest : public ::testing::Test {
protected:
    explicit MenuTest(Content content = Content::None) : m_content(content) { Open(); }

    /// A new run of the app on the same data folder.
    void Restart() {
        driver.reset();
        Open();
    }

    /// Loads the menu and runs its first frame.
    void StartMenu() { driver->Start("MainMenu"); }

    /// Starts the menu as on any later run, without the first-information panel.
    void StartLaterRun() {
        gameDataSerialize record = gameDataSerialize::FirstRunDefaults();
        record.intCategory = 2;
        data.Write(record);
        StartMenu();
    }

    /// Opens the title scene on a later run, its names in a language and case.
    void StartTitleScene(const char* language, bool capitals) {
        gameDataSerialize record = gameDataSerialize::FirstRunDefaults();
        record.intCategory = 2;
        record.strLanguage = language;
        record.boolCapsOn = capitals;
        data.Write(record);
        driver->Start("Main");
    }

    MainMenuController& Menu() const {
        auto* controller = driver->world.FindActive<MainMenuController>();
        if (controller == nullptr) {
            throw std::runtime_error("no menu controller");
        }
        return *controller;
    }
    float Alpha(std::string_view panel) const {
        return driver->Object(panel).GetComponent<engine::FadeGroup>()->Alpha();
    }
    /// The panel's own active flag, whether or not it is drawn.
    bool Shown(std::string_view panel) const { return driver->Object(panel).ActiveSelf(); }

    DataFolder data;
    engine::LogCapture log;
    std::unique_ptr<SceneDriver> driver;

private:
    Content m_content;

    void Open() {
        driver = std::make_unique<SceneDriver>(data.Path(), m_content);
        menu::RegisterMainMenuScene(driver->world, kTestLinks);
        menu::RegisterMainScene(driver->world);
        driver->RegisterEmptyScene("Game");
    }
};
