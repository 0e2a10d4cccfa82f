#include "menu/MainScene.h"

#include "core/Canvas.h"
#include "menu/MainTitleController.h"

#include "engine/ui/scene_kit.h"

#include "core/SceneServices.h"

namespace menu {

using namespace engine::kit;

void BuildMainScene(engine::World& world) {
    SceneServices::AddTo(world);
    AddBackground(world, "Backgrounds/main");
    engine::SceneObject& root = world.CreateObject("Main");
    auto& title = root.AddComponent<MainTitleController>();
    AddLabel(root, "Title", {{960, 720}, {1400, 200}}, "Little Orbit", 160);
    AddLabel(root, "Subtitle", {{960, 560}, {1400, 100}}, "A trip around the Solar System", 64);
    AddButton(root, "BtnPlay", {{960, 300}, {256, 256}}, Picture(world, "UI/button_play"),
              Call(title, &MainTitleController::btnClickedPlay));
}

void RegisterMainScene(engine::World& world) {
    world.RegisterScene("Main", BuildMainScene);
}

} // namespace menu
