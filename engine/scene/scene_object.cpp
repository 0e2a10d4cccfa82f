/*
 * Builds the scene as an ownership tree: each parent holds its children by unique_ptr and the
 * world holds the roots, while m_parent is a plain back pointer. Live state and world transforms
 * are not cached; every query walks up the parents. SetActive and SetParent change the tree first
 * and then, unless the world is building, let PropagateActivation tell the components below.
 * Destroy only sets flags, so the tree stays whole while hooks run.
 */
#include "engine/scene/scene_object.h"

#include "engine/scene/log.h"
#include "engine/scene/world.h"

#include <cmath>
#include <numbers>

namespace engine {
namespace {

// Counterclockwise for positive degrees: (1, 0) turned by 90 gives (0, 1).
Vec2 Rotate(Vec2 v, float degrees) {
    const float radians = degrees * std::numbers::pi_v<float> / 180.0f;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// An axis scaled to zero has no inverse; 0 keeps infinities and NaN out of the transforms.
float SafeDivide(float a, float b) {
    return b == 0.0f ? 0.0f : a / b;
}

} // namespace

SceneObject::SceneObject(World& world, std::string name)
    : m_world(&world), m_name(std::move(name)) {}

SceneObject::~SceneObject() = default;

bool SceneObject::ActiveInHierarchy() const {
    for (const SceneObject* o = this; o; o = o->m_parent) {
        if (!o->m_activeSelf) {
            return false;
        }
    }
    return true;
}

void SceneObject::SetActive(bool active) {
    if (m_activeSelf == active) {
        return;
    }
    // Below an inactive parent the own flag changes nothing that is live, so no hooks run.
    const bool parentLive = !m_parent || m_parent->ActiveInHierarchy();
    // Must be set before propagating, which tests IsLive and would otherwise stop at the first
    // component.
    m_activeSelf = active;
    if (parentLive && !m_world->m_building) {
        PropagateActivation(active);
    }
}

void SceneObject::PropagateActivation(bool nowLive) {
    // Hooks may add components or children; walk what is here now.
    std::vector<Component*> components;
    for (auto& c : m_components) {
        components.push_back(c.get());
    }
    for (Component* c : components) {
        // Going inactive reaches every component in the copied list, but going live is tested
        // again before each one, as an earlier hook may have deactivated or destroyed the object.
        if (!nowLive) {
            c->BecomeInactive();
        } else if (IsLive()) {
            c->BecomeLive();
        } else {
            return; // a hook took this object out of play
        }
    }
    // Handles rather than raw pointers, since a hook may free a child before its turn.
    std::vector<Handle<SceneObject>> children;
    for (auto& child : m_children) {
        children.emplace_back(child.get());
    }
    for (auto& handle : children) {
        SceneObject* child = handle.Get();
        // Skips children that a hook moved elsewhere, and those switched off themselves, whose
        // subtree was not live before and is not now.
        if (child && child->m_parent == this && child->m_activeSelf) {
            child->PropagateActivation(nowLive);
        }
    }
}

SceneObject* SceneObject::Child(std::size_t index) const {
    return index < m_children.size() ? m_children[index].get() : nullptr;
}

SceneObject* SceneObject::FindChild(std::string_view name) const {
    for (const auto& child : m_children) {
        if (child->m_name == name) {
            return child.get();
        }
    }
    return nullptr;
}

SceneObject* SceneObject::FindPath(std::string_view path) const {
    const SceneObject* node = this;
    while (node && !path.empty()) {
        const std::size_t slash = path.find('/');
        // "a/b" looks up "a", then "b" below it. Without a slash, substr takes the whole rest. An
        // empty path returns this object.
        node = node->FindChild(path.substr(0, slash));
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<SceneObject*>(node);
}

SceneObject& SceneObject::CreateChild(std::string name) {
    auto child = std::make_unique<SceneObject>(*m_world, std::move(name));
    child->m_parent = this;
    m_children.push_back(std::move(child));
    return *m_children.back();
}

bool SceneObject::IsDescendantOf(const SceneObject& ancestor) const {
    for (const SceneObject* o = this; o; o = o->m_parent) {
        if (o == &ancestor) {
            return true;
        }
    }
    return false;
}

std::size_t SceneObject::SiblingIndex() const {
    const auto& list = m_parent ? m_parent->m_children : m_world->m_roots;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == this) {
            return i;
        }
    }
    return 0;
}

// The caller must store the result, or the object is deleted with its subtree. No hooks run here.
std::unique_ptr<SceneObject> SceneObject::Detach() {
    auto& list = m_parent ? m_parent->m_children : m_world->m_roots;
    auto it = list.begin() + static_cast<std::ptrdiff_t>(SiblingIndex());
    // Ownership is taken out before the erase, which would otherwise delete this object.
    std::unique_ptr<SceneObject> self = std::move(*it);
    list.erase(it);
    m_parent = nullptr;
    return self;
}

void SceneObject::SetParent(SceneObject* newParent, bool keepWorldPosition) {
    if (newParent == m_parent) {
        return;
    }
    // IsDescendantOf counts the object itself, so this also refuses self-parenting; either would
    // make a cycle that the parent walks never leave.
    if (newParent && newParent->IsDescendantOf(*this)) {
        LogError("Cannot move " + m_name + " under its own child " + newParent->m_name);
        return;
    }
    // Live state and world transform depend on the old parents, so they are read before Detach.
    const bool wasLive = ActiveInHierarchy();
    const Vec3 position = WorldPosition();
    const Vec3 scale = WorldScale();
    const float rotation = WorldRotation();

    std::unique_ptr<SceneObject> self = Detach();
    m_parent = newParent;
    (newParent ? newParent->m_children : m_world->m_roots).push_back(std::move(self));

    if (keepWorldPosition) {
        const Vec3 parentScale = newParent ? newParent->WorldScale() : Vec3{1, 1, 1};
        // World scale 6 under a parent of scale 2 becomes local 3.
        m_localScale = {SafeDivide(scale.x, parentScale.x), SafeDivide(scale.y, parentScale.y),
                        SafeDivide(scale.z, parentScale.z)};
        m_localRotation = rotation - (newParent ? newParent->WorldRotation() : 0.0f);
        // Converts through the new parent, so m_parent must already be set.
        SetWorldPosition(position);
    }
    const bool nowLive = ActiveInHierarchy();
    if (wasLive != nowLive && !m_world->m_building) {
        PropagateActivation(nowLive);
    }
}

Vec3 SceneObject::WorldPosition() const {
    // Recurses to the root, as LocalToWorld asks the parent for its own WorldPosition.
    return m_parent ? m_parent->LocalToWorld(m_localPosition) : m_localPosition;
}

void SceneObject::SetWorldPosition(Vec3 position) {
    m_localPosition = m_parent ? m_parent->WorldToLocal(position) : position;
}

Vec3 SceneObject::WorldScale() const {
    Vec3 scale = m_localScale;
    for (const SceneObject* o = m_parent; o; o = o->m_parent) {
        scale = {scale.x * o->m_localScale.x, scale.y * o->m_localScale.y,
                 scale.z * o->m_localScale.z};
    }
    return scale;
}

float SceneObject::WorldRotation() const {
    float rotation = 0;
    for (const SceneObject* o = this; o; o = o->m_parent) {
        rotation += o->m_localRotation;
    }
    return rotation;
}

Vec3 SceneObject::LocalToWorld(Vec3 local) const {
    const Vec3 origin = WorldPosition();
    const Vec3 scale = WorldScale();
    // Scale, then turn, then shift: with origin (10, 0), scale 2 and rotation 90, local (3, 0)
    // becomes (6, 0), (0, 6) and finally (10, 6).
    const Vec2 turned = Rotate({local.x * scale.x, local.y * scale.y}, WorldRotation());
    return {origin.x + turned.x, origin.y + turned.y, origin.z + local.z};
}

// Undoes LocalToWorld in reverse order: shift back, turn back, divide by scale. Depth is only
// shifted, never scaled.
Vec3 SceneObject::WorldToLocal(Vec3 world) const {
    const Vec3 origin = WorldPosition();
    const Vec3 scale = WorldScale();
    const Vec2 turned = Rotate({world.x - origin.x, world.y - origin.y}, -WorldRotation());
    return {SafeDivide(turned.x, scale.x), SafeDivide(turned.y, scale.y), world.z - origin.z};
}

Component& SceneObject::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    // Set before Register and BecomeLive, so both see a component that knows its object.
    c.m_object = this;
    m_components.push_back(std::move(component));
    m_world->Register(c);
    if (!m_world->m_building) {
        c.BecomeLive();
    }
    return c;
}

void SceneObject::Destroy() {
    // Children are not marked; IsDestroyPending finds the flag by walking up.
    if (!m_destroyPending) {
        m_destroyPending = true;
        m_world->m_destroyPending = true;
    }
}

bool SceneObject::IsDestroyPending() const {
    for (const SceneObject* o = this; o; o = o->m_parent) {
        if (o->m_destroyPending) {
            return true;
        }
    }
    return false;
}

void SceneObject::KeepAlive() {
    SceneObject* root = this;
    while (root->m_parent) {
        root = root->m_parent;
    }
    // Only the present root is marked; the flag does not follow this object to another root.
    root->m_keepAlive = true;
}

} // namespace engine
