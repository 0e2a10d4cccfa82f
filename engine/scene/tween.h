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
//
// Fades drive an alpha (a fade group's) toward a goal at a steady speed: the whole range 0..1
// takes the fade's time, and each frame it moves the alpha by its share from wherever the alpha
// is then, eased over its planned course. Two fades of one alpha therefore add up: a fade-in and
// a fade-out that meet both push, and the one that reaches its goal ends. A fade shows its
// object when it begins (unless it fades to 0); it ends on the frame after it reaches its goal,
// and one that ends at 0 hides its object then. Unlike the
// other tweens, a fade has a handle, so the caller can stop it or ask whether it still runs.

#include "engine/scene/easing.h"
#include "engine/scene/handle.h"
#include "engine/scene/math.h"

#include <memory>
#include <vector>

namespace engine {

class SceneObject;

/// Timing of a tween; the defaults are 1 second, no delay, ease-out exponential.
struct TweenDef {
    float time = 1.0f;
    float delay = 0.0f;
    Ease ease = Ease::OutExponential;
};

/// An alpha from 0 to 1 that a fade can drive, on the scene object it shows and hides.
class Fadable {
public:
    /// The object the fade shows and hides; the fade ends when it is destroyed.
    virtual SceneObject& FadedObject() const = 0;
    virtual float Alpha() const = 0;
    /// Sets the alpha, which the owner keeps within 0..1.
    virtual void SetAlpha(float alpha) = 0;

protected:
    ~Fadable() = default;
};

/// A fade that has been started; empty, ended and stopped fades are all "not running".
class TweenHandle {
public:
    TweenHandle() = default;
    /// True while the fade has neither reached its goal nor been stopped.
    bool IsRunning() const;
    explicit operator bool() const { return IsRunning(); }

private:
    friend class Tweener;
    explicit TweenHandle(std::weak_ptr<bool> running) : m_running(std::move(running)) {}
    std::weak_ptr<bool> m_running;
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

    /// Fades the alpha to goal; def.time is the time for the whole range 0..1, so a fade from
    /// halfway takes half of it. Begins at once when def has no delay.
    TweenHandle FadeTo(Fadable& target, float goal, TweenDef def = {});
    /// Stops a fade where it is; an empty or ended handle does nothing.
    void Stop(const TweenHandle& handle);
    /// Ends a fade at once at its goal, as if it had run its course (shown, or hidden at 0);
    /// an empty or ended handle does nothing.
    void Complete(const TweenHandle& handle);

    /// Advances every tween by dt seconds.
    void Advance(float dt);
    /// Tweens still running or waiting for their delay.
    std::size_t Count() const { return m_tweens.size(); }

private:
    enum class Kind { Move, Scale, PunchScale, PunchRotation, Fade };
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
        bool startIsRest = false;      // no other punch of this value was under way at the start
        Fadable* fade = nullptr;       // what a fade drives, alive while target is
        float course = 0;              // a fade's planned seconds from its start to its goal
        std::shared_ptr<bool> running; // a fade's handle reads this
        bool atGoal = false;           // a fade reached its goal last frame
    };
    bool OtherPunchRunning(const Tween& tween) const;
    static Vec3 StartValue(Kind kind, const SceneObject& target);
    void Add(Kind kind, SceneObject& target, Vec3 goal, TweenDef def);
    bool Apply(Tween& tween, SceneObject& target);
    static void BeginFade(Tween& tween);
    static bool ApplyFade(Tween& tween, float dt);
    static void EndFade(Tween& tween);

    std::vector<Tween> m_tweens;
};

} // namespace engine
