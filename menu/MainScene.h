#pragma once
// The "Main" scene that the menu's Enter button opens: the Solar System in motion, each body a
// button that opens its visit.

#include "engine/scene/world.h"

namespace menu {

/// Registers the "Main" scene.
void RegisterMainScene(engine::World& world);

/// Builds the title screen into the loaded scene.
void BuildMainScene(engine::World& world);

} // namespace menu
