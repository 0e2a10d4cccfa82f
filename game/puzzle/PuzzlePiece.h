#pragma once
// One piece of the puzzle: it follows the finger while held, wobbles every 1.4 s while held,
// and snaps into its own slot the moment it touches it while held - before the finger lifts.
// Placed is final.

#include "engine/draw/particle_emitter.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/sequence.h"

#include <string>

/// Drags, snaps and sparkles one piece.
class PuzzlePiece : public engine::Component {
public:
    static constexpr float kSparkleVolume = 0.3F;
    static constexpr double kSparkleSeconds = 0.9;
    static constexpr double kHoldAnimationSeconds = 1.4;

    bool boolPointerDown = false; ///< held
    bool boolDisableProp = false; ///< placed; stays set
    /// The scene-object name of the slot that takes this piece (set in the scene).
    std::string strPieceName;
    /// The first child, which the hold animation moves; taken at start.
    engine::Handle<engine::SceneObject> GOInnerPiece;
    engine::SequenceHandle coroutinePiceAnimation;
    bool boolAnimate = false; ///< held and not placed, as of the last physics step
    engine::Handle<engine::ParticleEmitter> particleSystem; ///< set in the scene

    void pointerDown();
    void pointerUp();
    /// Asks for the sparkle sound.
    void ShootingStar();

    void OnStart() override;
    void OnPhysicsStep() override;
    void OnTriggerBegin(engine::SceneObject& other) override;
    void OnPointerDown(const engine::PointerEvent& event) override {
        m_pointer = event.pointer;
        pointerDown();
    }
    void OnPointerUp(const engine::PointerEvent&) override { pointerUp(); }

private:
    // The pointer (mouse or finger) that pressed: the one a held piece follows.
    engine::PointerId m_pointer = engine::kMousePointer;
    engine::Sequence AnimateHoldPice();
    engine::Sequence StopParticleSystem();
};
