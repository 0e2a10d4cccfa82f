#pragma once
// A body's face on its menu button. Category 0 stands still for a short random delay and then
// plays one of the three normal smiles; category 1 starts with the cheeky wink on the next
// frame; any other category stays still with the face the scene gave it. The delays differ
// from face to face, so the menu's bodies come alive one by one.

#include "engine/draw/animator.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/scene/sequence.h"

#include <array>

/// Starts one menu face, once.
class MenuFace : public engine::Component {
public:
    static constexpr int kDelayedSmile = 0;
    static constexpr int kWinkAtOnce = 1;
    static constexpr int kWink = 4;

    int intPlanetCategory = kDelayedSmile;     ///< set per face in the scene
    engine::Handle<engine::Animator> animator; ///< the face's own animator
    std::array<float, 8> floatDelayTime{};     ///< the delays a face draws from, in seconds
    std::array<int, 3> intNormalSmiles{};      ///< the smiles a face draws from
    int intNormalSmile = 0;                    ///< the smile drawn when the face starts
    float floatDelay = 0;                      ///< the delay drawn when the face starts

    /// Fills the delays and smiles.
    MenuFace();

    /// Category 0: waits floatDelay, then smiles; 1: the wink on the next frame; else nothing.
    engine::Sequence AnimateSmile();

    /// The first time: holds the face still, draws its delay and smile, starts AnimateSmile.
    void OnActivated() override;

private:
    void Play(int expression);
    bool m_begun = false;
};
