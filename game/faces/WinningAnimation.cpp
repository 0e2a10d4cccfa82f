/*
 * Swaps the places of the panel's children with tweens, once per component. Activation records the
 * four handles and their world places, then starts a sequence that works only from those records.
 * Each move is handed to the world's tweens, so the sequence ends long before the objects arrive.
 */
#include "game/faces/WinningAnimation.h"

#include "core/AudioController.h"

#include "engine/scene/log.h"
#include "engine/scene/tween.h"
#include "engine/scene/world.h"

#include <array>
#include <cstddef>
#include <string>

namespace {

engine::Vec2 Flat(const engine::Handle<engine::SceneObject>& object) {
    if (!object) {
        return {};
    }
    const engine::Vec3 at = object->WorldPosition();
    return {at.x, at.y};
}

} // namespace

void WinningAnimation::OnActivated() {
    if (m_played) {
        return;
    }
    m_played = true;
    const std::array<engine::Handle<engine::SceneObject>*, kObjects> objects{&GO1, &GO2, &GO3,
                                                                             &GO4};
    const std::size_t count = Object().ChildCount();
    if (count < objects.size()) {
        engine::LogError("WinningAnimation on " + Object().Name() + ": needs " +
                         std::to_string(kObjects) + " children, has " + std::to_string(count));
    }
    for (std::size_t i = 0; i < objects.size(); ++i) {
        *objects[i] = Object().Child(i);
    }
    // All four places are read before any move starts. GO2 sets off after GO1 and must fly to
    // where GO1 stood, not to where GO1 has got to by then.
    Pos1 = Flat(GO1);
    Pos2 = Flat(GO2);
    Pos3 = Flat(GO3);
    Pos4 = Flat(GO4);
    StartSequence(AnimSeq());
}

engine::Sequence WinningAnimation::AnimSeq() {
    AnimateMoveTo(Pos2, GO1);
    Sound();
    co_await engine::WaitSeconds(0);
    AnimateMoveTo(Pos1, GO2);
    co_await engine::WaitSeconds(0);
    AnimateMoveTo(Pos3, GO4);
    co_await engine::WaitSeconds(0);
    AnimateMoveTo(Pos4, GO3);
}

void WinningAnimation::AnimateMoveTo(engine::Vec2 VecGoTo,
                                     const engine::Handle<engine::SceneObject>& GO) {
    // An empty handle is skipped, so the other moves still run.
    if (GO) {
        GetWorld().Tweens().MoveTo(*GO, VecGoTo, {kMoveSeconds, 0, engine::Ease::OutExponential});
    }
}

void WinningAnimation::Sound() {
    AudioController::PlayEffect(AudioController::kSoundFairyDust, kSoundVolume);
}
