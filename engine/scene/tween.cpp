/*
 * Keeps every running or waiting tween in one list and steps the list once per Advance. Moves,
 * scales and punches enter through Add and are worked by Apply; fades enter through FadeTo and go
 * through BeginFade, ApplyFade and EndFade. A tween reads its start value when it begins, not when
 * it is requested. A fade also shares a flag with its handle: Stop and Complete clear it, and the
 * next Advance drops the tween.
 */
#include "engine/scene/tween.h"

#include "engine/scene/scene_object.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

// At t = 0.1 the sine is 1 and the decay 0.81, so the first peak is about 0.81 of the amount; at t
// = 0.3 it swings back to about -0.49.
float PunchCurve(float t) {
    const float decay = (1.0f - t) * (1.0f - t);
    return std::sin(5.0f * std::numbers::pi_v<float> * t) * decay;
}

// Hands back b itself at the end, so that rounding in the interpolation can't leave the value
// beside its goal.
Vec3 Mix(Vec3 a, Vec3 b, float t) {
    if (t >= 1.0f) {
        return b;
    }
    return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t), Lerp(a.z, b.z, t)};
}

} // namespace

// The tween in the list owns the flag and the handle just watches it, so a handle that outlives
// its tween reads as not running.
bool TweenHandle::IsRunning() const {
    const std::shared_ptr<bool> running = m_running.lock();
    return running && *running;
}

// A rotation travels in z, matching the goal of a rotation punch. Fades take their start in
// BeginFade instead.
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

// The z of 0 is a placeholder; Apply keeps the depth the object has.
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

TweenHandle Tweener::FadeTo(Fadable& target, float goal, TweenDef def) {
    Tween tween{};
    tween.kind = Kind::Fade;
    tween.target = Handle<SceneObject>(&target.FadedObject());
    // ApplyFade ends on exact equality with the goal, which an alpha kept within 0..1 could not
    // reach if the goal lay outside.
    tween.goal = {std::clamp(goal, 0.0f, 1.0f), 0, 0};
    tween.def = def;
    tween.fade = &target;
    tween.running = std::make_shared<bool>(true);
    // Begun before the tween is copied into the list, so the copy carries the start, and the
    // object is shown before the next Advance.
    if (def.delay <= 0.0f) {
        BeginFade(tween);
    }
    m_tweens.push_back(tween);
    return TweenHandle(tween.running);
}

// Leaves the tween in the list, still counted, until the next Advance drops it without EndFade;
// the alpha stays put and the object is not hidden.
void Tweener::Stop(const TweenHandle& handle) {
    if (const std::shared_ptr<bool> running = handle.m_running.lock()) {
        *running = false;
    }
}

void Tweener::Complete(const TweenHandle& handle) {
    const std::shared_ptr<bool> running = handle.m_running.lock();
    if (!running || !*running) {
        return;
    }
    *running = false;
    for (Tween& tween : m_tweens) {
        // The shared flag identifies the tween. The target is tested too, because tween.fade may
        // be used only while the target exists.
        if (tween.running == running && tween.target) {
            // A fade still in its delay has not shown its object yet.
            if (!tween.begun) {
                BeginFade(tween);
            }
            tween.fade->SetAlpha(tween.goal.x);
            EndFade(tween);
        }
    }
}

void Tweener::BeginFade(Tween& tween) {
    tween.begun = true;
    tween.start = {tween.fade->Alpha(), 0, 0};
    tween.course = tween.def.time * std::abs(tween.goal.x - tween.start.x);
    if (tween.goal.x > 0.0f) {
        tween.fade->FadedObject().SetActive(true);
    }
}

// One frame of a fade: the change its eased course plans for this frame, or, once the course
// is run and another fade has held the alpha back, the steady speed, until the goal is reached.
bool Tweener::ApplyFade(Tween& tween, float dt) {
    const float goal = tween.goal.x;
    const float now = tween.fade->Alpha();
    // For a fade, lastOffset.x holds the share of the course already run, from 0 to 1. A course of
    // no length counts as run.
    const float before = tween.course <= 0.0f ? 1.0f : std::min(tween.lastOffset.x, 1.0f);
    const float after = tween.course <= 0.0f ? 1.0f : std::min(before + dt / tween.course, 1.0f);
    tween.lastOffset.x = after;
    // The step is a difference, added to the alpha as it is now: an eased value going from 0.5 to
    // 0.6 on a 0 to 1 fade adds 0.1.
    float step = (ApplyEase(tween.def.ease, after) - ApplyEase(tween.def.ease, before)) *
                 (goal - tween.start.x);
    if (before >= 1.0f && tween.def.time > 0.0f) {
        step = (goal > now ? dt : -dt) / tween.def.time;
    }
    // Summed steps land a rounding short of the goal; a fade lands on it exactly.
    constexpr float kLanding = 1e-5f;
    float next = goal > now ? std::min(now + step, goal) : std::max(now + step, goal);
    if (std::abs(next - goal) < kLanding || tween.def.time <= 0.0f) {
        next = goal;
    }
    tween.fade->SetAlpha(next);
    return tween.fade->Alpha() == goal;
}

void Tweener::EndFade(Tween& tween) {
    if (tween.goal.x <= 0.0f) {
        tween.fade->FadedObject().SetActive(false);
    }
}

// Makes no running flag, so these tweens have no handle and last until they finish or their target
// goes.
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
        // The part of dt that still belongs to the delay, taken before elapsed grows. With delay
        // 0.05, elapsed 0.04 and dt 0.02 it is 0.01, which leaves the fade 0.01 to run.
        const float waited = std::max(tween.def.delay - tween.elapsed, 0.0f);
        tween.elapsed += dt;
        SceneObject* target = tween.target.Get();
        if (!target || (tween.running && !*tween.running)) {
            tween.finished = true;
        } else if (tween.kind == Kind::Fade && tween.atGoal) {
            // The goal was reached last frame, so the fade ends even if another fade has moved the
            // alpha since.
            tween.finished = true;
            EndFade(tween);
        } else if (tween.kind == Kind::Fade && tween.elapsed >= tween.def.delay) {
            if (!tween.begun) {
                BeginFade(tween);
            }
            tween.atGoal = ApplyFade(tween, dt - waited);
        } else if (tween.elapsed >= tween.def.delay) {
            tween.finished = Apply(tween, *target);
        }
    }
    for (const Tween& tween : m_tweens) {
        if (tween.finished && tween.running) {
            *tween.running = false;
        }
    }
    std::erase_if(m_tweens, [](const Tween& tween) { return tween.finished; });
}

// Compares addresses, so tween must be an element of m_tweens. Punches still in their delay don't
// count, as they have added no offset yet.
bool Tweener::OtherPunchRunning(const Tween& tween) const {
    return std::any_of(m_tweens.begin(), m_tweens.end(), [&tween](const Tween& other) {
        return &other != &tween && other.begun && other.kind == tween.kind &&
               other.target.Get() == tween.target.Get();
    });
}

bool Tweener::Apply(Tween& tween, SceneObject& target) {
    const float active = tween.elapsed - tween.def.delay;
    // A tween without a time jumps to its end in one step.
    const float t = tween.def.time <= 0.0f ? 1.0f : std::min(active / tween.def.time, 1.0f);
    if (!tween.begun) {
        tween.begun = true;
        tween.start = StartValue(tween.kind, target);
        tween.lastWritten = tween.start;
        // A start read while another punch holds its offset is not the rest value; returning to it
        // would make that offset permanent.
        tween.startIsRest = !OtherPunchRunning(tween);
    }
    switch (tween.kind) {
    case Kind::Move: {
        Vec3 p = Mix(tween.start, {tween.goal.x, tween.goal.y, tween.start.z},
                     ApplyEase(tween.def.ease, t));
        // The present depth replaces the one from the start, so a change of depth during the move
        // survives.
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
        // Swaps the last offset for the new one on top of the present value: with 0.2 before, 0.15
        // now and a scale someone else set to 1.5, the result is 1.45.
        const Vec3 next = t >= 1.0f && untouched ? tween.start : now + offset - tween.lastOffset;
        target.SetLocalScale(next);
        tween.lastOffset = offset;
        tween.lastWritten = next;
        break;
    }
    // Not reached: Advance sends fades to ApplyFade.
    case Kind::Fade:
        break;
    case Kind::PunchRotation: {
        const float offset = t >= 1.0f ? 0.0f : tween.goal.z * PunchCurve(t);
        const float now = target.LocalRotation();
        // Same scheme as the scale punch, on z alone.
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
