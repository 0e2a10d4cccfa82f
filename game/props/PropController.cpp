#include "game/props/PropController.h"

#include "core/AudioController.h"
#include "core/EventManager.h"
#include "core/Events.h"

#include "engine/draw/draw_on_top.h"
#include "engine/draw/sprite.h"
#include "engine/scene/random.h"
#include "engine/scene/tween.h"
#include "engine/scene/world.h"

namespace {

constexpr const char* kHoldParameter = "intAnimate";

} // namespace

void PropController::OnCreated() {
    const engine::Vec2 screen = GetWorld().ScreenSize();
    screenRect = {0, 0, screen.x, screen.y};
}

void PropController::OnStart() {
    m_item = engine::RandomRange(kFirstItem, kItemsEnd);
    const engine::Sprite picture =
        engine::LoadSprite(GetWorld().Resources(), std::string(kItemPath) + std::to_string(m_item));
    if (engine::SceneObject* item = Object().Child(0)) {
        propImage = item->GetComponent<engine::Image>();
        animator = item->GetComponent<engine::Animator>();
    }
    if (engine::SceneObject* sparkle = Object().Child(1)) {
        particleSystem = sparkle->GetComponent<engine::ParticleEmitter>();
    }
    if (particleSystem) {
        particleSystem->Stop();
    }
    // Whole screen heights per width: 0 on a landscape screen, so the prop sits under the finger.
    const engine::Vec2 screen = GetWorld().ScreenSize();
    const int height = static_cast<int>(screen.y);
    const int width = static_cast<int>(screen.x);
    Offset = static_cast<float>(kOffsetStep * (width > 0 ? height / width : 0));
    if (propImage) {
        propImage->SetSprite(picture);
        propImage->SetColor(kShown);
    }
    rb = Object().GetComponent<engine::RigidBody>();
    collider2D = Object().GetComponent<engine::Collider>();
    if (boolPointerDown) {
        // A finger landed on it in the frame it was released, before this first frame of its
        // own, when the press had no animator to tell yet. Held props get no pushes: its release
        // pushes it and starts the timer.
        SetHoldAnimation(engine::RandomRange(kFirstHoldAnimation, kHoldAnimationsEnd));
        return;
    }
    propMove();
    coroutineRendom = StartSequence(RandomBool());
}

void PropController::propMove() {
    if (boolDisableProp) {
        return;
    }
    const float force = engine::RandomRange(minForce, maxForce);
    const float x = engine::RandomRange(-1.0F, 1.0F);
    const float y = engine::RandomRange(-1.0F, 1.0F);
    if (rb) {
        rb->AddForce(engine::Vec2{x, y} * force);
    }
}

engine::Sequence PropController::RandomBool() {
    co_await engine::WaitSeconds(kPushSeconds);
    boolChangeSpeed = true;
    RestartPushes();
}

void PropController::RestartPushes() {
    RestartSequence(coroutineRendom, RandomBool());
}

void PropController::OnStep() {
    if (boolChangeSpeed) {
        boolChangeSpeed = false;
        propMove();
    }
    // A placed prop goes where the body goes, also past the screen's edge in the body's flight
    // and punch; bringing it back to the centre would tear it off its place on the body.
    if (boolDisableProp) {
        return;
    }
    const engine::Vec3 at = Object().WorldPosition();
    if (screenRect.Contains({at.x, at.y})) {
        boolOutOfView = false;
    } else if (!boolOutOfView) {
        boolOutOfView = true;
        ResetProp();
    }
}

void PropController::ResetProp() {
    if (rb) {
        rb->SetVelocity({0, 0});
    }
    Object().SetWorldPosition({screenRect.width * 0.5F, screenRect.height * 0.5F, 0});
    SetHeld(false);
    RestartPushes();
    propMove();
}

void PropController::OnPhysicsStep() {
    if (boolPointerDown && !boolDisableProp) {
        const engine::Vec2 pointer = GetWorld().GetInput().PointerPosition(m_pointer);
        Object().SetWorldPosition({pointer.x, pointer.y + Offset, 0});
    }
}

void PropController::pointerDown() {
    StopSequence(coroutineRendom);
    if (boolDisableProp) {
        ShootingStar();
        Sparkle();
    }
    if (rb) {
        rb->SetVelocity({0, 0});
    }
    if (!boolDisableProp && m_touchingBody) {
        boolColliding = true;
    }
    SetHeld(true);
    SetHoldAnimation(engine::RandomRange(kFirstHoldAnimation, kHoldAnimationsEnd));
}

void PropController::pointerUp() {
    SetHeld(false);
    RestartPushes();
    propMove();
    SetHoldAnimation(0);
}

void PropController::OnTriggerBegin(engine::SceneObject& other) {
    if (other.Name() == kBody) {
        m_touchingBody = true;
        if (boolPointerDown) {
            boolColliding = true;
        }
    }
    PlaceIfLetGoOnBody(other);
}

void PropController::OnTriggerStay(engine::SceneObject& other) {
    PlaceIfLetGoOnBody(other);
}

void PropController::OnTriggerEnd(engine::SceneObject& other) {
    if (other.Name() == kBody) {
        m_touchingBody = false;
        if (boolPointerDown) {
            boolColliding = false;
        }
    }
}

void PropController::PlaceIfLetGoOnBody(engine::SceneObject& other) {
    if (other.Name() != kBody || !boolColliding || boolPointerDown || boolDisableProp) {
        return;
    }
    boolDisableProp = true;
    planetTransform = other.Child(0);
    PropToPlanet();
    SetHoldAnimation(0);
}

void PropController::PropToPlanet() {
    if (rb) {
        rb->SetVelocity({0, 0});
    }
    if (collider2D) {
        collider2D->SetTrigger(true);
    }
    if (planetTransform) {
        // Kept on screen where it was let go, at its own size: the body may be in the middle
        // of the punch of the prop before, which must not stay in this one's scale.
        const engine::Vec3 ownScale = Object().LocalScale();
        Object().SetParent(planetTransform.Get(), true);
        Object().SetLocalScale(ownScale);
    }
    Settle();
    Sparkle();
    EventManager::TriggerEvent(Events::kPropInPlace, EventPayload::TextMap{{0, Object().Name()}});
    ShootingStar();
}

void PropController::Sparkle() {
    if (particleSystem) {
        particleSystem->Play();
    }
    StartSequence(StopParticleSystem());
}

engine::Sequence PropController::StopParticleSystem() {
    co_await engine::WaitSeconds(kSparkleSeconds);
    if (particleSystem) {
        particleSystem->Stop();
    }
}

void PropController::ShootingStar() {
    AudioController::PlayEffect(AudioController::kSoundSparkle, kSparkleVolume);
}

// Held, the prop is drawn over the body, the face and the other props; let go, it goes back
// behind the body with the others that drift.
void PropController::SetHeld(bool held) {
    boolPointerDown = held;
    engine::SetDrawnOnTop(Object(), held && !boolDisableProp);
}

void PropController::Settle() {
    GetWorld().Tweens().PunchScale(Object(), kSettleAmount, {kSettleSeconds});
}

void PropController::SetHoldAnimation(int value) {
    if (animator) {
        animator->SetInteger(kHoldParameter, value);
    }
}
