#include "game/props/PropsScene.h"

#include "game/props/PropController.h"
#include "game/props/PropsGameController.h"

#include "game/stage/StageSparkle.h"

#include "engine/draw/animator.h"
#include "engine/draw/particle_emitter.h"
#include "engine/physics/physics_body.h"

#include <array>
#include <string>

namespace game::props {
namespace {

// Drift. A push F changes the velocity by F x 0.02 s / mass; linear drag d makes it decay by
// about e^(-d t), so a push carries a prop v0 / d pixels in all, 95 % of that within 5 s.
// With the usual pushes (4000 to 9000 times a direction of length 0 to 1.41, on average about
// 6500 x 0.77) a mass of 1.5 gives 67 px/s at first and drag 0.6 about 105 px per push; the
// strongest push gives 170 px/s and about 270 px. The spots lie 200 px or more from the edges,
// so a prop drifts gently, stays in view between pushes except after the rare strongest push
// straight at an edge, and slows enough to be caught by a small hand.
constexpr Drift kDrift{4000, 9000, 1.5F, 0.6F};
constexpr float kPropSize = 180;
constexpr float kPropRadius = 80;

// Near the canvas' corners, clear of the body, the home button (top left) and Done (bottom
// right).
constexpr std::array<engine::Vec3, 4> kSpots{{
    {420, 860, 0},
    {1500, 860, 0},
    {420, 220, 0},
    {1500, 220, 0},
}};

engine::AnimationClip Clip(std::vector<engine::AnimationKey> keys) {
    return engine::AnimationClip{std::move(keys), true};
}

engine::AnimationKey Turn(float time, float degrees) {
    engine::AnimationKey key;
    key.time = time;
    key.rotation = degrees;
    return key;
}
engine::AnimationKey Lift(float time, float y) {
    engine::AnimationKey key;
    key.time = time;
    key.offset = engine::Vec2{0, y};
    return key;
}
engine::AnimationKey Grow(float time, float scale) {
    engine::AnimationKey key;
    key.time = time;
    key.scale = scale;
    return key;
}

// The four small animations a held prop plays, one drawn at random at each press.
engine::AnimatorDef HoldAnimations() {
    engine::AnimatorDef def;
    def.stateParameter = "intAnimate";
    def.states[1] = Clip({Turn(0, 0), Turn(0.12F, 12), Turn(0.36F, -12), Turn(0.48F, 0)});
    def.states[2] = Clip({Lift(0, 0), Lift(0.2F, 26), Lift(0.4F, 0)});
    def.states[3] = Clip({Turn(0, 0), Turn(1.2F, -360)});
    def.states[4] = Clip({Grow(0, 1), Grow(0.3F, 1.15F), Grow(0.6F, 1)});
    return def;
}

// Everything a prop is made of, with the model's values where it has them.
engine::SceneObject& MakeProp(engine::SceneObject& parent, std::string name, const Drift& drift,
                              float radius) {
    engine::SceneObject& prop = parent.CreateChild(std::move(name));
    prop.SetActive(false);
    auto& controller = prop.AddComponent<PropController>();
    controller.minForce = drift.minForce;
    controller.maxForce = drift.maxForce;
    auto& body = prop.AddComponent<engine::RigidBody>();
    body.SetMass(drift.mass);
    body.SetDrag(drift.drag);
    body.SetFreezeRotation(true);
    prop.AddComponent<engine::CircleCollider>(radius);

    engine::SceneObject& item = prop.CreateChild("Item");
    engine::ImageDef image;
    image.size = {kPropSize, kPropSize};
    image.preserveAspect = true;
    // Released inside a frame, a prop draws its item only at its own first frame: until then
    // it is clear, not a white square. It still takes a finger.
    image.color = PropController::kUnshown;
    item.AddComponent<engine::Image>(image);
    item.AddComponent<engine::Animator>(HoldAnimations());

    prop.CreateChild("Sparkle").AddComponent<engine::ParticleEmitter>(StageSparkle());
    return prop;
}

engine::SceneObject& CopyProp(const PropController& model, engine::SceneObject& parent,
                              std::string name) {
    const engine::SceneObject& source = model.Object();
    Drift drift{model.minForce, model.maxForce, 1, 0};
    if (const auto* body = source.GetComponent<engine::RigidBody>()) {
        drift.mass = body->Mass();
        drift.drag = body->Drag();
    }
    const auto* shape = source.GetComponent<engine::CircleCollider>();
    return MakeProp(parent, std::move(name), drift, shape ? shape->Radius() : kPropRadius);
}

} // namespace

Drift TemplateDrift() {
    return kDrift;
}

void BuildPropsScene(engine::SceneObject& panel, engine::Handle<engine::Image> bodyImage) {
    auto& controller = panel.AddComponent<PropsGameController>();
    engine::SceneObject& model = MakeProp(panel, "PropTemplate", kDrift, kPropRadius);
    controller.Props = model.GetComponent<PropController>();
    controller.imgPlanet = std::move(bodyImage);
    controller.copyProp = CopyProp;
    for (std::size_t i = 0; i < kSpots.size(); ++i) {
        engine::SceneObject& spot = panel.CreateChild("Spot" + std::to_string(i));
        spot.SetLocalPosition(kSpots[i]);
        controller.transformSpots.emplace_back(&spot);
    }
}

} // namespace game::props
