// engine-demo: the engine's presentation features in one scene.
//   engine-demo                       a window
//   engine-demo --headless --frames 60 --screenshot demo.png
#include "engine/examples/demo_scene.h"
#include "engine/platform/runner.h"

int main(int argc, char** argv) {
    engine::GameDefinition game;
    game.registerScenes = engine::demo::RegisterDemoScene;
    game.firstScene = "Demo";
    game.name = "engine-demo";
    game.title = "Little Orbit engine demo";
    game.canvas = {1920, 1080};
    game.defaultContentDir = LO_CONTENT_DIR;
    return engine::RunMain(argc, argv, game);
}
