#pragma once
// The grow and shrink of a panel's pop-up objects (the Done button, the explorer's text box
// and close button): after a short wait an object grows in from nothing with a bounce and a
// "blop"; on the way out it shrinks to nothing and is hidden once the shrink has run.

#include "engine/scene/handle.h"
#include "engine/scene/math.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/sequence.h"

namespace game {

/// The scale a pop-up object bounces up to: its size at its largest.
inline constexpr engine::Vec3 kPopUpScale{1.05F, 1.05F, 1};

/// Waits 0.3 s, then shows target and bounces it up to 1.05 times its size with sound 0 at
/// volume 0.4. A hidden target starts from nothing; one already shown only bounces. Nothing
/// happens for a target destroyed meanwhile.
engine::Sequence PopUp(engine::Handle<engine::SceneObject> target);
/// Shrinks target to nothing with a bounce and hides it 0.3 s later, if it is still there.
engine::Sequence PopDown(engine::Handle<engine::SceneObject> target);

} // namespace game
