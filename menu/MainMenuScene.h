#pragma once
// The "MainMenu" scene: the twelve body buttons and the Solar System button, the top bar
// (settings, language flag, parent area, title screen) and the menu's panels.

#include "engine/scene/world.h"

#include <string>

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

} // namespace menu
