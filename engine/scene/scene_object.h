#pragma once
// Scene objects: the nodes of a scene's hierarchy.
//
// An object has a name, its own active flag, ordered children, a local transform (position with
// z kept for depth, scale, rotation about z in degrees) and components. It is live - active in
// the hierarchy - only when it and all its parents are active. World units are canvas pixels,
// origin at the bottom-left, y up; the screen-space layer uses them directly.

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/scene/math.h"

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class World;

/// A node of the scene hierarchy. Created by World::CreateObject or SceneObject::CreateChild.
class SceneObject : public Lived {
public:
    SceneObject(World& world, std::string name);
    ~SceneObject();

    const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    World& GetWorld() const { return *m_world; }

    /// The object's own active flag.
    bool ActiveSelf() const { return m_activeSelf; }
    /// True when the object and every parent are active.
    bool ActiveInHierarchy() const;
    /// Live: active in the hierarchy and not destroyed (nor waiting to be, at the frame's end).
    /// The one test for "this object takes part in the scene".
    bool IsLive() const { return ActiveInHierarchy() && !IsDestroyPending(); }
    /// Sets the own flag; components below that become live or stop being live are told at once.
    void SetActive(bool active);

    /// The parent, or nullptr for a root object.
    SceneObject* Parent() const { return m_parent; }
    std::size_t ChildCount() const { return m_children.size(); }
    /// Child by index, or nullptr when out of range.
    SceneObject* Child(std::size_t index) const;
    /// The first direct child of that name, or nullptr.
    SceneObject* FindChild(std::string_view name) const;
    /// Follows a path of child names separated by '/', or nullptr.
    SceneObject* FindPath(std::string_view path) const;
    /// Makes a new child at the end of the child list, active, at local origin.
    SceneObject& CreateChild(std::string name);
    /// Moves this object under newParent (nullptr: to the root), appended as its last child.
    /// With keepWorldPosition the object stays where it is on screen.
    void SetParent(SceneObject* newParent, bool keepWorldPosition = true);
    /// Index among the parent's (or the world's roots') children.
    std::size_t SiblingIndex() const;
    /// True when ancestor is this object or one of its parents.
    bool IsDescendantOf(const SceneObject& ancestor) const;

    Vec3 LocalPosition() const { return m_localPosition; }
    void SetLocalPosition(Vec3 position) { m_localPosition = position; }
    Vec3 LocalScale() const { return m_localScale; }
    void SetLocalScale(Vec3 scale) { m_localScale = scale; }
    /// Rotation about z in degrees, counterclockwise.
    float LocalRotation() const { return m_localRotation; }
    void SetLocalRotation(float degrees) { m_localRotation = degrees; }

    /// Position in world units (parents' position, rotation and scale applied; z adds up).
    Vec3 WorldPosition() const;
    void SetWorldPosition(Vec3 position);
    /// Product of the scales down to this object.
    Vec3 WorldScale() const;
    /// Sum of the rotations down to this object, in degrees.
    float WorldRotation() const;
    /// Maps a point from this object's local space to the world.
    Vec3 LocalToWorld(Vec3 local) const;
    /// Maps a world point into this object's local space.
    Vec3 WorldToLocal(Vec3 world) const;

    /// Adds a component; see the lifecycle in component.h for when its hooks run.
    template <class T, class... Args> T& AddComponent(Args&&... args);
    /// The first component of type T on this object, or nullptr.
    template <class T> T* GetComponent() const;
    /// The first component of type T on this object or below it (depth first), or nullptr.
    /// With includeInactive false, objects that are not live are skipped.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    /// All components of this object, in the order they were added.
    std::span<const std::unique_ptr<Component>> Components() const { return m_components; }

    /// Destroys the object and its children at the end of the frame.
    /// @warning the object stays usable until then; handles read as none afterwards.
    void Destroy();
    /// True once Destroy was called on it or a parent.
    bool IsDestroyPending() const;
    /// Keeps this object's root alive across scene loads.
    void KeepAlive();
    bool IsKeptAlive() const { return m_keepAlive; }

private:
    friend class World;

    Component& Attach(std::unique_ptr<Component> component);
    std::unique_ptr<SceneObject> Detach();
    void PropagateActivation(bool nowLive);

    World* m_world;
    std::string m_name;
    bool m_activeSelf = true;
    bool m_destroyPending = false;
    bool m_keepAlive = false;
    SceneObject* m_parent = nullptr;
    std::vector<std::unique_ptr<SceneObject>> m_children;
    std::vector<std::unique_ptr<Component>> m_components;
    Vec3 m_localPosition;
    Vec3 m_localScale{1, 1, 1};
    float m_localRotation = 0;
};

template <class T, class... Args> T& SceneObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    return static_cast<T&>(Attach(std::make_unique<T>(std::forward<Args>(args)...)));
}

template <class T> T* SceneObject::GetComponent() const {
    for (const auto& component : m_components) {
        if (auto* typed = dynamic_cast<T*>(component.get())) {
            return typed;
        }
    }
    return nullptr;
}

template <class T> T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !ActiveInHierarchy()) {
        return nullptr;
    }
    if (T* own = GetComponent<T>()) {
        return own;
    }
    for (const auto& child : m_children) {
        if (T* found = child->GetComponentInChildren<T>(includeInactive)) {
            return found;
        }
    }
    return nullptr;
}

} // namespace engine
