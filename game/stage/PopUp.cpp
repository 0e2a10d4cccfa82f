#include "game/stage/PopUp.h"

#include "core/AudioController.h"

#include "engine/scene/math.h"
#include "engine/scene/tween.h"
#include "engine/scene/world.h"

namespace game {

namespace {

constexpr double kWaitSeconds = 0.3;
constexpr double kShrinkSeconds = 0.3;
constexpr engine::Vec3 kShrunkScale{0, 0, 1};
constexpr engine::TweenDef kGrow{0.5F, 0, engine::Ease::OutBounce};
constexpr engine::TweenDef kShrink{0.3F, 0, engine::Ease::OutBounce};
constexpr float kBlopVolume = 0.4F;

} // namespace

engine::Sequence PopUp(engine::Handle<engine::SceneObject> target) {
    co_await engine::WaitSeconds(kWaitSeconds);
    if (!target) {
        co_return;
    }
    // Closed while it was still growing in, the grow keeps running after the shrink has hidden
    // the object, so it may be hidden at full size: it grows in from nothing all the same.
    if (!target->ActiveSelf()) {
        target->SetLocalScale(kShrunkScale);
    }
    target->SetActive(true);
    target->GetWorld().Tweens().ScaleTo(*target, kPopUpScale, kGrow);
    AudioController::PlayEffect(AudioController::kSoundBlop, kBlopVolume);
}

engine::Sequence PopDown(engine::Handle<engine::SceneObject> target) {
    if (!target) {
        co_return;
    }
    target->GetWorld().Tweens().ScaleTo(*target, kShrunkScale, kShrink);
    co_await engine::WaitSeconds(kShrinkSeconds);
    if (target) {
        target->SetActive(false);
    }
}

} // namespace game
