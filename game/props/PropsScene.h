#pragma once
// The props' part of the game scene: the prop template (inactive), the four release spots and
// the controller, all under the props panel.

#include "engine/draw/image.h"
#include "engine/scene/handle.h"
#include "engine/scene/scene_object.h"

namespace game::props {

/// How a prop drifts: its push range, mass and drag (see PropsScene.cpp for the reasons).
struct Drift {
    float minForce;
    float maxForce;
    float mass;
    float drag;
};
/// The template's values.
Drift TemplateDrift();

/// Builds the template "PropTemplate", the spots "Spot0".."Spot3" and the PropsGameController
/// on panel; bodyImage is the image that shows the body's picture.
void BuildPropsScene(engine::SceneObject& panel, engine::Handle<engine::Image> bodyImage);

} // namespace game::props
