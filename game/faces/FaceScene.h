#pragma once
// The faces' part of the "Game" scene: the body's face with its eyes and pupils, and the four
// objects of the win celebration on the winning panel.

#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace game::faces {

/// Adds the face "GOFace" to body, whose picture is side units wide: its parts ("GOEyeL/GOPupilL",
/// "GOEyeR/GOPupilR", brows, cheeks, mouth), its animator, FaceFit and FaceAnim.
engine::SceneObject& AddBodyFace(engine::World& world, engine::SceneObject& body, float side);

/// Adds the celebration's four objects to the winning panel, and its WinningAnimation.
void AddCelebration(engine::World& world, engine::SceneObject& panel);

} // namespace game::faces
