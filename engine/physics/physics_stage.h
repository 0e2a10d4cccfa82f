#pragma once
// The physics stage: runs Box2D at the world's fixed step and reports trigger contacts.
//
// Design note.
// Needs: dragged pieces, tiles and props must touch trigger areas that nobody moves (slots, the
//   body "GOPlanet"), and props must drift under one-off pushes and drag.
// Assumption: everything runs on the frame-loop thread, and no game code runs while Box2D
//   steps, so bodies are never made or destroyed inside a Box2D callback.
// Bodies: one per live object that has a collider or a rigid body. Box2D makes no contacts
//   between two bodies that are not dynamic, so an object with a trigger collider and no rigid
//   body gets a dynamic body that the stage pins to the object's transform before every step
//   (velocity zero, no rotation); an object with only solid colliders and no rigid body gets a
//   static body. Objects with a rigid body get a dynamic body that writes its simulated position
//   back after the step; if code moved the object since then, the body jumps there first.
// Contacts: after every step the stage lists the touching Box2D contacts that involve a trigger
//   and compares the list with the previous one: new pairs begin, gone pairs end, the others
//   stay. Each report goes to every active component of both objects, given the other object.
//   Begin comes at the first step the areas touch, stay at each later step while they touch.
// Leaving: a collider that stops being live (its object deactivated or destroyed) loses its
//   fixture at once; each of its contacts ends then, and OnTriggerEnd goes only to the active
//   components of the other object. The object that left hears nothing.
// Scale: 100 canvas pixels are one Box2D metre, so bodies of 50 to 500 pixels are 0.5 to 5 m,
//   where Box2D is tuned to work.

#include "engine/scene/world.h"

#include <memory>

namespace engine {

class Collider;
class RigidBody;

/// Canvas pixels per Box2D metre.
inline constexpr float kPixelsPerMetre = 100.0f;

/// The world's physics stage; installs itself on the world for its lifetime.
class PhysicsStage : public FrameStage {
public:
    /// Installs the stage on world and takes in the colliders and bodies already live there.
    explicit PhysicsStage(World& world);
    /// Removes the stage from its world; bodies and contacts go without reports.
    ~PhysicsStage() override;
    PhysicsStage(const PhysicsStage&) = delete;
    PhysicsStage& operator=(const PhysicsStage&) = delete;

    static constexpr std::string_view kServiceName = "the physics stage (engine::PhysicsStage)";
    static constexpr std::string_view kServiceHint =
        "make one for the world before its scene loads (engine::PhysicsStage stage(world); the "
        "runner does)";

    /// The stage installed on world, or nullptr; the same as world.GetServices().Find.
    static PhysicsStage* Of(const World& world) { return world.GetServices().Find<PhysicsStage>(); }

    /// One fixed step: push transforms in, step Box2D, write bodies back, report contacts.
    void Run(World& world, float dt) override;

    /// Number of Box2D bodies (for tests and the benchmark).
    int BodyCount() const;
    /// Number of trigger pairs touching after the last step.
    int TouchingCount() const;

    /// Called by colliders and rigid bodies when they become live or stop being live.
    /// @warning not for game code; never call from inside a Box2D callback.
    void Add(Collider& collider);
    void Remove(Collider& collider);
    void Add(RigidBody& body);
    void Remove(RigidBody& body);
    /// A rigid body's mass, drag or rotation setting changed.
    void Refresh(RigidBody& body);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace engine
