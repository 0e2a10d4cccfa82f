#pragma once
// Components: the behaviour attached to scene objects.
//
// Lifecycle of a component, the one place it is written down:
//
//   created      OnCreated()      once, the first time its object is active in the hierarchy
//                                 (at a scene load: for every live component of the new scene,
//                                 in creation order, each followed at once by its OnActivated)
//   active       OnActivated()    every time it becomes active in the hierarchy
//   start        OnStart()        once, before its first OnStep, and after the OnCreated of
//                                 every component that was created with it
//   per frame    OnStep()         every frame while active
//   physics      OnPhysicsStep()  at each fixed physics step while active (0 to n per frame)
//   inactive     OnDeactivated()  every time it stops being active, also right before it is
//                                 destroyed; all of its timed sequences stop first
//   destroyed    OnDestroyed()    once, when its object is destroyed (end of frame), if created
//
// Creation order: components of one scene run their created, active and start steps ordered by
// Order() (lower first), then by the moment they were added. Services that others read in their
// own OnCreated (the settings store) set a low order.
//
// Components added to an object that is already live in a running scene are created and
// activated at once, like objects activated later; their start waits for the next frame.
//
// Each step is carried out by one function (Component::BecomeLive, BecomeInactive,
// BecomeDestroyed), which scene loads, SetActive, SetParent, AddComponent and destroy all call:
// a change to the order is made there, once.

#include "engine/scene/handle.h"
#include "engine/scene/math.h"
#include "engine/scene/pointer_id.h"
#include "engine/scene/sequence.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class SceneObject;
class World;

/// A pointer event in canvas pixels (origin bottom-left, y up).
struct PointerEvent {
    Vec2 position;
    /// The pointer (mouse or finger) that pressed the object: "the pointer" for whatever the
    /// object does until it is released (Input::PointerPosition(pointer)).
    PointerId pointer = kMousePointer;
};

/// Base of all behaviour. See the lifecycle above.
class Component : public Lived {
public:
    virtual ~Component() = default;

    /// The object this component is attached to.
    SceneObject& Object() const { return *m_object; }
    /// The world the object lives in.
    World& GetWorld() const;

    /// True while the component is active (its object is active in the hierarchy).
    bool IsActive() const { return m_active; }
    /// True once OnCreated has run.
    bool IsCreated() const { return m_created; }

    /// The creation order; lower runs first. Default 0.
    int Order() const { return m_order; }
    /// Sets the creation order; takes effect for steps not yet run. May be called from the
    /// constructor, so a service can put itself first wherever a scene adds it.
    void SetOrder(int order);

    /// Starts a timed sequence on this component: runs its first step at once, up to its first
    /// wait, then resumes it once per frame. Returns an empty handle (and logs) when the
    /// component is not active.
    SequenceHandle StartSequence(Sequence sequence);
    /// Stops a sequence at its current wait; a sequence stopped from inside itself finishes its
    /// current step first. Stopping an ended or empty handle does nothing.
    void StopSequence(const SequenceHandle& handle);
    /// Stops the sequence in handle (if any is running) and starts sequence in its place,
    /// leaving its handle there; from inside the stopped sequence too, which then finishes its
    /// current step.
    void RestartSequence(SequenceHandle& handle, Sequence sequence);
    /// Stops every sequence this component started.
    void StopAllSequences();

    // Hooks called by the engine; see the lifecycle above. Trigger and pointer hooks are called
    // on every active component of the objects involved.
    virtual void OnCreated() {}
    virtual void OnActivated() {}
    virtual void OnStart() {}
    virtual void OnStep() {}
    virtual void OnPhysicsStep() {}
    virtual void OnDeactivated() {}
    virtual void OnDestroyed() {}

    /// This object's trigger area started touching other's.
    virtual void OnTriggerBegin(SceneObject& /*other*/) {}
    /// Called at every physics step while the two areas still touch.
    virtual void OnTriggerStay(SceneObject& /*other*/) {}
    /// The two areas stopped touching.
    virtual void OnTriggerEnd(SceneObject& /*other*/) {}

    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnPointerUp(const PointerEvent&) {}
    /// Pointer went down and up on this object.
    virtual void OnClick(const PointerEvent&) {}
    virtual void OnDragBegin(const PointerEvent&) {}
    virtual void OnDragMove(const PointerEvent&) {}
    virtual void OnDragEnd(const PointerEvent&) {}

private:
    friend class SceneObject;
    friend class World;

    // The lifecycle steps, the only code that runs the hooks below OnStart.
    /// Created (once), then active, while its object is live; OnCreated may take the object
    /// out of play (a second copy of a service destroys itself), and then it is not activated.
    void BecomeLive();
    /// Not active any more: its sequences stop, then OnDeactivated. Nothing if not active.
    void BecomeInactive();
    /// OnDestroyed, if it was ever created; the object is going.
    void BecomeDestroyed();

    SceneObject* m_object = nullptr;
    std::uint64_t m_serial = 0;
    int m_order = 0;
    bool m_created = false;
    bool m_active = false;
    bool m_started = false;
    std::vector<std::weak_ptr<SequenceState>> m_sequences;
};

} // namespace engine
