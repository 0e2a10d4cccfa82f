/*
 * Turns face triggers into timed expressions on the animator. The body number is read once at
 * creation and decides the resting face and how a placed prop is answered. Each sequence sets an
 * expression, waits, and sets a resting face again; all of them go through SetExpression.
 */
#include "game/faces/FaceAnim.h"

#include "core/AudioController.h"
#include "core/Bodies.h"
#include "core/Events.h"
#include "core/HelperData.h"
#include "faces/FaceRig.h"

#include "engine/scene/log.h"
#include "engine/scene/random.h"
#include "engine/scene/scene_object.h"

#include <span>
#include <string>

FaceAnim::FaceAnim() {
    // Expression 13 is listed twice, which makes it likelier than the others. The position matters
    // too: index 2 draws from intOoSounds, index 3 shows the same face with a sound from
    // intAhhSounds.
    intOtherPlanerFaces = {11, 12, 13, 13};
    intOoSounds = {25, 27, 34, 34};
    intAhhSounds = {19, 21, 26, 34, 34};
}

void FaceAnim::OnCreated() {
    animator = Object().GetComponent<engine::Animator>();
    if (!animator) {
        engine::LogError("FaceAnim on " + Object().Name() + ": no Animator; the face stays still");
    }
    // Without a store the face takes body 0.
    if (const HelperData* store = HelperData::Fresh(*this)) {
        intNowPlanet = store->intLevels;
    }
    SetExpression(intNowPlanet == Bodies::kSaturn ? kSaturnRest : kRest);
}

void FaceAnim::OnActivated() {
    EventManager::StartListening(Events::kFaceAnimTrigger, {*this, &FaceAnim::FaceAnimTrigger});
}

void FaceAnim::OnDeactivated() {
    EventManager::StopListening(Events::kFaceAnimTrigger, {*this, &FaceAnim::FaceAnimTrigger});
}

void FaceAnim::FaceAnimTrigger(const EventPayload& v) {
    // A payload without a kind counts as 0, which matches neither case.
    const int kind = v.Int(0).value_or(0);
    if (kind == kAnagramSolved) {
        StartSequence(AnimateSmile());
    } else if (kind == kPropPlaced) {
        RestartSequence(coroutineAnim, AnimateFace());
    }
}

engine::Sequence FaceAnim::AnimateFace() {
    if (intNowPlanet == Bodies::kOverview) {
        co_return;
    }
    if (intNowPlanet == Bodies::kSaturn) {
        SetExpression(kSaturnReaction);
        co_await engine::WaitSeconds(kReactionSeconds);
        SetExpression(kSaturnRest);
        co_return;
    }
    // The size is passed as the upper bound, so this relies on RandomRange never returning that
    // bound. Drawing a = 0, for example, shows 11 with one of the five intAhhSounds.
    const int a = engine::RandomRange(0, static_cast<int>(intOtherPlanerFaces.size()));
    const std::span<const int> sounds =
        a == 2 ? std::span<const int>(intOoSounds) : std::span<const int>(intAhhSounds);
    const int sound =
        sounds[static_cast<std::size_t>(engine::RandomRange(0, static_cast<int>(sounds.size())))];
    AudioController::PlayEffect(sound, kReactionVolume);
    SetExpression(intOtherPlanerFaces[static_cast<std::size_t>(a)]);
    co_await engine::WaitSeconds(kReactionSeconds);
    SetExpression(kRest);
}

engine::Sequence FaceAnim::AnimateSmile() {
    SetExpression(kSmile);
    co_await engine::WaitSeconds(kSmileSeconds);
    SetExpression(kRest);
}

void FaceAnim::SetExpression(int expression) {
    // Without an animator only the face is skipped; the sounds and waits of a reaction still run.
    if (animator) {
        animator->SetInteger(std::string(FaceRig::kParameter), expression);
    }
}
