/*
 * Mirrors scene objects into a Box2D world, with one Entry per object that has a collider or rigid
 * body. Add only records components; SyncIn creates and updates bodies and fixtures at the start
 * of Run. After the step, WriteBack copies simulated poses to the objects, and ReportChanges
 * compares touching pairs with those of the previous step and calls the component handlers.
 * Contacts name colliders by id, not pointer, so an id whose collider has gone simply fails its
 * lookup. Handlers may add or remove components, so they run only after the loops over the entries
 * are done.
 */
#include "engine/physics/physics_stage.h"

#include "engine/physics/physics_body.h"
#include "engine/scene/scene_object.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <numbers>
#include <set>
#include <utility>
#include <vector>

namespace engine {
namespace {

constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
// Smaller moves than this (in pixels or degrees) are float noise, not code moving the object.
constexpr float kMoveTolerance = 1e-3f;
// Box2D cannot make shapes thinner than its slop; tiny areas are clamped to this half size.
constexpr float kMinHalfSize = 0.01f;

b2Vec2 ToMetres(Vec2 pixels) {
    return {pixels.x / kPixelsPerMetre, pixels.y / kPixelsPerMetre};
}

float ToRadians(float degrees) {
    return degrees * std::numbers::pi_v<float> / 180.0f;
}

float ToDegrees(float radians) {
    return radians * 180.0f / std::numbers::pi_v<float>;
}

// Compares each axis on its own, so a shift of exactly the tolerance still counts as no move.
bool Moved(Vec2 a, Vec2 b) {
    return std::abs(a.x - b.x) > kMoveTolerance || std::abs(a.y - b.y) > kMoveTolerance;
}

// What a fixture was built from; a change rebuilds it.
struct ShapeKey {
    bool circle = false;
    bool trigger = false;
    Vec2 offset;
    Vec2 halfSize; // circle: radius in x
    friend bool operator==(const ShapeKey&, const ShapeKey&) = default;
};

// Works out the shape in pixels with the world scale applied. Sizes use the absolute scale, but
// the offset keeps the sign so that a mirrored object carries its collider to the other side: a
// 100 x 50 box with offset (10, 10) at scale (2, -1) gives half size (100, 25) and offset (20,
// -10). Rotation is left out because the body's angle supplies it.
ShapeKey KeyOf(const Collider& collider) {
    const Vec3 scale = collider.Object().WorldScale();
    const float sx = std::abs(scale.x);
    const float sy = std::abs(scale.y);
    ShapeKey key;
    key.trigger = collider.IsTrigger();
    key.offset = {collider.Offset().x * scale.x, collider.Offset().y * scale.y};
    if (const auto* circle = dynamic_cast<const CircleCollider*>(&collider)) {
        key.circle = true;
        key.halfSize = {std::abs(circle->Radius()) * std::max(sx, sy), 0};
    } else if (const auto* box = dynamic_cast<const BoxCollider*>(&collider)) {
        key.halfSize = {std::abs(box->Size().x) * sx * 0.5f, std::abs(box->Size().y) * sy * 0.5f};
    }
    return key;
}

// The id in the user data is how TouchingNow gets from a fixture back to its collider. Density 1
// only makes mass follow area; SyncRigid rescales it to the mass that was set. Passing a local
// shape is fine because Box2D clones it in CreateFixture.
b2Fixture* BuildFixture(b2Body& body, const ShapeKey& key, std::uint64_t id) {
    b2FixtureDef def;
    def.isSensor = key.trigger;
    def.density = 1.0f;
    def.userData.pointer = static_cast<std::uintptr_t>(id);
    const b2Vec2 centre = ToMetres(key.offset);
    if (key.circle) {
        b2CircleShape circle;
        circle.m_p = centre;
        circle.m_radius = std::max(key.halfSize.x / kPixelsPerMetre, kMinHalfSize);
        def.shape = &circle;
        return body.CreateFixture(&def);
    }
    b2PolygonShape box;
    // The clamp applies after the change to metres, so a box of width 0 still gets a half width of
    // 0.01 m, which is 1 pixel.
    box.SetAsBox(std::max(key.halfSize.x / kPixelsPerMetre, kMinHalfSize),
                 std::max(key.halfSize.y / kPixelsPerMetre, kMinHalfSize), centre, 0.0f);
    def.shape = &box;
    return body.CreateFixture(&def);
}

enum class ContactKind { Begin, Stay, End };

void Tell(SceneObject& self, SceneObject& other, ContactKind kind) {
    // Handlers may add components; walk the ones there now. None is freed before the flush.
    std::vector<Component*> components;
    for (const auto& c : self.Components()) {
        components.push_back(c.get());
    }
    for (Component* c : components) {
        // Checked for each component just before its call, since a handler earlier in this loop
        // may have deactivated it.
        if (!c->IsActive()) {
            continue;
        }
        switch (kind) {
        case ContactKind::Begin:
            c->OnTriggerBegin(other);
            break;
        case ContactKind::Stay:
            c->OnTriggerStay(other);
            break;
        case ContactKind::End:
            c->OnTriggerEnd(other);
            break;
        }
    }
}

} // namespace

struct PhysicsStage::Impl {
    struct Shape {
        Collider* collider = nullptr;
        std::uint64_t id = 0;
        // Null from Add until the next SyncShapes builds it.
        b2Fixture* fixture = nullptr;
        ShapeKey built;
    };
    struct Entry {
        SceneObject* object = nullptr;
        // Null until the first SyncBody after the entry was made; the other Sync steps and
        // WriteBack rely on it being set.
        b2Body* body = nullptr;
        // Null for an object that has colliders only; such a body is never written back to its
        // object.
        RigidBody* rigid = nullptr;
        std::vector<Shape> shapes;
        Vec2 syncedPosition; // where object and body last agreed, in pixels
        float syncedRotation = 0;
        // Set by whatever changes the shapes, body type or rigid settings; SyncRigid clears it
        // once it has applied the mass to a rigid body.
        bool massDirty = true;
    };
    using Pair = std::pair<std::uint64_t, std::uint64_t>;

    explicit Impl(World& w) : world(w), physics(b2Vec2(0.0f, 0.0f)) {
        // A dragged tile must wake contacts against a resting slot; with 40 bodies sleeping
        // saves nothing worth that risk.
        physics.SetAllowSleeping(false);
    }

    Entry& EntryFor(SceneObject& object);
    Entry* Find(const SceneObject& object);
    void DropIfEmpty(Entry& entry);
    void SyncIn();
    void SyncBody(Entry& entry);
    void SyncShapes(Entry& entry);
    void SyncRigid(Entry& entry);
    void SyncTransform(Entry& entry);
    void WriteBack(Entry& entry);
    std::set<Pair> TouchingNow();
    void Report(ContactKind kind, const Pair& pair);
    void ReportChanges();

    World& world;
    b2World physics;
    std::vector<std::unique_ptr<Entry>> entries; // in order of arrival, for a stable step
    // Holds live colliders only; Remove erases the id before any handler runs.
    std::map<std::uint64_t, Collider*> colliders;
    // Ids are not reused: a collider that leaves and comes back gets a new one, so old pairs
    // cannot match it.
    std::uint64_t nextId = 1;
    // Pairs touching after the last step, smaller id first, less those that Remove has ended
    // since.
    std::set<Pair> touching;
};

PhysicsStage::Impl::Entry& PhysicsStage::Impl::EntryFor(SceneObject& object) {
    if (Entry* found = Find(object)) {
        return *found;
    }
    entries.push_back(std::make_unique<Entry>());
    entries.back()->object = &object;
    return *entries.back();
}

PhysicsStage::Impl::Entry* PhysicsStage::Impl::Find(const SceneObject& object) {
    for (auto& entry : entries) {
        if (entry->object == &object) {
            return entry.get();
        }
    }
    return nullptr;
}

// Destroys the entry once it has neither rigid body nor shapes, so callers must not use their
// reference afterwards.
void PhysicsStage::Impl::DropIfEmpty(Entry& entry) {
    if (entry.rigid || !entry.shapes.empty()) {
        return;
    }
    if (entry.body) {
        physics.DestroyBody(entry.body);
    }
    std::erase_if(entries, [&entry](const auto& e) { return e.get() == &entry; });
}

// The order matters: fixtures need a body to attach to, and the mass in SyncRigid is computed from
// the fixtures that SyncShapes has just built.
void PhysicsStage::Impl::SyncIn() {
    for (auto& entry : entries) {
        SyncBody(*entry);
        SyncShapes(*entry);
        SyncRigid(*entry);
        SyncTransform(*entry);
    }
}

void PhysicsStage::Impl::SyncBody(Entry& entry) {
    const bool anyTrigger = std::any_of(entry.shapes.begin(), entry.shapes.end(),
                                        [](const Shape& s) { return s.collider->IsTrigger(); });
    // Chosen anew before each step, so SetTrigger on an object without a rigid body turns its
    // static body dynamic, or back, without creating a new one.
    const b2BodyType type = entry.rigid || anyTrigger ? b2_dynamicBody : b2_staticBody;
    if (entry.body) {
        if (entry.body->GetType() != type) {
            entry.body->SetType(type);
            entry.massDirty = true;
        }
        return;
    }
    b2BodyDef def;
    def.type = type;
    def.gravityScale = 0.0f;
    const Vec3 position = entry.object->WorldPosition();
    entry.syncedPosition = position.XY();
    entry.syncedRotation = entry.object->WorldRotation();
    def.position = ToMetres(entry.syncedPosition);
    def.angle = ToRadians(entry.syncedRotation);
    entry.body = physics.CreateBody(&def);
    entry.massDirty = true;
    // Hands over the velocity that was stored while no body existed; from here on Velocity reads
    // the body.
    if (entry.rigid) {
        entry.body->SetLinearVelocity(ToMetres(entry.rigid->m_velocity));
        entry.rigid->m_body = entry.body;
    }
}

void PhysicsStage::Impl::SyncShapes(Entry& entry) {
    for (Shape& shape : entry.shapes) {
        const ShapeKey key = KeyOf(*shape.collider);
        // The new fixture keeps the shape's id, so a pair that still touches after a rebuild is
        // reported as staying, not as ended and begun.
        if (shape.fixture && key == shape.built) {
            continue;
        }
        if (shape.fixture) {
            entry.body->DestroyFixture(shape.fixture);
        }
        shape.fixture = BuildFixture(*entry.body, key, shape.id);
        shape.built = key;
        entry.massDirty = true;
    }
}

void PhysicsStage::Impl::SyncRigid(Entry& entry) {
    b2Body& body = *entry.body;
    if (!entry.rigid) {
        // Pinned to its object: only code moves it.
        body.SetFixedRotation(true);
        // Repeated before each step, which also stops a body still moving from a rigid body that
        // has since been removed.
        body.SetLinearVelocity({0, 0});
        body.SetAngularVelocity(0);
        return;
    }
    RigidBody& rigid = *entry.rigid;
    if (entry.massDirty) {
        entry.massDirty = false;
        body.SetFixedRotation(rigid.m_freezeRotation);
        body.SetLinearDamping(rigid.m_drag);
        b2MassData mass;
        // Returns to the mass the shapes give, so that inertia is scaled from a known base. A 200
        // x 100 pixel box is 2 x 1 m and weighs 2 at density 1; for a set mass of 1 the factor is
        // 0.5 and the inertia is halved. Without any mass from shapes the factor stays 1, which
        // avoids a division by zero.
        body.ResetMassData();
        body.GetMassData(&mass);
        const float factor = mass.mass > 0 ? rigid.m_mass / mass.mass : 1.0f;
        mass.mass = rigid.m_mass;
        mass.I *= factor;
        body.SetMassData(&mass);
    }
    if (rigid.m_pendingForce.x != 0 || rigid.m_pendingForce.y != 0) {
        // A force of 6000 becomes 60 in Box2D units and adds 1.2 m/s to mass 1 over 0.02 s.
        // Without the reset below it would push again at each step.
        body.ApplyForceToCenter(ToMetres(rigid.m_pendingForce), true);
        rigid.m_pendingForce = {};
    }
}

void PhysicsStage::Impl::SyncTransform(Entry& entry) {
    const Vec2 position = entry.object->WorldPosition().XY();
    const float rotation = entry.object->WorldRotation();
    // Compares with the pose where both last agreed, so only moves made by code since then count.
    // That pose stays put when the test returns early, so small moves add up: for a collider-only
    // object, 0.0004 pixels per step passes the tolerance on the third step.
    if (!Moved(position, entry.syncedPosition) &&
        std::abs(rotation - entry.syncedRotation) <= kMoveTolerance) {
        return;
    }
    entry.body->SetTransform(ToMetres(position), ToRadians(rotation));
    entry.syncedPosition = position;
    entry.syncedRotation = rotation;
}

void PhysicsStage::Impl::WriteBack(Entry& entry) {
    if (!entry.rigid) {
        return;
    }
    SceneObject& object = *entry.object;
    const b2Vec2 p = entry.body->GetPosition();
    // Box2D knows no depth, so the object keeps its own z.
    const float z = object.WorldPosition().z;
    object.SetWorldPosition({p.x * kPixelsPerMetre, p.y * kPixelsPerMetre, z});
    if (!entry.rigid->m_freezeRotation) {
        // The body's angle is a world angle: at 90 degrees under a parent turned by 30, the local
        // rotation becomes 60.
        const float parentRotation = object.Parent() ? object.Parent()->WorldRotation() : 0.0f;
        object.SetLocalRotation(ToDegrees(entry.body->GetAngle()) - parentRotation);
    }
    // Read back from the object rather than the body, so that rounding on the way through the
    // parents is not taken for a move by code at the next step.
    entry.syncedPosition = object.WorldPosition().XY();
    entry.syncedRotation = object.WorldRotation();
}

std::set<PhysicsStage::Impl::Pair> PhysicsStage::Impl::TouchingNow() {
    std::set<Pair> now;
    for (b2Contact* c = physics.GetContactList(); c; c = c->GetNext()) {
        b2Fixture* a = c->GetFixtureA();
        b2Fixture* b = c->GetFixtureB();
        // Box2D also lists contacts whose bounding boxes merely overlap, hence the IsTouching
        // test; pairs of two solid shapes are left out.
        if (!c->IsTouching() || !(a->IsSensor() || b->IsSensor())) {
            continue;
        }
        const auto ida = static_cast<std::uint64_t>(a->GetUserData().pointer);
        const auto idb = static_cast<std::uint64_t>(b->GetUserData().pointer);
        // Ordering the ids makes a pair equal to itself whichever fixture Box2D names first: 7 and
        // 3 become (3, 7).
        now.insert(std::minmax(ida, idb));
    }
    return now;
}

void PhysicsStage::Impl::Report(ContactKind kind, const Pair& pair) {
    // An earlier handler may have ended this pair or removed one of its colliders.
    auto a = colliders.find(pair.first);
    auto b = colliders.find(pair.second);
    if (a == colliders.end() || b == colliders.end()) {
        return;
    }
    // Ended pairs are already gone from touching, so this test applies only to Begin and Stay.
    if (kind != ContactKind::End && !touching.contains(pair)) {
        return;
    }
    SceneObject& objectA = a->second->Object();
    SceneObject& objectB = b->second->Object();
    Tell(objectA, objectB, kind);
    Tell(objectB, objectA, kind);
}

void PhysicsStage::Impl::ReportChanges() {
    // Replaces touching before any handler runs, so a Remove called from a handler edits the
    // current set while the loops below walk local copies. With (1,2) and (1,3) before and (1,3)
    // and (2,4) now, (1,2) ends, (2,4) begins and (1,3) stays. Ends go first, so an object that
    // moves from one area to another in a single step hears the end before the begin.
    std::set<Pair> previous = std::exchange(touching, TouchingNow());
    std::vector<Pair> ended;
    std::vector<Pair> begun;
    std::vector<Pair> stayed;
    std::set_difference(previous.begin(), previous.end(), touching.begin(), touching.end(),
                        std::back_inserter(ended));
    std::set_difference(touching.begin(), touching.end(), previous.begin(), previous.end(),
                        std::back_inserter(begun));
    std::set_intersection(touching.begin(), touching.end(), previous.begin(), previous.end(),
                          std::back_inserter(stayed));
    for (const Pair& pair : ended) {
        Report(ContactKind::End, pair);
    }
    for (const Pair& pair : begun) {
        Report(ContactKind::Begin, pair);
    }
    for (const Pair& pair : stayed) {
        Report(ContactKind::Stay, pair);
    }
}

PhysicsStage::PhysicsStage(World& world) : m_impl(std::make_unique<Impl>(world)) {
    world.GetServices().Provide(*this);
    world.SetPhysicsStage(this);
    // Only entries are made here; BodyCount stays 0 until the first Run.
    for (Collider* collider : world.FindAllActive<Collider>()) {
        Add(*collider);
    }
    for (RigidBody* body : world.FindAllActive<RigidBody>()) {
        Add(*body);
    }
}

PhysicsStage::~PhysicsStage() {
    for (auto& entry : m_impl->entries) {
        if (RigidBody* rigid = entry->rigid) {
            // The velocity must be read before m_body is cleared, because Velocity then falls back
            // to the stored value. The pointer itself would dangle once the Box2D world is
            // destroyed with the Impl.
            rigid->m_velocity = rigid->Velocity();
            rigid->m_body = nullptr;
        }
    }
    m_impl->world.SetPhysicsStage(nullptr);
    m_impl->world.GetServices().Withdraw(*this);
}

void PhysicsStage::Run(World& /*world*/, float dt) {
    m_impl->SyncIn();
    m_impl->physics.Step(dt, kVelocityIterations, kPositionIterations);
    for (auto& entry : m_impl->entries) {
        m_impl->WriteBack(*entry);
    }
    m_impl->ReportChanges();
}

int PhysicsStage::BodyCount() const {
    return m_impl->physics.GetBodyCount();
}

int PhysicsStage::TouchingCount() const {
    return static_cast<int>(m_impl->touching.size());
}

void PhysicsStage::Add(Collider& collider) {
    const std::uint64_t id = m_impl->nextId++;
    m_impl->colliders[id] = &collider;
    m_impl->EntryFor(collider.Object()).shapes.push_back({&collider, id, nullptr, {}});
}

void PhysicsStage::Remove(Collider& collider) {
    Impl::Entry* entry = m_impl->Find(collider.Object());
    if (!entry) {
        return;
    }
    auto shape =
        std::find_if(entry->shapes.begin(), entry->shapes.end(),
                     [&collider](const Impl::Shape& s) { return s.collider == &collider; });
    if (shape == entry->shapes.end()) {
        return;
    }
    const std::uint64_t id = shape->id;
    if (shape->fixture) {
        entry->body->DestroyFixture(shape->fixture);
    }
    entry->shapes.erase(shape);
    entry->massDirty = true;
    // From here on no report can reach this collider, even if a handler called below leads back
    // into the stage.
    m_impl->colliders.erase(id);
    m_impl->DropIfEmpty(*entry);

    // Collected first because the handlers may change touching, which could invalidate the
    // iterator of this loop.
    std::vector<std::uint64_t> partners;
    for (auto it = m_impl->touching.begin(); it != m_impl->touching.end();) {
        if (it->first == id || it->second == id) {
            partners.push_back(it->first == id ? it->second : it->first);
            it = m_impl->touching.erase(it);
        } else {
            ++it;
        }
    }
    for (std::uint64_t partner : partners) {
        // A handler called for an earlier partner may have removed this one.
        if (auto found = m_impl->colliders.find(partner); found != m_impl->colliders.end()) {
            Tell(found->second->Object(), collider.Object(), ContactKind::End);
        }
    }
}

void PhysicsStage::Add(RigidBody& body) {
    Impl::Entry& entry = m_impl->EntryFor(body.Object());
    entry.rigid = &body;
    entry.massDirty = true;
    if (entry.body) {
        body.m_body = entry.body;
        entry.body->SetLinearVelocity(ToMetres(body.m_velocity));
    }
}

void PhysicsStage::Remove(RigidBody& body) {
    Impl::Entry* entry = m_impl->Find(body.Object());
    // Ignores a rigid body that is not the one registered for its object.
    if (!entry || entry->rigid != &body) {
        return;
    }
    body.m_velocity = body.Velocity();
    body.m_body = nullptr;
    entry->rigid = nullptr;
    entry->massDirty = true;
    m_impl->DropIfEmpty(*entry);
}

void PhysicsStage::Refresh(RigidBody& body) {
    if (Impl::Entry* entry = m_impl->Find(body.Object())) {
        // Only marks the entry; SyncRigid applies the new settings at the next step.
        entry->massDirty = true;
    }
}

} // namespace engine
