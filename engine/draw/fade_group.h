#pragma once
// Fade groups: an alpha over an object and everything below it, and whether that part of the
// scene takes the pointer.

#include "engine/draw/drawable.h"
#include "engine/scene/component.h"
#include "engine/scene/tween.h"

namespace engine {

/// Multiplies the alpha of everything drawn at and below its object. At alpha 0 the part is not
/// drawn at all. With blocks-input off nothing at or below it takes the pointer, whatever the
/// alpha; with it on, the part takes the pointer even while invisible. The world's tweener
/// fades it (Tweener::FadeTo).
class FadeGroup : public Component, public PointerPassive, public Fadable {
public:
    explicit FadeGroup(float alpha = 1, bool blocksInput = true)
        : m_alpha(alpha), m_blocksInput(blocksInput) {}

    float Alpha() const override { return m_alpha; }
    /// Sets the alpha, clamped to 0..1.
    void SetAlpha(float alpha) override;
    SceneObject& FadedObject() const override { return Object(); }
    bool BlocksInput() const { return m_blocksInput; }
    void SetBlocksInput(bool on) { m_blocksInput = on; }

private:
    float m_alpha;
    bool m_blocksInput;
};

} // namespace engine
