#pragma once
// Tweens: fire-and-forget animations of a scene object's transform.
//
// Each tween waits its delay, then takes the object's value at that moment as its start and
// runs for its time. A tween of an object destroyed meanwhile ends silently.
//
// Punches add a decaying oscillation on top of the value and give it back exactly:
//     offset(t) = amount * sin(5 * pi * t) * (1 - t)^2,   t = elapsed / time in 0..1
// It rises first, swings two and a half times and is zero at both ends. Punches are applied as
// changes of their offset, so overlapping punches and other changes of the same value add up
// instead of fighting.

#include "engine/scene/easing.h"
#include "engine/scene/handle.h"
#include "engine/scene/math.h"

#include <vector>

namespace engine {

class SceneObject;

/// Timing of a tween; the defaults are 1 second, no delay, ease-out exponential.
struct TweenDef {
    float time = 1.0f;
    float delay = 0.0f;
    Ease ease = Ease::OutExponential;
};

/// Runs every tween of a world; stepped once per frame after the timed sequences.
class Tweener {
public:
    /// Moves the object to world x, y; its depth is left as it is.
    void MoveTo(SceneObject& target, Vec2 worldPosition, TweenDef def = {});
    /// Scales the object to the given local scale.
    void ScaleTo(SceneObject& target, Vec3 scale, TweenDef def = {});
    /// Punches the local scale by amount; the easing of def is not used.
    void PunchScale(SceneObject& target, Vec3 amount, TweenDef def = {});
    /// Punches the rotation by amount degrees; only z turns a 2D object, x and y are ignored.
    void PunchRotation(SceneObject& target, Vec3 amountDegrees, TweenDef def = {});

    /// Advances every tween by dt seconds.
    void Advance(float dt);
    /// Tweens still running or waiting for their delay.
    std::size_t Count() const { return m_tweens.size(); }

private:
    enum class Kind { Move, Scale, PunchScale, PunchRotation };
    struct Tween {
        Kind kind;
        Handle<SceneObject> target;
        Vec3 goal;
        TweenDef def;
        float elapsed = 0;
        bool begun = false;
        bool finished = false;
        Vec3 start;
        Vec3 lastOffset;
        Vec3 lastWritten;
        bool startIsRest = false; // no other punch of this value was under way at the start
    };
    bool OtherPunchRunning(const Tween& tween) const;
    static Vec3 StartValue(Kind kind, const SceneObject& target);
    void Add(Kind kind, SceneObject& target, Vec3 goal, TweenDef def);
    bool Apply(Tween& tween, SceneObject& target);

    std::vector<Tween> m_tweens;
};

} // namespace engine
