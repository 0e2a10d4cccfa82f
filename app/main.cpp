// Little Orbit: the game binary. It starts on the main menu.

#include "game/flow/GameScene.h"
#include "menu/MainMenuScene.h"
#include "menu/MainScene.h"

#include "core/Canvas.h"

#include "engine/platform/runner.h"
#include "engine/scene/world.h"

namespace {

void RegisterScenes(engine::World& world) {
    menu::RegisterMainMenuScene(world, {LO_PRIVACY_POLICY_URL, LO_MORE_APPS_URL});
    menu::RegisterMainScene(world);
    game::RegisterGameScene(world);
}

} // namespace

int main(int argc, char** argv) {
    engine::GameDefinition game;
    game.registerScenes = RegisterScenes;
    game.firstScene = "MainMenu";
    game.name = "little-orbit";
    game.title = "Little Orbit";
    game.canvas = kCanvas;
    game.defaultContentDir = LO_CONTENT_DIR;
    return engine::RunMain(argc, argv, game);
}
