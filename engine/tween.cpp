/*
 * Animates scene objects over time: the public calls queue tweens through Add, and Advance ages
 * them, applies those past their delay and drops the finished ones and those whose target is gone.
 * Move and scale tweens write a value mixed between start and goal, while punches add a fading
 * swing on top of the current value. Targets are held by handle, so an object may be destroyed
 * while its tweens are still queued.
 */
#include "engine/tween.h"

#include "engine/scene_object.h"

#include <algorithm>
#include <numbers>

namespace engine {
namespace {

float PunchCurve(float t) {
    const float decay = (1.0f - t) * (1.0f - t);
    return std::sin(5.0f * std::numbers::pi_v<float> * t) * decay;
}

Vec3 Mix(Vec3 a, Vec3 b, float t) {
    return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t), Lerp(a.z, b.z, t)};
}

} // namespace

void Tweener::MoveTo(SceneObject& target, Vec2 worldPosition, TweenDef def) {
    Add(Kind::Move, target, {worldPosition.x, worldPosition.y, 0}, def);
}
void Tweener::ScaleTo(SceneObject& target, Vec3 scale, TweenDef def) {
    Add(Kind::Scale, target, scale, def);
}
void Tweener::PunchScale(SceneObject& target, Vec3 amount, TweenDef def) {
    Add(Kind::PunchScale, target, amount, def);
}
void Tweener::PunchRotation(SceneObject& target, Vec3 amountDegrees, TweenDef def) {
    Add(Kind::PunchRotation, target, amountDegrees, def);
}

void Tweener::Add(Kind kind, SceneObject& target, Vec3 goal, TweenDef def) {
    Tween tween{};
    tween.kind = kind;
    tween.target = Handle<SceneObject>(&target);
    tween.goal = goal;
    tween.def = def;
    m_tweens.push_back(tween);
}

void Tweener::Advance(float dt) {
    for (auto& tween : m_tweens) {
        tween.elapsed += dt;
    }
    // Applying a tween never adds or removes tweens, so one pass over the list is safe.
    std::erase_if(m_tweens, [](Tween& tween) {
        SceneObject* target = tween.target.Get();
        if (!target) {
            return true;
        }
        if (tween.elapsed < tween.def.delay) {
            return false;
        }
        return Apply(tween, *target);
    });
}

bool Tweener::Apply(Tween& tween, SceneObject& target) {
    const float active = tween.elapsed - tween.def.delay;
    // A time of zero or less finishes on the first application, without a division by zero.
    const float t = tween.def.time <= 0.0f ? 1.0f : std::min(active / tween.def.time, 1.0f);
    // Read here rather than in Add, so a delayed tween sets out from the target's state once the
    // delay has passed.
    if (!tween.begun) {
        tween.begun = true;
        tween.start = tween.kind == Kind::Move ? target.WorldPosition() : target.LocalScale();
    }
    switch (tween.kind) {
    case Kind::Move: {
        Vec3 p = Mix(tween.start, {tween.goal.x, tween.goal.y, tween.start.z},
                     ApplyEase(tween.def.ease, t));
        // The current depth is kept, even if something else changes it during the move.
        p.z = target.WorldPosition().z;
        target.SetWorldPosition(p);
        break;
    }
    case Kind::Scale:
        target.SetLocalScale(Mix(tween.start, tween.goal, ApplyEase(tween.def.ease, t)));
        break;
    case Kind::PunchScale: {
        const Vec3 offset = t >= 1.0f ? Vec3{} : tween.goal * PunchCurve(t);
        const Vec3 now = target.LocalScale();
        // Alone on the value, land on the start exactly rather than on start + rounding.
        const bool untouched = now == tween.start + tween.lastOffset;
        target.SetLocalScale(t >= 1.0f && untouched ? tween.start
                                                    : now + offset - tween.lastOffset);
        tween.lastOffset = offset;
        break;
    }
    case Kind::PunchRotation: {
        const float offset = t >= 1.0f ? 0.0f : tween.goal.z * PunchCurve(t);
        // Taking off the last offset before adding the new one keeps rotation applied by others
        // meanwhile.
        target.SetLocalRotation(target.LocalRotation() + offset - tween.lastOffset.z);
        tween.lastOffset.z = offset;
        break;
    }
    }
    return t >= 1.0f;
}

} // namespace engine
