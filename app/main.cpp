// Little Orbit: the game binary.

#include "engine/log.h"
#include "engine/runner.h"
#include "engine/world.h"

namespace {

// Until the menu exists the game starts on an empty starting scene.
void RegisterScenes(engine::World& world) {
    world.RegisterScene("MainMenu", [](engine::World& w) { w.CreateObject("MainMenu"); });
}

} // namespace

int main(int argc, char** argv) {
    engine::GameDefinition game;
    game.registerScenes = RegisterScenes;
    game.firstScene = "MainMenu";
    game.defaultContentDir = LO_CONTENT_DIR;
    return engine::RunMain(argc, argv, game);
}
