// Little Orbit: the game binary. It starts on the main menu.

#include "game/flow/GameScene.h"
#include "menu/MainMenuScene.h"
#include "menu/MainScene.h"

#include "core/Canvas.h"
#include "core/HelperData.h"

#include "engine/draw/font_library.h"
#include "engine/platform/runner.h"
#include "engine/scene/world.h"

namespace {

void RegisterScenes(engine::World& world) {
    menu::RegisterMainMenuScene(world, {LO_PRIVACY_POLICY_URL, LO_MORE_APPS_URL});
    menu::RegisterMainScene(world);
    game::RegisterGameScene(world);
}

// Saves killed half-way leave temporary files that nothing else would ever remove.
void TidyDataFolder(engine::World& world) {
    HelperData::RemoveLeftoverTemporaries(world.DataFolder());
}

// Without its fonts and the menu's pictures the game would start on an empty screen.
std::vector<engine::RequiredResource> RequiredContent() {
    std::vector<engine::RequiredResource> required = engine::FontResources();
    for (engine::RequiredResource& picture : menu::MenuPictures()) {
        required.push_back(std::move(picture));
    }
    return required;
}

} // namespace

int main(int argc, char** argv) {
    engine::GameDefinition game;
    game.registerScenes = RegisterScenes;
    game.tidyDataFolder = TidyDataFolder;
    game.firstScene = "MainMenu";
    game.name = "little-orbit";
    game.title = "Little Orbit";
    game.version = LO_VERSION;
    game.summary = LO_SUMMARY;
    game.windowClass = LO_APP_ID;
    game.windowIcon = "Icons/little-orbit";
    game.canvas = kCanvas;
    game.contentEnvironment = "LITTLE_ORBIT_CONTENT";
    game.contentBesideProgram = {LO_CONTENT_FROM_PROGRAM, LO_INSTALLED_CONTENT_FROM_PROGRAM};
    game.requiredContent = RequiredContent();
    return engine::RunMain(argc, argv, game);
}
