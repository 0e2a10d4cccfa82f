#include "engine/draw/animator.h"

#include "engine/draw/image.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

#include <cmath>

namespace engine {
namespace {

struct Pose {
    bool moves = false;
    bool scales = false;
    bool turns = false;
    Vec2 offset;
    float scale = 1;
    float rotation = 0;
    std::string sprite;
};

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
    if (!before || !after) {
        return *get(before ? *before : *after);
    }
    const float f = (t - before->time) / (after->time - before->time);
    return *get(*before) + (*get(*after) - *get(*before)) * f;
}

Pose Sample(const AnimationClip& clip, float t) {
    Pose pose;
    for (const AnimationKey& key : clip.keys) {
        pose.moves = pose.moves || key.offset.has_value();
        pose.scales = pose.scales || key.scale.has_value();
        pose.turns = pose.turns || key.rotation.has_value();
    }
    pose.offset = Channel(clip.keys, t, Vec2{}, [](const AnimationKey& k) { return k.offset; });
    pose.scale = Channel(clip.keys, t, 1.0f, [](const AnimationKey& k) { return k.scale; });
    pose.rotation = Channel(clip.keys, t, 0.0f, [](const AnimationKey& k) { return k.rotation; });
    for (const AnimationKey& key : clip.keys) {
        if (key.time <= t && !key.sprite.empty()) {
            pose.sprite = key.sprite;
        }
    }
    if (pose.sprite.empty()) {
        for (const AnimationKey& key : clip.keys) {
            if (!key.sprite.empty()) {
                pose.sprite = key.sprite;
                break;
            }
        }
    }
    return pose;
}

float ClipLength(const AnimationClip& clip) {
    return clip.keys.empty() ? 0 : clip.keys.back().time;
}

} // namespace

Animator::Animator(AnimatorDef def) : m_def(std::move(def)), m_speed(m_def.speed) {}

void Animator::SetInteger(const std::string& name, int value) {
    int& stored = m_parameters[name];
    if (name == m_def.stateParameter && stored != value) {
        m_time = 0;
    }
    stored = value;
}

int Animator::GetInteger(const std::string& name) const {
    const auto found = m_parameters.find(name);
    return found == m_parameters.end() ? 0 : found->second;
}

void Animator::OnCreated() {
    m_restPosition = Object().LocalPosition();
    m_restScale = Object().LocalScale();
    m_restRotation = Object().LocalRotation();
    Apply();
}

void Animator::OnStep() {
    m_time += GetWorld().Time().delta * m_speed;
    Apply();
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
    Pose pose;
    if (found != m_def.states.end()) {
        const AnimationClip& clip = found->second;
        const float length = ClipLength(clip);
        float t = m_time;
        if (length > 0) {
            t = clip.loop ? std::fmod(m_time, length) : std::min(m_time, length);
        }
        pose = Sample(clip, t);
    }
    // Only channels this clip or the previous one animates are written, so an animator that
    // shows sprite frames leaves the object free to be moved by the game.
    SceneObject& o = Object();
    if (pose.moves || m_moved) {
        o.SetLocalPosition(m_restPosition + Vec3{pose.offset.x, pose.offset.y, 0});
    }
    if (pose.scales || m_scaled) {
        o.SetLocalScale(m_restScale * pose.scale);
    }
    if (pose.turns || m_turned) {
        o.SetLocalRotation(m_restRotation + pose.rotation);
    }
    m_moved = pose.moves;
    m_scaled = pose.scales;
    m_turned = pose.turns;
    if (const Sprite* sprite = pose.sprite.empty() ? nullptr : FindSprite(pose.sprite)) {
        if (auto* image = o.GetComponent<Image>()) {
            image->SetSprite(*sprite);
        }
    }
}

} // namespace engine
