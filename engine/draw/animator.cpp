/*
 * Poses an object and its named children from keyframes. OnCreated collects the targets and their
 * rest values, and has to run first, since every pose is written relative to them. OnStep then
 * advances the clip time and, on frames that are due, Apply picks the clip by the state parameter
 * and ApplyTo samples it for each target. Each target remembers which channels its last pose
 * wrote, so that the next pose can put back those it no longer animates.
 */
#include "engine/draw/animator.h"

#include "engine/draw/image.h"
#include "engine/scene/log.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

#include <algorithm>
#include <utility>

#include <cmath>

namespace engine {
namespace {

// The four flags tell whether any key of the clip sets that channel, whatever the time. A default
// Pose therefore animates nothing and holds the neutral values.
struct Pose {
    bool moves = false;
    bool scales = false;
    bool turns = false;
    bool shows = false;
    Vec2 offset;
    float scale = 1;
    float rotation = 0;
    bool shown = true;
    std::string sprite;
};

// Interpolates one channel between the nearest keys that set it, skipping keys that don't. With
// scale 1 at 0 s and 2 at 0.5 s, t = 0.125 gives f = 0.25 and a scale of 1.25. The keys must be in
// time order: the last match at or before t wins, and the first one after it.
template <class T, class Get>
T Channel(const std::vector<AnimationKey>& keys, float t, T rest, Get get) {
    const AnimationKey* before = nullptr;
    const AnimationKey* after = nullptr;
    for (const AnimationKey& key : keys) {
        if (!get(key)) {
            continue;
        }
        if (key.time <= t) {
            before = &key;
        } else if (!after) {
            after = &key;
        }
    }
    if (!before && !after) {
        return rest;
    }
    // Outside the channel's keys the nearest value holds; nothing is extrapolated.
    if (!before || !after) {
        return *get(before ? *before : *after);
    }
    // The divisor is above zero, as before is at or before t and after is later than t.
    const float f = (t - before->time) / (after->time - before->time);
    return *get(*before) + (*get(*after) - *get(*before)) * f;
}

// Stepped channels take the last key at or before t, or before the first key the first one.
template <class T, class Get>
std::optional<T> Step(const std::vector<AnimationKey>& keys, float t, Get get) {
    std::optional<T> value;
    for (const AnimationKey& key : keys) {
        // With keys at 0.2 and 0.4, t = 0.1 takes the first through !value, t = 0.3 keeps it, and
        // t = 0.4 moves to the second.
        if (const auto v = get(key); v && (key.time <= t || !value)) {
            value = *v;
        }
    }
    return value;
}

Pose Sample(const std::vector<AnimationKey>& keys, float t) {
    Pose pose;
    for (const AnimationKey& key : keys) {
        pose.moves = pose.moves || key.offset.has_value();
        pose.scales = pose.scales || key.scale.has_value();
        pose.turns = pose.turns || key.rotation.has_value();
        pose.shows = pose.shows || key.shown.has_value();
    }
    pose.offset = Channel(keys, t, Vec2{}, [](const AnimationKey& k) { return k.offset; });
    pose.scale = Channel(keys, t, 1.0f, [](const AnimationKey& k) { return k.scale; });
    pose.rotation = Channel(keys, t, 0.0f, [](const AnimationKey& k) { return k.rotation; });
    pose.shown = Step<bool>(keys, t, [](const AnimationKey& k) { return k.shown; }).value_or(true);
    pose.sprite = Step<std::string>(keys, t, [](const AnimationKey& k) {
                      // An empty name becomes "not set", so a key that only moves the object
                      // doesn't end the sprite chosen by an earlier key.
                      return k.sprite.empty() ? std::nullopt : std::optional(k.sprite);
                  }).value_or("");
    return pose;
}

// Reads the last key only, which relies on the keys being in time order.
float KeysLength(const std::vector<AnimationKey>& keys) {
    return keys.empty() ? 0 : keys.back().time;
}

float ClipLength(const AnimationClip& clip) {
    float length = KeysLength(clip.keys);
    for (const AnimationTrack& track : clip.tracks) {
        length = std::max(length, KeysLength(track.keys));
    }
    return length;
}

} // namespace

// The speed is read from m_def because def has been moved from by then; m_def is declared before
// m_speed, so it is ready.
Animator::Animator(AnimatorDef def) : m_def(std::move(def)), m_speed(m_def.speed) {}

void Animator::SetInteger(const std::string& name, int value) {
    // A new parameter starts at 0, so setting the state parameter to 0 for the first time is no
    // change and restarts nothing.
    int& stored = m_parameters[name];
    if (name == m_def.stateParameter && stored != value) {
        m_time = 0;
        m_poseDue = true;
    }
    stored = value;
}

void Animator::SetSpeed(float speed) {
    // The "or" keeps a pose already owed to a change of state, even when the speed stays the same.
    m_poseDue = m_poseDue || speed != m_speed;
    m_speed = speed;
}

int Animator::GetInteger(const std::string& name) const {
    const auto found = m_parameters.find(name);
    return found == m_parameters.end() ? 0 : found->second;
}

void Animator::OnCreated() {
    m_targets.clear();
    m_targets.push_back({"", &Object()});
    for (const auto& [value, clip] : m_def.states) {
        for (const AnimationTrack& track : clip.tracks) {
            // Several states may name the same child; one target per path keeps a single set of
            // rest values and flags for it.
            const bool known = std::any_of(m_targets.begin(), m_targets.end(),
                                           [&](const Target& t) { return t.path == track.path; });
            if (known) {
                continue;
            }
            SceneObject* child = Object().FindPath(track.path);
            if (!child) {
                LogInfo("Animator on " + Object().Name() + ": no child " + track.path);
            }
            // A missing child is stored too, so that its path counts as known and is logged once,
            // not for each state naming it.
            m_targets.push_back({track.path, child});
        }
    }
    // Rest values are read before the first Apply, which would otherwise mix a pose into them.
    for (Target& target : m_targets) {
        if (SceneObject* o = target.object.Get()) {
            target.restPosition = o->LocalPosition();
            target.restScale = o->LocalScale();
            target.restRotation = o->LocalRotation();
            const auto* image = o->GetComponent<Image>();
            target.restShown = !image || image->IsEnabled();
        }
    }
    Apply();
}

void Animator::OnStep() {
    m_time += GetWorld().Time().delta * m_speed;
    const auto found = m_def.states.find(GetInteger(m_def.stateParameter));
    // A state without a clip gets rate 0, so it is posed on every frame.
    const float rate = found == m_def.states.end() ? 0 : found->second.sampleRate;
    const bool changed = std::exchange(m_poseDue, false);
    // OnStepOfRate stands first so that the "or" can't skip it: m_lastStep has to follow the clock
    // even when a change already forces the pose.
    if (OnStepOfRate(rate) || changed) {
        Apply();
    }
}

// At rate 10, times 1.27 and 1.29 both fall in step 12, so the second returns false; 1.31 is step
// 13 and returns true. A frame that passes several steps still poses once.
bool Animator::OnStepOfRate(float rate) {
    if (rate <= 0) {
        return true;
    }
    const auto step = static_cast<long long>(std::floor(GetWorld().Time().now * rate));
    return std::exchange(m_lastStep, step) != step;
}

const Sprite* Animator::FindSprite(const std::string& name) const {
    for (const Sprite& sprite : m_def.sprites) {
        if (sprite.name == name) {
            return &sprite;
        }
    }
    return nullptr;
}

void Animator::Apply() {
    const auto found = m_def.states.find(GetInteger(m_def.stateParameter));
    const AnimationClip* clip = found == m_def.states.end() ? nullptr : &found->second;
    float t = m_time;
    if (clip) {
        const float length = ClipLength(*clip);
        // A clip of length 0 skips this, as fmod by zero gives no number. For length 2 and m_time
        // 4.5, a looping clip shows 0.5 and any other stays at 2.
        if (length > 0) {
            t = clip->loop ? std::fmod(m_time, length) : std::min(m_time, length);
        }
    }
    for (Target& target : m_targets) {
        const std::vector<AnimationKey>* keys = nullptr;
        if (clip && target.path.empty()) {
            keys = &clip->keys;
        } else if (clip) {
            for (const AnimationTrack& track : clip->tracks) {
                if (track.path == target.path) {
                    keys = &track.keys;
                }
            }
        }
        // Null keys, from a missing clip or one without a track for this path, still go through,
        // so that channels written earlier return to rest.
        ApplyTo(target, keys, t);
    }
}

// Only channels this clip or the previous one animates are written, so an animator that shows
// sprite frames leaves the object free to be moved by the game.
void Animator::ApplyTo(Target& target, const std::vector<AnimationKey>* keys, float t) {
    SceneObject* o = target.object.Get();
    if (!o) {
        return;
    }
    const Pose pose = keys ? Sample(*keys, t) : Pose{};
    // When only target.moved is set, pose.offset is zero and this write restores the rest position
    // once; the flags stored below then leave the channel alone. Scale and rotation work the same
    // way.
    if (pose.moves || target.moved) {
        o->SetLocalPosition(target.restPosition + Vec3{pose.offset.x, pose.offset.y, 0});
    }
    if (pose.scales || target.scaled) {
        o->SetLocalScale(target.restScale * pose.scale);
    }
    if (pose.turns || target.turned) {
        o->SetLocalRotation(target.restRotation + pose.rotation);
    }
    auto* image = o->GetComponent<Image>();
    if (image && (pose.shows || target.showed)) {
        image->SetEnabled(pose.shows ? pose.shown : target.restShown);
    }
    target.moved = pose.moves;
    target.scaled = pose.scales;
    target.turned = pose.turns;
    target.showed = pose.shows;
    // Sprites have no rest value: with no name, or one not among the animator's sprites, the Image
    // keeps what it shows.
    if (const Sprite* sprite = pose.sprite.empty() ? nullptr : FindSprite(pose.sprite)) {
        if (image) {
            image->SetSprite(*sprite);
        }
    }
}

} // namespace engine
