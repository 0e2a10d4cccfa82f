#pragma once
// The "Main" scene: the title screen that the menu's Enter button opens.

#include "engine/scene/world.h"

namespace menu {

/// Registers the "Main" scene.
void RegisterMainScene(engine::World& world);

/// Builds the title screen into the loaded scene.
void BuildMainScene(engine::World& world);

} // namespace menu
