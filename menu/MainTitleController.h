#pragma once
// The title scene "Main": the Solar System in motion. A tap on a body opens its visit as the
// menu's body buttons do; the home button and the back key return to the menu.

#include "core/Bodies.h"

#include "engine/draw/text_label.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

#include <array>

/// The title scene's buttons, the back key and the names under the bodies.
class MainTitleController : public engine::Component {
public:
    /// The name under each body, by body number - 1 (set in the scene).
    std::array<engine::Handle<engine::TextLabel>, Bodies::kCount> txtBodyNames;

    /// Stores the body in the settings and opens the game scene for it.
    void btnClickedPlanet(int intPlanetID);
    /// The home button: opens the menu.
    void btnClickedHome();

    /// Names the bodies in the language of the settings.
    void OnStart() override;
    void OnStep() override;
};
