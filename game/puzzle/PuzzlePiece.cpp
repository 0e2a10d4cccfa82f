/*
 * Carries one piece from press to placement. Pointer events set boolPointerDown; each physics step
 * combines it with boolDisableProp into boolAnimate, which decides both whether the piece follows
 * the pointer and whether the wobble repeats. Touching the right slot while held sets
 * boolDisableProp, which this class never clears.
 */
#include "game/puzzle/PuzzlePiece.h"

#include "core/AudioController.h"
#include "core/EventManager.h"
#include "core/Events.h"

#include "engine/draw/draw_on_top.h"
#include "engine/scene/tween.h"
#include "engine/scene/world.h"

namespace {

constexpr engine::Vec3 kWobbleScale{0.5F, 0.7F, 0};
constexpr engine::TweenDef kWobbleScaleTiming{0.5F, 0, engine::Ease::OutExponential};
constexpr engine::Vec3 kWobbleTurn{1, 1, 30.5F};
constexpr engine::TweenDef kWobbleTurnTiming{0.5F, 0.2F, engine::Ease::OutExponential};

} // namespace

void PuzzlePiece::OnStart() {
    if (particleSystem) {
        particleSystem->Stop();
    }
    GOInnerPiece = Object().Child(0);
}

void PuzzlePiece::OnPhysicsStep() {
    boolAnimate = boolPointerDown && !boolDisableProp;
    if (boolAnimate) {
        const engine::Vec2 pointer = GetWorld().GetInput().PointerPosition(m_pointer);
        Object().SetWorldPosition({pointer.x, pointer.y, 0});
    }
}

// Held, a piece is drawn over the slots, the other pieces and the buttons.
void PuzzlePiece::pointerDown() {
    boolPointerDown = true;
    engine::SetDrawnOnTop(Object(), !boolDisableProp);
    // The first wobble plays on any press, even of a placed piece; boolAnimate is checked only
    // after the wait.
    RestartSequence(coroutinePiceAnimation, AnimateHoldPice());
}

void PuzzlePiece::pointerUp() {
    boolPointerDown = false;
    engine::SetDrawnOnTop(Object(), false);
}

void PuzzlePiece::OnTriggerBegin(engine::SceneObject& other) {
    if (other.Name() != strPieceName || !boolPointerDown) {
        return;
    }
    boolDisableProp = true;
    engine::SetDrawnOnTop(Object(), false);
    // Piece and slot are children of the same panel, so the slot's local position fits the piece
    // unchanged.
    Object().SetLocalPosition(other.LocalPosition());
    EventManager::TriggerEvent(Events::kPuzzlePiceInPlace,
                               EventPayload::TextMap{{0, strPieceName}});
    if (particleSystem) {
        particleSystem->Play();
    }
    StartSequence(StopParticleSystem());
    ShootingStar();
}

void PuzzlePiece::ShootingStar() {
    AudioController::PlayEffect(AudioController::kSoundSparkle, kSparkleVolume);
}

engine::Sequence PuzzlePiece::StopParticleSystem() {
    co_await engine::WaitSeconds(kSparkleSeconds);
    // The emitter may have gone during the wait, so its handle is tested again.
    if (particleSystem) {
        particleSystem->Stop();
    }
}

engine::Sequence PuzzlePiece::AnimateHoldPice() {
    if (GOInnerPiece) {
        engine::Tweener& tweens = GetWorld().Tweens();
        // The child is punched, not the piece, whose own transform follows the pointer and carries
        // the collider.
        tweens.PunchScale(*GOInnerPiece, kWobbleScale, kWobbleScaleTiming);
        tweens.PunchRotation(*GOInnerPiece, kWobbleTurn, kWobbleTurnTiming);
    }
    co_await engine::WaitSeconds(kHoldAnimationSeconds);
    if (boolAnimate) {
        RestartSequence(coroutinePiceAnimation, AnimateHoldPice());
    }
}
