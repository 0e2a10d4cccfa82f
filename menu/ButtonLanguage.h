#pragma once
// One language button of the language panel: owns the check mark that says it is chosen.

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/scene/scene_object.h"

/// The check mark of one language button.
class ButtonLanguage : public engine::Component {
public:
    engine::Handle<engine::SceneObject> GOCheckMark; ///< this button's check mark (scene)

    /// Shows the check mark when true, hides it when false.
    void SetCheckMark(bool boolCheckEnabled);
};
