#pragma once
// The explorer's part of the game scene, built under the panel the conductor switches on for
// the Solar System overview.
//
//   GOPlanetInfoPanel
//     PlanetInfo              the explorer (PlanetInfoContoller, its narration source)
//       GOPlanetPanel         fade group; dimmed while a body is shown
//         Orbit               turns slowly around the Sun until the first tap (the animator)
//           Sun ... Comet     the body buttons, in body order
//       transformPlanetSpot   where a tapped body flies to
//       Slots/LetterSlot x 8  the name, letter by letter
//       GOTextBox             the description box, with txtPlanetInfo inside
//       GOButtonClose
// A flown body is re-attached under PlanetInfo, so it is drawn above everything else there.

#include "engine/scene/math.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace game {

/// Where a tapped body flies to.
inline constexpr engine::Vec3 kExplorerSpot{490, 630, 0};
/// The side every body's picture has once it has grown to its zoom factor.
inline constexpr float kExplorerZoomedSide = 480;
/// Seconds the orbit takes for one turn.
inline constexpr float kOrbitTurnSeconds = 180;

/// Builds the explorer under panel.
void AddExplorer(engine::World& world, engine::SceneObject& panel);

} // namespace game
