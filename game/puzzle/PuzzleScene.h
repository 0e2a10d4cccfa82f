#pragma once
// The puzzle's part of the game scene: four slots laid over the body's picture, and four pieces
// scattered around them, all under the puzzle panel, with the controller on the panel.

#include "engine/scene/math.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace game::puzzle {

/// Where the body's picture lies on the canvas: the slots cover it exactly.
struct BodyPlace {
    engine::Vec3 centre;
    engine::Vec2 size;
};

/// Builds slots "Slot1".."Slot4" and pieces "Piece1".."Piece4" under panel, and the
/// PuzzleController on panel. The slots show the outlines of the body chosen in the save file.
void BuildPuzzleScene(engine::World& world, engine::SceneObject& panel, BodyPlace body);

} // namespace game::puzzle
