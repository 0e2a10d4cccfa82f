#pragma once
// The "Game" scene: every object the game-scene conductor names, laid out on the canvas. The
// stage components of the puzzle, props, anagram, explorer and celebration hook into the
// panels; the conductor switches them.

#include "engine/scene/world.h"

namespace game {

/// Registers the "Game" scene.
void RegisterGameScene(engine::World& world);

/// Builds the game scene's objects into the loaded scene.
void BuildGameScene(engine::World& world);

} // namespace game
