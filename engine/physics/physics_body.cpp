/*
 * Connects RigidBody and Collider to the world's physics stage. Activation registers a component
 * and deactivation withdraws it; the setters for mass, drag and rotation store their value and ask
 * the stage to apply it. The Box2D body belongs to the stage, so the velocity methods must also
 * cope with a null m_body.
 */
#include "engine/physics/physics_body.h"

#include "engine/physics/physics_stage.h"
#include "engine/scene/scene_object.h"

#include <box2d/box2d.h>

namespace engine {
namespace {

// A body or collider going live without a stage would never touch anything; say so once.
PhysicsStage* RequireStage(const Component& asker, std::string_view kind) {
    return asker.GetWorld().GetServices().Require<PhysicsStage>(std::string(kind) + " on \"" +
                                                                asker.Object().Name() + "\"");
}

} // namespace

Vec2 RigidBody::Velocity() const {
    if (!m_body) {
        return m_velocity;
    }
    const b2Vec2 v = m_body->GetLinearVelocity();
    return {v.x * kPixelsPerMetre, v.y * kPixelsPerMetre};
}

void RigidBody::SetVelocity(Vec2 velocity) {
    // Stored in pixels even while a body exists; SyncBody hands this value to a body it creates
    // later.
    m_velocity = velocity;
    if (m_body) {
        m_body->SetLinearVelocity({velocity.x / kPixelsPerMetre, velocity.y / kPixelsPerMetre});
    }
}

void RigidBody::AddForce(Vec2 force) {
    // Forces added between two steps sum up; SyncRigid applies the total once and clears it.
    m_pendingForce = m_pendingForce + force;
}

void RigidBody::SetMass(float mass) {
    if (mass > 0) {
        m_mass = mass;
        Changed();
    }
}

void RigidBody::SetDrag(float drag) {
    m_drag = drag < 0 ? 0 : drag;
    Changed();
}

void RigidBody::SetFreezeRotation(bool freeze) {
    m_freezeRotation = freeze;
    Changed();
}

void RigidBody::Changed() {
    // An inactive body needs no refresh, because Add marks its mass data dirty when it goes live.
    if (!IsActive()) {
        return;
    }
    if (PhysicsStage* stage = PhysicsStage::Of(GetWorld())) {
        stage->Refresh(*this);
    }
}

void RigidBody::OnActivated() {
    if (PhysicsStage* stage = RequireStage(*this, "RigidBody")) {
        stage->Add(*this);
    }
}

void RigidBody::OnDeactivated() {
    if (PhysicsStage* stage = PhysicsStage::Of(GetWorld())) {
        stage->Remove(*this);
    }
}

void Collider::OnActivated() {
    if (PhysicsStage* stage = RequireStage(*this, "Collider")) {
        stage->Add(*this);
    }
}

void Collider::OnDeactivated() {
    if (PhysicsStage* stage = PhysicsStage::Of(GetWorld())) {
        stage->Remove(*this);
    }
}

} // namespace engine
