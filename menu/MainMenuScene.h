#pragma once
// The "MainMenu" scene: the twelve body buttons and the Solar System button, the top bar
// (settings, language flag, parent area, title screen) and the menu's panels.

#include "engine/scene/resource_store.h"
#include "engine/scene/world.h"

#include <string>
#include <vector>

namespace menu {

/// The addresses the parent area opens.
struct MenuLinks {
    std::string privacyPolicy;
    std::string moreApps;
};

/// Registers the "MainMenu" scene.
void RegisterMainMenuScene(engine::World& world, MenuLinks links);

/// Builds the menu's objects into the loaded scene.
void BuildMainMenu(engine::World& world, const MenuLinks& links);

/// The pictures without which the menu shows nothing a child could use: its background, the
/// body buttons (the atlas and its .sheet of cuts) and the close button of its panels.
std::vector<engine::RequiredResource> MenuPictures();

} // namespace menu
