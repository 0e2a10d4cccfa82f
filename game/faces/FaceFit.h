#pragma once
// Puts the body's face where this visit's body picture has its middle, sized to it: the scene is
// built before the chosen body is known. It runs before the face's animator is created, which
// keeps the face's place and scale as its rest.

#include "engine/scene/component.h"

/// Places its object, a face on the body, for the body in the settings.
class FaceFit : public engine::Component {
public:
    /// After the settings store, before the animator and the face's other components.
    static constexpr int kCreationOrder = -100;

    /// side: the body picture's side in the face's parent's units.
    explicit FaceFit(float side) : m_side(side) { SetOrder(kCreationOrder); }

    void OnCreated() override;

private:
    float m_side;
};
