// Physics stage: trigger contacts, forces, drag, trigger switching, leaving objects.
// Real worlds, stepped frame by frame; one frame of 0.02 s is exactly one physics step.

#include "engine/physics/physics_body.h"
#include "engine/physics/physics_stage.h"
#include "engine/scene/log.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

#include "tests/support/NamedCases.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using engine::BoxCollider;
using engine::CircleCollider;
using engine::Collider;
using engine::RigidBody;
using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;
using engine::World;

// Tests turn step counts into time with this: 50 steps are one second, so a body at 250 px/s
// covers 250 px in them.
constexpr float kStep = 0.02f;

// Writes every trigger report it hears as "<own object> begin <other>".
class ContactLog : public engine::Component {
public:
    // Holds a reference, not a copy: the logs of a test write into one shared vector, so its line
    // order is the order in which different objects heard their reports.
    explicit ContactLog(std::vector<std::string>& lines) : m_lines(lines) {}
    void OnTriggerBegin(SceneObject& other) override { Write("begin", other); }
    void OnTriggerStay(SceneObject& other) override { Write("stay", other); }
    void OnTriggerEnd(SceneObject& other) override { Write("end", other); }
    // Optional extra reaction to a begin report; left empty, the log only writes.
    std::function<void(SceneObject&)> onBegin;

private:
    // The line is written before onBegin runs. Reports that the handler itself sets off therefore
    // land after the begin that caused them.
    void Write(const char* kind, SceneObject& other) {
        m_lines.push_back(Object().Name() + " " + kind + " " + other.Name());
        if (onBegin && std::string(kind) == "begin") {
            onBegin(other);
        }
    }
    std::vector<std::string>& m_lines;
};

// Fixture with one world, its physics stage and the shared list of reports. A test places objects
// with Make, moves them, then calls Step and compares the whole list, so both missing and surplus
// reports fail it.
class PhysicsTest : public ::testing::Test {
protected:
    World world;
    // Built from world, so it has to stay declared after it.
    engine::PhysicsStage stage{world};
    std::vector<std::string> lines;

    // Adds a root object with a contact log and a shape reaching 40 px from its centre on each
    // axis: an 80 px box or a circle of radius 40. It gets no RigidBody; tests that need one add
    // it themselves.
    SceneObject& Make(const std::string& name, Vec3 at, bool trigger, bool circle = false) {
        SceneObject& object = world.CreateObject(name);
        object.SetLocalPosition(at);
        // The two branches yield unrelated reference types, so one is cast to the base by hand and
        // the other then converts to it.
        Collider& collider = circle
                                 ? static_cast<Collider&>(object.AddComponent<CircleCollider>(40))
                                 : object.AddComponent<BoxCollider>(Vec2{80, 80});
        collider.SetTrigger(trigger);
        object.AddComponent<ContactLog>(lines);
        return object;
    }

    // Runs one physics step and hands back what was reported in it.
    std::vector<std::string> Step() {
        // Clearing first drops whatever was reported between steps, for example by SetActive. A
        // test that cares about those lines must read them before calling Step. The result is a
        // copy, so the next clear does not touch it.
        lines.clear();
        world.Frame(kStep);
        return lines;
    }
};

using Lines = std::vector<std::string>;

// --- a dragged object over a resting trigger area ----------------------------------------------

struct DragCase {
    const char* name;
    bool draggedTrigger;
    bool areaTrigger;
    // Adds a RigidBody to the dragged object, which the test still moves by setting its position.
    bool draggedRigid;
    // Applies to both shapes, not just the dragged one.
    bool circles;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// DragCase; failures then show the case name instead of raw bytes.
void PrintTo(const DragCase& c, std::ostream* os) {
    *os << c.name;
}

class DragOverArea : public PhysicsTest, public ::testing::WithParamInterface<DragCase> {};

// Follows one contact through its life: nothing while apart, one begin for each side, a stay for
// each side in every step that still overlaps, one end for each side, then silence. The Slot line
// comes first in each pair.
TEST_P(DragOverArea, BeginsStaysAndEndsWithTheOtherObject) {
    const DragCase& c = GetParam();
    SceneObject& area = Make("Slot", {500, 500, 0}, c.areaTrigger, c.circles);
    SceneObject& dragged = Make("Piece", {100, 100, 0}, c.draggedTrigger, c.circles);
    if (c.draggedRigid) {
        dragged.AddComponent<RigidBody>();
    }
    EXPECT_EQ(Step(), Lines{});

    // The centres are now 20 and 10 px apart, well within the 80 px at which two of these shapes
    // meet, and the circles overlap too at about 22 px.
    dragged.SetWorldPosition({520, 490, 0});
    EXPECT_EQ(Step(), (Lines{"Slot begin Piece", "Piece begin Slot"}));
    // Nothing moved since the last step: a stay comes from overlapping, not from motion.
    EXPECT_EQ(Step(), (Lines{"Slot stay Piece", "Piece stay Slot"}));
    dragged.SetWorldPosition({540, 480, 0});
    EXPECT_EQ(Step(), (Lines{"Slot stay Piece", "Piece stay Slot"}));

    dragged.SetWorldPosition({900, 900, 0});
    EXPECT_EQ(Step(), (Lines{"Slot end Piece", "Piece end Slot"}));
    EXPECT_EQ(Step(), Lines{});
    EXPECT_EQ(area.WorldPosition(), (Vec3{500, 500, 0})) << "nobody moves a resting area";
}

// In each case at least one side is a trigger, and that is enough for both sides to hear. The last
// argument turns the case name into the test name, so names may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, DragOverArea,
    ::testing::Values(DragCase{"BothTriggers", true, true, false, false},
                      DragCase{"SolidPieceOverTriggerArea", false, true, false, false},
                      DragCase{"TriggerPieceOverSolidArea", true, false, false, false},
                      DragCase{"RigidPropHeldOverArea", false, true, true, false},
                      DragCase{"CirclesBothTriggers", true, true, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The counterpart of the drag cases: the boxes end up 10 px apart and one has a RigidBody, but
// with no trigger on either side the overlap stays unreported.
TEST_F(PhysicsTest, SolidShapesWithoutTriggerReportNothing) {
    Make("Wall", {500, 500, 0}, false);
    SceneObject& dragged = Make("Piece", {100, 100, 0}, false);
    dragged.AddComponent<RigidBody>();
    Step();
    dragged.SetWorldPosition({510, 500, 0});
    EXPECT_EQ(Step(), Lines{});
}

TEST_F(PhysicsTest, TriggerAreaScalesWithTheObject) {
    SceneObject& area = Make("Slot", {500, 500, 0}, true);
    SceneObject& piece = Make("Piece", {700, 500, 0}, true);
    EXPECT_EQ(Step(), Lines{}) << "80 px boxes 200 px apart";
    // Four times 80 px is 320 px, so the area now spans 340 to 660 and meets the piece, which
    // spans 660 to 740. Edges that just meet are expected to count as touching.
    area.SetLocalScale({4, 1, 1});
    EXPECT_EQ(Step(), (Lines{"Slot begin Piece", "Piece begin Slot"}));
    piece.SetLocalScale({0.5f, 0.5f, 1});
    piece.SetWorldPosition({690, 500, 0}); // area's right edge at 660, piece's left at 670
    EXPECT_EQ(Step(), (Lines{"Slot end Piece", "Piece end Slot"}));
}

// Only the parent moves. The piece keeps its local (100, 100), and with the holder at (400, 400)
// its world position becomes (500, 500), right on the slot. Make creates root objects only, so the
// child is put together by hand.
TEST_F(PhysicsTest, ChildTriggerFollowsItsMovingParent) {
    Make("Slot", {500, 500, 0}, true);
    SceneObject& holder = world.CreateObject("Holder");
    SceneObject& piece = holder.CreateChild("Piece");
    piece.SetLocalPosition({100, 100, 0});
    piece.AddComponent<BoxCollider>(Vec2{80, 80}).SetTrigger(true);
    piece.AddComponent<ContactLog>(lines);
    EXPECT_EQ(Step(), Lines{});
    holder.SetLocalPosition({400, 400, 0});
    EXPECT_EQ(Step(), (Lines{"Slot begin Piece", "Piece begin Slot"}));
}

// --- forces and drag --------------------------------------------------------------------------

struct ForceCase {
    const char* name;
    float mass;
    // Must be positive: the test's tolerances are fractions of the expected speed, and a negative
    // one would make them negative.
    float force;
    float drag;
};

class ForceOnBody : public PhysicsTest, public ::testing::WithParamInterface<ForceCase> {};

// Checks one step against the formula, then ten more without a new force. MassFiveWithDrag: 6000 *
// 0.02 / 5 = 24 px/s, divided by 1 + 0.02 * 1 gives about 23.53 px/s.
TEST_P(ForceOnBody, ChangesVelocityByForceTimesStepOverMassThenDragSlowsIt) {
    const ForceCase& c = GetParam();
    SceneObject& prop = world.CreateObject("Prop");
    prop.SetLocalPosition({960, 540, 0});
    prop.AddComponent<CircleCollider>(50);
    RigidBody& body = prop.AddComponent<RigidBody>();
    body.SetMass(c.mass);
    body.SetDrag(c.drag);
    // A step before any force shows that nothing else, such as gravity, sets the body moving.
    Step();
    EXPECT_EQ(body.Velocity(), (Vec2{0, 0}));

    body.AddForce({c.force, -c.force * 0.5f});
    Step();
    // Drag divides the speed by 1 + step * drag once per step; with a drag of 0 the factor is 1
    // and the speed stays.
    const float damping = 1.0f / (1.0f + kStep * c.drag);
    const float expected = c.force * kStep / c.mass * damping;
    EXPECT_NEAR(body.Velocity().x, expected, expected * 1e-3f);
    EXPECT_NEAR(body.Velocity().y, -expected * 0.5f, expected * 1e-3f);
    // The position already advances by the new speed within the same step, about 0.47 px for
    // MassFiveWithDrag.
    EXPECT_NEAR(prop.WorldPosition().x, 960 + expected * kStep, 1e-2f);

    const float before = prop.WorldPosition().x;
    for (int i = 0; i < 10; ++i) {
        Step();
    }
    // Each further step applies the damping once more: 23.53 px/s falls to about 19.30 after ten.
    // Had the force stayed in effect, the speed would have grown instead.
    const float afterTen = expected * std::pow(damping, 10.0f);
    EXPECT_NEAR(body.Velocity().x, afterTen, expected * 1e-3f) << "the force acted once only";
    EXPECT_GT(prop.WorldPosition().x, before);
}

INSTANTIATE_TEST_SUITE_P(Cases, ForceOnBody,
                         ::testing::Values(ForceCase{"MassOne", 1, 4000, 0},
                                           ForceCase{"MassTwo", 2, 9000, 0},
                                           ForceCase{"MassFiveWithDrag", 5, 6000, 1},
                                           ForceCase{"MassHalfWithDrag", 0.5f, 4000, 3}),
                         test_support::CaseName());

// 50 steps make one second, so the object travels the full velocity: x from 100 to 350, y from 100
// to 0.
TEST_F(PhysicsTest, VelocityIsInPixelsPerSecondAndMovesTheObject) {
    SceneObject& prop = world.CreateObject("Prop");
    prop.SetLocalPosition({100, 100, 7});
    prop.AddComponent<BoxCollider>(Vec2{100, 100});
    RigidBody& body = prop.AddComponent<RigidBody>();
    body.SetVelocity({250, -100});
    for (int i = 0; i < 50; ++i) {
        Step();
    }
    EXPECT_NEAR(prop.WorldPosition().x, 350, 0.5f);
    EXPECT_NEAR(prop.WorldPosition().y, 0, 0.5f);
    EXPECT_EQ(prop.WorldPosition().z, 7) << "depth is the object's own";
}

// A position set from code between steps becomes the start of the next step instead of being
// overwritten by where the simulation had the body. The velocity survives the jump: 100 px/s for
// 0.02 s leads from 960 to 962.
TEST_F(PhysicsTest, CodeMovingARigidBodyWinsOverTheSimulation) {
    SceneObject& prop = world.CreateObject("Prop");
    prop.AddComponent<CircleCollider>(50);
    RigidBody& body = prop.AddComponent<RigidBody>();
    body.SetVelocity({100, 0});
    Step();
    prop.SetWorldPosition({960, 540, 0});
    Step();
    EXPECT_NEAR(prop.WorldPosition().x, 960 + 100 * kStep, 1e-2f);
    EXPECT_NEAR(prop.WorldPosition().y, 540, 1e-2f);
}

// --- switching a collider to a trigger ----------------------------------------------------------

class SwitchToTrigger : public PhysicsTest, public ::testing::WithParamInterface<bool> {};

// The circles start 300 px apart and meet at 80, leaving a gap of 220 px. At 12 px per step the
// mover reaches the other in about 19 steps, so 50 steps leave time for the contact and what
// follows it.
TEST_P(SwitchToTrigger, StopsPushingAndReportsInstead) {
    const bool trigger = GetParam();
    SceneObject& mover = Make("Mover", {300, 500, 0}, false, true);
    SceneObject& resting = Make("Resting", {600, 500, 0}, false, true);
    RigidBody& moving = mover.AddComponent<RigidBody>();
    RigidBody& hit = resting.AddComponent<RigidBody>();
    mover.GetComponent<Collider>()->SetTrigger(trigger);
    moving.SetVelocity({600, 0});
    bool reported = false;
    for (int i = 0; i < 50; ++i) {
        // Step() has to stand left of the ||. The other way round, the first report would
        // short-circuit it and the simulation would stop advancing.
        reported = !Step().empty() || reported;
    }
    if (trigger) {
        // As a trigger the mover passes through, so the other body must be exactly where and as it
        // was, without any tolerance.
        EXPECT_EQ(hit.Velocity(), (Vec2{0, 0}));
        EXPECT_EQ(resting.WorldPosition(), (Vec3{600, 500, 0}));
        EXPECT_TRUE(reported);
    } else {
        EXPECT_GT(hit.Velocity().x, 100);
        EXPECT_GT(resting.WorldPosition().x, 650);
        EXPECT_FALSE(reported);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SwitchToTrigger, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Trigger" : "Solid"; });

// The wall has no RigidBody, yet it blocks and does not budge. Unhindered, the mover would get
// from 300 to 900 in these 50 steps.
TEST_F(PhysicsTest, ObjectWithSolidColliderOnlyStandsLikeAWall) {
    Make("Wall", {600, 500, 0}, false);
    SceneObject& mover = Make("Mover", {300, 500, 0}, false, true);
    RigidBody& moving = mover.AddComponent<RigidBody>();
    moving.SetVelocity({600, 0});
    for (int i = 0; i < 50; ++i) {
        Step();
    }
    // The mover's centre stops where the radius of 40 meets the wall's half width of 40, at 520;
    // the extra 1 allows for slight overlap.
    EXPECT_LT(mover.WorldPosition().x, 600 - 40 - 40 + 1);
    EXPECT_EQ(world.FindPath("Wall")->WorldPosition(), (Vec3{600, 500, 0}));
}

// --- objects that leave while touching ----------------------------------------------------------

struct LeaveCase {
    const char* name;
    // Run between two steps while the piece touches the slot.
    std::function<void(SceneObject& piece)> leave;
    std::function<void(SceneObject& piece)> comeBack; // empty: the piece is gone for good
};

void PrintTo(const LeaveCase& c, std::ostream* os) {
    *os << c.name;
}

class LeaveWhileTouching : public PhysicsTest, public ::testing::WithParamInterface<LeaveCase> {};

// The partner must hear the end at once, during the leaving itself, and the piece that leaves
// hears nothing. The piece hangs under a holder so that cases can also make it leave through its
// parent.
TEST_P(LeaveWhileTouching, EndsTheContactForThePartnerOnly) {
    const LeaveCase& c = GetParam();
    Make("Slot", {500, 500, 0}, true);
    SceneObject& holder = world.CreateObject("Holder");
    SceneObject& piece = holder.CreateChild("Piece");
    piece.SetLocalPosition({510, 500, 0});
    piece.AddComponent<BoxCollider>(Vec2{80, 80}).SetTrigger(true);
    piece.AddComponent<ContactLog>(lines);
    EXPECT_EQ(Step(), (Lines{"Slot begin Piece", "Piece begin Slot"}));

    // The begin lines of the last step are still in the list; without this they would mix with
    // what leaving reports.
    lines.clear();
    c.leave(piece);
    EXPECT_EQ(lines, (Lines{"Slot end Piece"}));
    EXPECT_EQ(Step(), Lines{});
    // The pair must be forgotten as well, not merely silent.
    EXPECT_EQ(stage.TouchingCount(), 0);
    // Where this is empty the piece has been freed, and the reference to it must not be used any
    // more.
    if (c.comeBack) {
        c.comeBack(piece);
        // Coming back counts as a new contact: a begin, not a stay.
        EXPECT_EQ(Step(), (Lines{"Slot begin Piece", "Piece begin Slot"}));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LeaveWhileTouching,
    ::testing::Values(LeaveCase{"Deactivated", [](SceneObject& p) { p.SetActive(false); },
                                [](SceneObject& p) { p.SetActive(true); }},
                      LeaveCase{"ParentDeactivated",
                                [](SceneObject& p) { p.Parent()->SetActive(false); },
                                [](SceneObject& p) { p.Parent()->SetActive(true); }},
                      LeaveCase{"Destroyed",
                                [](SceneObject& p) {
                                    p.Destroy();
                                    p.GetWorld().Frame(
                                        0); // the flush frees it; no physics step in 0 s
                                },
                                {}},
                      LeaveCase{"ColliderDeactivatedWithParentDestroyed",
                                [](SceneObject& p) {
                                    // The piece goes down with its parent. It may still be used to
                                    // reach the world here, because objects are freed only by the
                                    // flush inside Frame.
                                    p.Parent()->Destroy();
                                    p.GetWorld().Frame(0);
                                },
                                {}}),
    [](const auto& info) { return std::string(info.param.name); });

// One frame holds both halves: the physics step reports a normal stay to both sides, then the
// flush removes the piece and only the slot hears the end. The one body left is the slot's.
TEST_F(PhysicsTest, DestroyPendingObjectStillTouchesUntilTheFlush) {
    Make("Slot", {500, 500, 0}, true);
    SceneObject& piece = Make("Piece", {510, 500, 0}, true);
    Step();
    piece.Destroy(); // in a frame's early steps: its physics step still sees it
    EXPECT_EQ(Step(), (Lines{"Slot stay Piece", "Piece stay Slot", "Slot end Piece"}));
    EXPECT_EQ(stage.BodyCount(), 1);
}

// The slot hears first and switches the piece off in the middle of reporting. Its end therefore
// follows at once, and the piece, by then inactive, never gets its own begin.
TEST_F(PhysicsTest, HandlerThatDeactivatesThePartnerInBeginEndsTheContactCleanly) {
    SceneObject& slot = Make("Slot", {500, 500, 0}, true);
    SceneObject& piece = Make("Piece", {100, 100, 0}, true);
    slot.GetComponent<ContactLog>()->onBegin = [](SceneObject& other) { other.SetActive(false); };
    Step();
    piece.SetWorldPosition({500, 500, 0});
    EXPECT_EQ(Step(), (Lines{"Slot begin Piece", "Slot end Piece"}));
    EXPECT_EQ(Step(), Lines{});
}

TEST_F(PhysicsTest, EveryActiveComponentOfBothObjectsHears) {
    Make("Slot", {500, 500, 0}, true);
    SceneObject& piece = Make("Piece", {100, 100, 0}, true);
    // A second log on the same object. Reports go to components, so the piece's line appears twice
    // while the slot, with one log, writes one.
    piece.AddComponent<ContactLog>(lines);
    Step();
    piece.SetWorldPosition({500, 500, 0});
    EXPECT_EQ(Step(), (Lines{"Slot begin Piece", "Piece begin Slot", "Piece begin Slot"}));
}

// Neither object is given a position, so both sit at the same default one and overlap from the
// start. The stage is made last and still has to find them.
TEST_F(PhysicsTest, StageMadeAfterTheSceneTakesInLiveColliders) {
    World other;
    SceneObject& a = other.CreateObject("A");
    a.AddComponent<BoxCollider>(Vec2{50, 50}).SetTrigger(true);
    a.AddComponent<ContactLog>(lines);
    SceneObject& b = other.CreateObject("B");
    b.AddComponent<BoxCollider>(Vec2{50, 50});
    b.AddComponent<RigidBody>();
    engine::PhysicsStage late(other);
    other.Frame(kStep);
    // B has a collider and a RigidBody but counts as one body.
    EXPECT_EQ(late.BodyCount(), 2);
    // Only A carries a log, so B's side of the contact leaves no line.
    EXPECT_EQ(lines, (Lines{"A begin B"}));
}

// A plain TEST, since the fixture would bring a stage along.
TEST(PhysicsWithoutStage, EachColliderAndBodySaysOnceThatTheWorldHasNoStage) {
    engine::LogCapture log;
    World world;
    SceneObject& slot = world.CreateObject("Slot");
    slot.AddComponent<BoxCollider>().SetTrigger(true);
    SceneObject& piece = world.CreateObject("Piece");
    piece.AddComponent<RigidBody>();
    // Switching the slot off and on again must not repeat its message.
    for (int i = 0; i < 2; ++i) {
        slot.SetActive(false);
        slot.SetActive(true);
    }
    world.Frame(kStep);
    // One line from the collider and one from the body; the total also rules out any other
    // message, including from the frame.
    EXPECT_EQ(log.Lines().size(), 2U);
    EXPECT_EQ(log.CountContaining("Collider on \"Slot\" needs the physics stage"), 1);
    EXPECT_EQ(log.CountContaining("RigidBody on \"Piece\" needs the physics stage"), 1);
}

} // namespace
