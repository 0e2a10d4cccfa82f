#pragma once
// Animators: small state machines that show sprite frames and move, scale or turn an object.
//
// An animator has named integer parameters and a playback speed. One parameter, named in its
// definition, picks the state: each value has a clip of keyframes, and a value with no clip
// shows the object at rest. A keyframe may set a sprite (by name, from the animator's sprites,
// shown in the object's Image) and an offset, scale or rotation relative to where the object
// was when the animator was created; between keyframes these are interpolated, sprites step.
// Clips loop unless told otherwise. Changing the state starts its clip from the beginning.
// Only the channels a clip animates are written; animate the transform of a child object
// rather than one that the game also moves or tweens.
//
// A clip may also drive child objects, each named by its path from the animator's object
// ("Eyes/EyeL"): a rig of parts (eyes, mouth, cheeks) changes together under one parameter.
// Paths are looked up once, when the animator is created; a missing one is logged and skipped.
//
// A clip may set a sample rate: its pose then changes only when a clock shared by every
// animator passes a step of that rate (and at once when the state changes). Slow ambient
// motion looks the same at 10 steps a second as at 60, and because every animator of a rate
// steps on the same frames, a screen of such faces changes only on those few frames, so the
// renderer, which skips frames that draw the same, stays idle in between.

#include "engine/draw/drawable.h"
#include "engine/draw/sprite.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/scene/scene_object.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {

/// One keyframe; unset parts leave that channel alone.
struct AnimationKey {
    /// Seconds from the start of the clip.
    float time = 0;
    /// Name of a sprite of the animator; empty keeps the current one.
    std::string sprite;
    std::optional<Vec2> offset{};
    std::optional<float> scale{};
    /// Degrees, counterclockwise.
    std::optional<float> rotation{};
    /// Shows or hides the object's Image; steps like sprites. A clip that does not set it leaves
    /// the Image as it was when the animator was created.
    std::optional<bool> shown{};
};

/// Keyframes for one child object, found by its path from the animator's object.
struct AnimationTrack {
    std::string path;
    std::vector<AnimationKey> keys;
};

/// Keyframes in time order for the animator's own object, and tracks for its children. The
/// clip lasts until its latest keyframe on any of them.
struct AnimationClip {
    std::vector<AnimationKey> keys;
    bool loop = true;
    std::vector<AnimationTrack> tracks{};
    /// Poses per second on the shared clock; 0 poses every frame.
    float sampleRate = 0;
};

/// How to make an Animator.
struct AnimatorDef {
    /// The integer parameter that picks the state ("intExpression").
    std::string stateParameter;
    /// Clip per value of the state parameter.
    std::map<int, AnimationClip> states;
    /// Sprites the keyframes name.
    std::vector<Sprite> sprites;
    float speed = 1;
};

/// Plays the clip of the current state on its object.
class Animator : public Component, public PointerPassive {
public:
    explicit Animator(AnimatorDef def = {});

    /// Sets an integer parameter; the state parameter switches the clip.
    void SetInteger(const std::string& name, int value);
    /// The parameter's value; 0 when never set.
    int GetInteger(const std::string& name) const;
    /// Playback speed; 0 holds the current pose (a sampled clip shows it on the next frame).
    void SetSpeed(float speed);
    float Speed() const { return m_speed; }
    /// Seconds into the current clip.
    float ClipTime() const { return m_time; }

    void OnCreated() override;
    void OnStep() override;

private:
    /// One animated object: where it rested and which channels the last clip wrote.
    struct Target {
        std::string path;
        Handle<SceneObject> object{};
        Vec3 restPosition{};
        Vec3 restScale{1, 1, 1};
        float restRotation = 0;
        bool restShown = true;
        bool moved = false;
        bool scaled = false;
        bool turned = false;
        bool showed = false;
    };

    void Apply();
    /// Whether a clip of this rate poses on the current frame.
    bool OnStepOfRate(float rate);
    void ApplyTo(Target& target, const std::vector<AnimationKey>* keys, float t);
    const Sprite* FindSprite(const std::string& name) const;

    AnimatorDef m_def;
    std::map<std::string, int, std::less<>> m_parameters;
    float m_speed;
    float m_time = 0;
    /// The shared clock's step at the last pose, and whether a change of state or speed awaits
    /// its pose.
    long long m_lastStep = -1;
    bool m_poseDue = false;
    /// The animator's own object first, then every child any clip names.
    std::vector<Target> m_targets;
};

} // namespace engine
