#pragma once
// One prop: it drifts under a random push every 5 s, follows the finger while held, and sticks
// to the body when it is let go while still touching it - provided it touched the body while
// held and did not leave it again. Touching the body already when grabbed counts as touching it
// while held: props drift across the body by themselves, and a lost one comes back at the
// centre, on the body. A prop that drifts off the screen comes back to the centre once (ending
// a drag). Placed is final: it settles with a small squash and sits still on the body; a tap on
// a placed prop sparkles again. A held prop is drawn over everything (DrawOnTop).

#include "engine/draw/animator.h"
#include "engine/draw/image.h"
#include "engine/draw/particle_emitter.h"
#include "engine/physics/physics_body.h"
#include "engine/scene/color.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/scene/math.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/sequence.h"

#include <string>
#include <string_view>

/// Drifts, drags and places one prop.
class PropController : public engine::Component {
public:
    static constexpr std::string_view kBody = "GOPlanet";
    static constexpr std::string_view kItemPath = "Items/imgitem";
    static constexpr int kFirstItem = 1;
    static constexpr int kItemsEnd = 21; ///< exclusive
    static constexpr int kFirstHoldAnimation = 1;
    static constexpr int kHoldAnimationsEnd = 5; ///< exclusive
    static constexpr double kPushSeconds = 5;
    static constexpr double kSparkleSeconds = 0.9;
    static constexpr float kSparkleVolume = 0.3F;
    /// The item image's colour before the prop has drawn its item, and after.
    static constexpr engine::Color kUnshown{1, 1, 1, 0};
    static constexpr engine::Color kShown{1, 1, 1, 1};
    /// Pixels above the pointer per whole time the screen's height holds its width.
    static constexpr int kOffsetStep = 55;
    /// The squash of a prop settling on the body: wider and flatter, then back.
    static constexpr engine::Vec3 kSettleAmount{0.18F, -0.18F, 0};
    static constexpr float kSettleSeconds = 0.6F;

    bool boolChangeSpeed = false; ///< the next frame gives a new push
    float minForce = 4000;        ///< smallest push (the template may set another)
    float maxForce = 9000;        ///< largest push (the template may set another)
    engine::SequenceHandle coroutineRendom;
    engine::Handle<engine::RigidBody> rb;
    engine::Handle<engine::Collider> collider2D;
    engine::Rect screenRect; ///< (0, 0, screen width, screen height), taken when created
    bool boolPointerDown = false;
    bool boolOutOfView = false;
    bool boolColliding = false;   ///< touched the body while held
    bool boolDisableProp = false; ///< placed; stays set
    engine::Handle<engine::SceneObject> planetTransform;
    engine::Handle<engine::Image> propImage;
    engine::Handle<engine::Animator> animator;
    float Offset = 0;
    engine::Handle<engine::ParticleEmitter> particleSystem;

    void pointerDown();
    void pointerUp();
    /// Asks for the sparkle sound.
    void ShootingStar();
    /// The item number drawn at start (1 to 20), 0 before.
    int ItemNumber() const { return m_item; }

    void OnCreated() override;
    void OnStart() override;
    void OnStep() override;
    void OnPhysicsStep() override;
    void OnTriggerBegin(engine::SceneObject& other) override;
    void OnTriggerStay(engine::SceneObject& other) override;
    void OnTriggerEnd(engine::SceneObject& other) override;
    void OnPointerDown(const engine::PointerEvent& event) override {
        m_pointer = event.pointer;
        pointerDown();
    }
    void OnPointerUp(const engine::PointerEvent&) override { pointerUp(); }

private:
    // The pointer (mouse or finger) that pressed: the one a held piece follows.
    engine::PointerId m_pointer = engine::kMousePointer;
    void propMove();
    void ResetProp();
    void RestartPushes();
    void PlaceIfLetGoOnBody(engine::SceneObject& other);
    void PropToPlanet();
    void Sparkle();
    void SetHoldAnimation(int value);
    void SetHeld(bool held);
    void Settle();
    engine::Sequence RandomBool();
    engine::Sequence StopParticleSystem();

    int m_item = 0;
    bool m_touchingBody = false; ///< the trigger areas of prop and body overlap now
};
