#pragma once
// Physics components: a rigid body and the colliders that give an object its shape.
//
// Units are the scene's: canvas pixels, seconds, and masses as the scene sets them. Forces are
// "pixel newtons" (mass x pixels / s^2): a force F added once changes the velocity by
// F x step / mass at the next physics step (step 0.02 s), so 6000 on a body of mass 1 gives
// 120 px/s. The physics stage (physics_stage.h) turns pixels into metres for Box2D.
//
// An object with a collider and no rigid body is moved only by code (drags, tweens, parents):
// the stage reads its position before every step. An object with a rigid body is simulated:
// code may still move it directly, and the stage then takes the new position as its own.
// Colliders belong to the body of their own object; child objects make bodies of their own.

#include "engine/scene/component.h"
#include "engine/scene/math.h"

class b2Body;

namespace engine {

class PhysicsStage;

/// A simulated body: velocity, one-off forces and drag; no gravity.
class RigidBody : public Component {
public:
    /// Velocity in pixels per second.
    Vec2 Velocity() const;
    /// Sets the velocity in pixels per second; takes effect at once.
    void SetVelocity(Vec2 velocity);
    /// Adds a force for the next physics step only: velocity changes by force x step / mass.
    void AddForce(Vec2 force);
    /// Mass, 1 unless set; values at or below zero are ignored.
    float Mass() const { return m_mass; }
    void SetMass(float mass);
    /// Linear drag: each step the velocity is divided by (1 + step x drag). Default 0.
    float Drag() const { return m_drag; }
    void SetDrag(float drag);
    /// When set, contacts never turn the body. Default false.
    bool FreezeRotation() const { return m_freezeRotation; }
    void SetFreezeRotation(bool freeze);

    void OnActivated() override;
    void OnDeactivated() override;

private:
    friend class PhysicsStage;

    void Changed();

    b2Body* m_body = nullptr; // set by the stage while the body exists
    Vec2 m_velocity;          // kept while there is no body
    Vec2 m_pendingForce;
    float m_mass = 1;
    float m_drag = 0;
    bool m_freezeRotation = false;
};

/// Base of the shapes an object touches with. Solid colliders push; triggers only report.
class Collider : public Component {
public:
    /// True when the collider is a trigger area: it reports contacts and pushes nothing.
    bool IsTrigger() const { return m_trigger; }
    /// Switches between trigger area and solid shape; takes effect at the next physics step.
    void SetTrigger(bool trigger) { m_trigger = trigger; }
    /// Centre of the shape in the object's local units.
    Vec2 Offset() const { return m_offset; }
    void SetOffset(Vec2 offset) { m_offset = offset; }

    void OnActivated() override;
    void OnDeactivated() override;

protected:
    Collider() = default;

private:
    bool m_trigger = false;
    Vec2 m_offset;
};

/// A rectangle centred on the offset; its size in local units is scaled by the world scale.
class BoxCollider : public Collider {
public:
    explicit BoxCollider(Vec2 size = {100, 100}) : m_size(size) {}
    Vec2 Size() const { return m_size; }
    void SetSize(Vec2 size) { m_size = size; }

private:
    Vec2 m_size;
};

/// A circle centred on the offset; its radius in local units is scaled by the larger of the
/// world scale's x and y.
class CircleCollider : public Collider {
public:
    explicit CircleCollider(float radius = 50) : m_radius(radius) {}
    float Radius() const { return m_radius; }
    void SetRadius(float radius) { m_radius = radius; }

private:
    float m_radius;
};

} // namespace engine
