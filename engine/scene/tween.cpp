#include "engine/scene/tween.h"

#include "engine/scene/scene_object.h"

#include <algorithm>
#include <numbers>

namespace engine {
namespace {

float PunchCurve(float t) {
    const float decay = (1.0f - t) * (1.0f - t);
    return std::sin(5.0f * std::numbers::pi_v<float> * t) * decay;
}

Vec3 Mix(Vec3 a, Vec3 b, float t) {
    if (t >= 1.0f) {
        return b;
    }
    return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t), Lerp(a.z, b.z, t)};
}

} // namespace

Vec3 Tweener::StartValue(Kind kind, const SceneObject& target) {
    switch (kind) {
    case Kind::Move:
        return target.WorldPosition();
    case Kind::PunchRotation:
        return {0, 0, target.LocalRotation()};
    default:
        return target.LocalScale();
    }
}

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
    // Applying a tween never adds or removes tweens; finished ones go after the pass.
    for (auto& tween : m_tweens) {
        tween.elapsed += dt;
        SceneObject* target = tween.target.Get();
        if (!target) {
            tween.finished = true;
        } else if (tween.elapsed >= tween.def.delay) {
            tween.finished = Apply(tween, *target);
        }
    }
    std::erase_if(m_tweens, [](const Tween& tween) { return tween.finished; });
}

bool Tweener::OtherPunchRunning(const Tween& tween) const {
    return std::any_of(m_tweens.begin(), m_tweens.end(), [&tween](const Tween& other) {
        return &other != &tween && other.begun && other.kind == tween.kind &&
               other.target.Get() == tween.target.Get();
    });
}

bool Tweener::Apply(Tween& tween, SceneObject& target) {
    const float active = tween.elapsed - tween.def.delay;
    const float t = tween.def.time <= 0.0f ? 1.0f : std::min(active / tween.def.time, 1.0f);
    if (!tween.begun) {
        tween.begun = true;
        tween.start = StartValue(tween.kind, target);
        tween.lastWritten = tween.start;
        tween.startIsRest = !OtherPunchRunning(tween);
    }
    switch (tween.kind) {
    case Kind::Move: {
        Vec3 p = Mix(tween.start, {tween.goal.x, tween.goal.y, tween.start.z},
                     ApplyEase(tween.def.ease, t));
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
        const bool untouched = tween.startIsRest && now == tween.lastWritten;
        const Vec3 next = t >= 1.0f && untouched ? tween.start : now + offset - tween.lastOffset;
        target.SetLocalScale(next);
        tween.lastOffset = offset;
        tween.lastWritten = next;
        break;
    }
    case Kind::PunchRotation: {
        const float offset = t >= 1.0f ? 0.0f : tween.goal.z * PunchCurve(t);
        const float now = target.LocalRotation();
        const bool untouched = tween.startIsRest && now == tween.lastWritten.z;
        const float next =
            t >= 1.0f && untouched ? tween.start.z : now + offset - tween.lastOffset.z;
        target.SetLocalRotation(next);
        tween.lastOffset.z = offset;
        tween.lastWritten.z = next;
        break;
    }
    }
    return t >= 1.0f;
}

} // namespace engine
