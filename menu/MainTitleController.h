#pragma once
// The title screen "Main": the game's name over the stars and a play button back to the menu.

#include "engine/scene/component.h"

/// Leaves the title screen for the menu, by its play button or the back key.
class MainTitleController : public engine::Component {
public:
    /// The play button: opens the menu.
    void btnClickedPlay();
    void OnStep() override;
};
