#include "MissingStore.h"
#include "StageFixture.h"
#include "tests/support/DrawnOrder.h"

#include "game/props/PropController.h"
#include "game/props/PropsGameController.h"
#include "game/props/PropsScene.h"

#include "engine/draw/animator.h"
#include "engine/draw/image.h"
#include "engine/draw/particle_emitter.h"
#include "engine/draw/sprite.h"
#include "engine/physics/physics_body.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <string>

namespace {

constexpr engine::Vec2 kBodyCentre{960, 540};

float Distance(engine::Vec2 a, engine::Vec2 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

class PropsTest : public StageTest {
protected:
    explicit PropsTest(Content content = Content::None) : StageTest(content) {}

    /// Places the four pieces through the bus and runs until the props stage has started;
    /// returns the game time of its start.
    double StartProps() {
        for (int n = 1; n <= 4; ++n) {
            EventManager::TriggerEvent("PuzzlePiceInPlace",
                                       EventPayload::TextMap{{0, "Slot" + std::to_string(n)}});
        }
        driver.Frames(2);
        return driver.world.Time().now;
    }
    /// Runs until the prop of that name has been released.
    void AwaitProp(int n) {
        for (int i = 0; i < 60 * 15 && !Find(n); ++i) {
            driver.Frames(1);
        }
        ASSERT_NE(Find(n), nullptr) << "Prop" << n;
        driver.Frames(1); // its start
    }
    PropController* Find(int n) const {
        for (PropController* prop : driver.world.FindAllActive<PropController>()) {
            if (prop->Object().Name() == "Prop" + std::to_string(n)) {
                return prop;
            }
        }
        return nullptr;
    }
    PropController& Prop(int n) const {
        PropController* prop = Find(n);
        if (prop == nullptr) {
            throw std::runtime_error("no prop " + std::to_string(n));
        }
        return *prop;
    }
    engine::Vec2 At(int n) const { return Prop(n).Object().WorldPosition().XY(); }
    /// Presses on a prop and moves the finger to a point, still down.
    void HoldProp(int n, engine::Vec2 to) {
        Down(At(n));
        MoveTo(to);
    }
    std::vector<engine::Vec2> Spots() const {
        std::vector<engine::Vec2> spots;
        for (int i = 0; i < 4; ++i) {
            spots.push_back(Where("GOPropsPanel/Spot" + std::to_string(i)));
        }
        return spots;
    }
};

// --- release ---------------------------------------------------------------------------------

TEST_F(PropsTest, SevenPropsComeOnScheduleAtTheirSpotsEachWithABlop) {
    Visit(2);
    const double start = StartProps();
    const std::array<double, 7> times{1.0, 2.5, 4.5, 6.2, 8.2, 9.9, 10.9};
    const std::array<std::size_t, 7> spots{0, 1, 2, 3, 1, 0, 3};
    int seen = 0;
    while (driver.world.Time().now < start + 12) {
        driver.Frames(1);
        if (PropController* prop = Find(seen + 1)) {
            const auto i = static_cast<std::size_t>(seen);
            EXPECT_NEAR(driver.world.Time().now - start, times[i], 1.5 * kFrame)
                << "Prop" << seen + 1;
            const engine::Vec2 spot = Spots()[spots[i]];
            EXPECT_EQ(prop->Object().WorldPosition().XY(), spot) << "Prop" << seen + 1;
            EXPECT_EQ(prop->Object().Parent(), &driver.Object("GOPropsPanel"));
            ++seen;
        }
    }
    EXPECT_EQ(seen, 7);
    std::vector<double> blops;
    for (const Heard& h : journal) {
        if (h.line == "PlaySound 0 0.4") {
            blops.push_back(h.time - start);
        }
    }
    ASSERT_EQ(blops.size(), 7U);
    for (std::size_t i = 0; i < 7; ++i) {
        EXPECT_NEAR(blops[i], times[i], 1.5 * kFrame) << i;
    }
    driver.Seconds(10);
    EXPECT_EQ(driver.world.FindAllActive<PropController>().size(), 7U);
    EXPECT_EQ(Count("PlaySound 0 0.4"), 7);
}

// The overview and a number past the last body release nothing, even with the panel shown.
TEST_F(PropsTest, NoBodyReleasesNoProps) {
    for (int body : {0, 13}) {
        Visit(body);
        driver.Object("GOPropsPanel").SetActive(true);
        driver.Seconds(12);
        EXPECT_TRUE(driver.world.FindAllActive<PropController>().empty()) << body;
        EXPECT_EQ(Count("PlaySound 0 0.4"), 0) << body;
    }
}

// --- placing ---------------------------------------------------------------------------------

TEST_F(PropsTest, APropLetGoOnTheBodySticksToItAndSparkles) {
    Visit(2);
    StartProps();
    AwaitProp(1);
    HoldProp(1, kBodyCentre + engine::Vec2{40, -30});
    PropController& prop = Prop(1);
    EXPECT_TRUE(prop.boolColliding);
    EXPECT_FALSE(prop.boolDisableProp);
    EXPECT_EQ(Count("PropInPlace Prop1"), 0);
    const engine::Vec2 before = At(1);
    Up();
    driver.Frames(2);
    EXPECT_TRUE(prop.boolDisableProp);
    EXPECT_EQ(Count("PropInPlace Prop1"), 1);
    EXPECT_EQ(Count("PlaySound 32 0.3"), 1);
    EXPECT_EQ(prop.Object().Parent(), driver.Object("GOPlanet").Child(0));
    EXPECT_TRUE(prop.collider2D->IsTrigger());
    EXPECT_EQ(prop.animator->GetInteger("intAnimate"), 0);
    EXPECT_TRUE(prop.particleSystem->IsPlaying());
    driver.Seconds(0.8);
    EXPECT_TRUE(prop.particleSystem->IsPlaying());
    driver.Seconds(0.15);
    EXPECT_FALSE(prop.particleSystem->IsPlaying());
    // Once the body's punch is over it is where it was let go, give or take the one physics
    // step of the release's push, and no later push moves it.
    driver.Seconds(1);
    const engine::Vec2 placed = At(1);
    EXPECT_LT(Distance(placed, before), 4.0F);
    driver.Seconds(5.5);
    EXPECT_EQ(Count("PropInPlace Prop1"), 1);
    EXPECT_EQ(At(1), placed);
}

// Props drift across the body by themselves, and a lost one comes back at the centre, on the
// body: one grabbed there already touches it. Let go on the body it is placed; carried off the
// body and let go there it drifts on, as any other.
struct GrabOnBodyCase {
    const char* name;
    bool carriedOffScreenFirst; // else it drifted onto the body by itself
    engine::Vec2 letGo;         // from the body's centre
    bool placed;
};

void PrintTo(const GrabOnBodyCase& c, std::ostream* os) {
    *os << c.name;
}

class GrabOnBody : public PropsTest, public ::testing::WithParamInterface<GrabOnBodyCase> {};

TEST_P(GrabOnBody, APropGrabbedWhileTouchingTheBodyFollowsThePlacingRules) {
    const GrabOnBodyCase& c = GetParam();
    Visit(2);
    StartProps();
    AwaitProp(1);
    if (c.carriedOffScreenFirst) {
        HoldProp(1, {-60, 700});
        Up();
        ASSERT_LT(Distance(At(1), kBodyCentre), 20.0F);
    } else {
        Prop(1).Object().SetWorldPosition({kBodyCentre.x - 150, kBodyCentre.y + 120, 0});
    }
    driver.Frames(3); // a physics step sees it on the body
    ASSERT_FALSE(Prop(1).boolColliding);
    HoldProp(1, kBodyCentre + c.letGo);
    Up();
    driver.Frames(2);
    EXPECT_EQ(Prop(1).boolDisableProp, c.placed);
    EXPECT_EQ(Count("PropInPlace Prop1"), c.placed ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Game, GrabOnBody,
    ::testing::Values(GrabOnBodyCase{"BackAtTheCentreLetGoThere", true, {30, -40}, true},
                      GrabOnBodyCase{"DriftedOnLetGoOnTheBody", false, {-90, 60}, true},
                      GrabOnBodyCase{"BackAtTheCentreCarriedOff", true, {460, 360}, false},
                      GrabOnBodyCase{"DriftedOnCarriedOff", false, {-500, -330}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PropsTest, APropDraggedAcrossTheBodyAndLetGoOutsideDriftsOn) {
    Visit(2);
    StartProps();
    AwaitProp(1);
    HoldProp(1, kBodyCentre);
    EXPECT_TRUE(Prop(1).boolColliding);
    const engine::Vec2 outside{1420, 900};
    MoveTo(outside);
    EXPECT_FALSE(Prop(1).boolColliding);
    Up();
    driver.Frames(3);
    PropController& prop = Prop(1);
    EXPECT_FALSE(prop.boolDisableProp);
    EXPECT_EQ(prop.Object().Parent(), &driver.Object("GOPropsPanel"));
    EXPECT_GT(Distance(prop.rb->Velocity(), {0, 0}), 0.0F);
    EXPECT_TRUE(prop.coroutineRendom.IsRunning());
    // Drifting onto the body without a finger does not place it either.
    prop.Object().SetWorldPosition({kBodyCentre.x, kBodyCentre.y, 0});
    driver.Seconds(1);
    EXPECT_FALSE(prop.boolDisableProp);
    EXPECT_EQ(Count("PropInPlace Prop1"), 0);
}

TEST_F(PropsTest, APropThatNeverTouchedTheBodyWhileHeldIsNotPlacedThere) {
    Visit(2);
    StartProps();
    AwaitProp(2);
    HoldProp(2, {1300, 900});
    Up();
    Prop(2).Object().SetWorldPosition({kBodyCentre.x, kBodyCentre.y, 0});
    driver.Seconds(0.5);
    EXPECT_FALSE(Prop(2).boolColliding);
    EXPECT_FALSE(Prop(2).boolDisableProp);
}

TEST_F(PropsTest, ATapOnAPlacedPropSparklesAgainAndDoesNotMoveIt) {
    Visit(2);
    StartProps();
    AwaitProp(1);
    HoldProp(1, kBodyCentre + engine::Vec2{-60, 50});
    Up();
    driver.Seconds(2); // the body's punch is over
    PropController& prop = Prop(1);
    ASSERT_TRUE(prop.boolDisableProp);
    ASSERT_FALSE(prop.particleSystem->IsPlaying());
    const engine::Vec2 placed = At(1);
    Down(placed);
    EXPECT_EQ(Count("PlaySound 32 0.3"), 2);
    EXPECT_TRUE(prop.particleSystem->IsPlaying());
    MoveTo(placed + engine::Vec2{200, 150});
    Up();
    driver.Seconds(1);
    EXPECT_EQ(At(1), placed);
    EXPECT_FALSE(prop.particleSystem->IsPlaying());
    EXPECT_EQ(Count("PropInPlace Prop1"), 1);
    EXPECT_EQ(Count("PlaySound 32 0.3"), 2);
}

// Attached to the body's first child, a placed prop flies with the body to the anagram.
TEST_F(PropsTest, APlacedPropMovesWithTheBody) {
    Visit(2);
    StartProps();
    AwaitProp(1);
    HoldProp(1, kBodyCentre + engine::Vec2{-80, -60});
    Up();
    driver.Seconds(2);
    ASSERT_TRUE(Prop(1).boolDisableProp);
    const engine::Vec2 onBody = At(1) - Where("GOPlanet");
    driver.Tap("GOButtonDone");
    driver.Seconds(1);
    EXPECT_TRUE(driver.Object("GOAnagramPanel").ActiveSelf());
    EXPECT_GT(Distance(Where("GOPlanet"), kBodyCentre), 100.0F);
    EXPECT_LT(Distance(At(1) - Where("GOPlanet"), onBody), 1.0F);
}

// Dropped at the top edge of the body while it swells in its punch for the prop before, a prop
// sits further out than the body's resting reach; the flight to the anagram, punched again by
// the seventh prop, carries it past the top of the screen, and it stays on its place there.
TEST_F(PropsTest, APlacedPropStaysOnTheBodyWhenTheBodyCarriesItPastTheEdge) {
    Visit(2);
    StartProps();
    AwaitProp(1);
    HoldProp(1, kBodyCentre + engine::Vec2{0, 350});
    ASSERT_FALSE(Prop(1).boolColliding);
    const auto anotherPropPlaced = [] {
        EventManager::TriggerEvent("PropInPlace", EventPayload::TextMap{{0, "PropElsewhere"}});
    };
    anotherPropPlaced(); // the body's punch makes it reach the prop
    for (int i = 0; i < 30 && !Prop(1).boolColliding; ++i) {
        driver.Frames(1);
    }
    ASSERT_TRUE(Prop(1).boolColliding);
    Up();
    driver.Frames(2);
    ASSERT_TRUE(Prop(1).boolDisableProp);
    driver.Seconds(2); // the punch is over
    const engine::Vec2 onBody = At(1) - Where("GOPlanet");
    for (int n = 3; n <= 7; ++n) {
        anotherPropPlaced();
    }
    ASSERT_TRUE(driver.Object("GOAnagramPanel").ActiveSelf());
    float highest = 0;
    for (int i = 0; i < 120; ++i) {
        driver.Frames(1);
        highest = std::max(highest, At(1).y);
    }
    EXPECT_GT(highest, 1080.0F); // it did leave the screen for a moment
    EXPECT_LT(Distance(At(1) - Where("GOPlanet"), onBody), 1.0F);
    EXPECT_FALSE(Prop(1).boolOutOfView);
}

// The spots lie near the corners of the canvas; a prop waiting there touches neither the body
// nor the home and Done buttons.
TEST_F(PropsTest, TheSpotsAreClearOfTheBodyAndTheButtons) {
    Visit(2);
    const auto rect = [&](std::string_view path) {
        const engine::Quad q = driver.Object(path).GetComponent<engine::Drawable>()->WorldQuad();
        return engine::Rect{q[0].x, q[0].y, q[2].x - q[0].x, q[2].y - q[0].y};
    };
    const auto overlap = [](engine::Rect a, engine::Rect b) {
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
               b.y < a.y + a.height;
    };
    const float side = 180;       // the item picture
    const float reach = 230 + 80; // the body's trigger radius plus the prop's
    for (const engine::Vec2 spot : Spots()) {
        const engine::Rect prop{spot.x - side / 2, spot.y - side / 2, side, side};
        EXPECT_GE(prop.x, 40.0F);
        EXPECT_GE(prop.y, 40.0F);
        EXPECT_LE(prop.x + prop.width, 1880.0F);
        EXPECT_LE(prop.y + prop.height, 1040.0F);
        EXPECT_GT(Distance(spot, kBodyCentre), reach);
        EXPECT_FALSE(overlap(prop, rect("BtnHome"))) << spot.x << "," << spot.y;
        driver.Object("GOButtonDone").SetLocalScale({1.05F, 1.05F, 1});
        EXPECT_FALSE(overlap(prop, rect("GOButtonDone"))) << spot.x << "," << spot.y;
    }
}

// A placed prop settles at once: its held animation stops, it squashes a little (wider and
// flatter) and comes to rest at its own size, also when it was let go while the body was still
// swelling in its punch for the prop before.
TEST_F(PropsTest, APlacedPropSettlesAndKeepsItsOwnSize) {
    Visit(2);
    StartProps();
    AwaitProp(2);
    HoldProp(1, kBodyCentre + engine::Vec2{-70, 40});
    Up();
    driver.Frames(2);
    ASSERT_TRUE(Prop(1).boolDisableProp);
    float widest = 1;
    float flattest = 1;
    for (int i = 0; i < 20; ++i) {
        const engine::Vec3 own = Prop(1).Object().LocalScale();
        widest = std::max(widest, own.x);
        flattest = std::min(flattest, own.y);
        driver.Frames(1);
    }
    EXPECT_GT(widest, 1.05F);
    EXPECT_LT(flattest, 0.95F);
    // The second prop lands while the body is in the first one's punch.
    HoldProp(2, kBodyCentre + engine::Vec2{80, -60});
    Up();
    driver.Frames(2);
    ASSERT_TRUE(Prop(2).boolDisableProp);
    driver.Seconds(2.5); // every punch is over
    for (const int n : {1, 2}) {
        PropController& prop = Prop(n);
        const engine::Vec3 drawn = prop.Object().WorldScale();
        EXPECT_NEAR(drawn.x, 1, 1e-4) << n;
        EXPECT_NEAR(drawn.y, 1, 1e-4) << n;
        EXPECT_EQ(prop.animator->GetInteger("intAnimate"), 0) << n;
        const engine::SceneObject& item = *prop.Object().Child(0);
        EXPECT_EQ(item.LocalRotation(), 0) << n;
        EXPECT_EQ(item.LocalScale().x, 1) << n;
        EXPECT_EQ(item.LocalPosition(), (engine::Vec3{})) << n;
    }
}

// Where props lie in the draw order: drifting ones behind the body, so they never cover the
// face's eyes; a held one over everything; a placed one on the body, under its face.
TEST_F(PropsTest, DriftingPropsPassBehindTheBodyAndAHeldOneIsDrawnOverEverything) {
    Visit(2);
    StartProps();
    AwaitProp(2);
    driver.Seconds(1.5); // the body's face is shown
    using test_support::DrawnAt;
    const auto order = [this] { return test_support::DrawnOrder(driver.world); };
    const engine::SceneObject* body = &driver.Object("GOPlanet");
    const engine::SceneObject* eye = driver.Object("GOPlanet").FindPath("GOFace/GOEyeL");
    ASSERT_NE(eye, nullptr);
    const engine::SceneObject* item1 = Prop(1).Object().Child(0);
    const engine::SceneObject* item2 = Prop(2).Object().Child(0);
    const auto drifting = order();
    EXPECT_LT(DrawnAt(drifting, *item1), DrawnAt(drifting, *body));
    EXPECT_LT(DrawnAt(drifting, *item2), DrawnAt(drifting, *eye));

    Down(At(1));
    MoveTo(kBodyCentre + engine::Vec2{-40, 60});
    const auto held = order();
    const engine::SceneObject* home = &driver.Object("BtnHome");
    for (const engine::SceneObject* other : {body, eye, item2, home}) {
        EXPECT_GT(DrawnAt(held, *item1), DrawnAt(held, *other)) << other->Name();
    }
    Up();
    driver.Frames(2);
    ASSERT_TRUE(Prop(1).boolDisableProp);
    const auto placed = order();
    EXPECT_GT(DrawnAt(placed, *item1), DrawnAt(placed, *body));
    EXPECT_LT(DrawnAt(placed, *item1), DrawnAt(placed, *eye));
    EXPECT_LT(DrawnAt(placed, *item2), DrawnAt(placed, *body));
}

// --- out of view -----------------------------------------------------------------------------

TEST_F(PropsTest, APropDraggedOffTheScreenComesBackToTheCentreAndTheDragEnds) {
    Visit(2);
    StartProps();
    AwaitProp(1);
    HoldProp(1, {-60, 700});
    PropController& prop = Prop(1);
    EXPECT_FALSE(prop.boolPointerDown);
    EXPECT_LT(Distance(At(1), kBodyCentre), 10.0F);
    EXPECT_TRUE(prop.coroutineRendom.IsRunning());
    const engine::Vec2 back = At(1);
    MoveTo({300, 300});
    EXPECT_GT(Distance(At(1), {300, 300}), 300.0F); // no longer follows the finger
    EXPECT_LT(Distance(At(1), back), 20.0F);
    Up();
    EXPECT_FALSE(prop.boolDisableProp);
}

TEST_F(PropsTest, APropPushedOffTheScreenComesBackOnceWithANewPush) {
    Visit(2);
    StartProps();
    AwaitProp(1);
    PropController& prop = Prop(1);
    prop.rb->SetVelocity({6000, 0});
    driver.Frames(30);
    EXPECT_LT(Distance(At(1), kBodyCentre), 120.0F);
    EXPECT_FALSE(prop.boolOutOfView);
    const float speed = Distance(prop.rb->Velocity(), {0, 0});
    EXPECT_GT(speed, 0.0F);
    EXPECT_LT(speed, 300.0F);
    EXPECT_FALSE(prop.boolDisableProp);
}

// --- holding ---------------------------------------------------------------------------------

struct ShapeCase {
    const char* name;
    engine::Vec2 screen;
    float offset;
};

void PrintTo(const ShapeCase& c, std::ostream* os) {
    *os << c.name;
}

class PropOffset : public PropsTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(PropOffset, AHeldPropSitsOffsetAboveTheFingerByTheScreensShape) {
    Visit(2, GetParam().screen);
    StartProps();
    AwaitProp(1);
    const engine::Vec2 finger{500, 480};
    HoldProp(1, finger);
    EXPECT_EQ(Prop(1).Offset, GetParam().offset);
    EXPECT_LT(Distance(At(1), finger + engine::Vec2{0, GetParam().offset}), 0.01F);
}

INSTANTIATE_TEST_SUITE_P(Game, PropOffset,
                         ::testing::Values(ShapeCase{"Landscape", {1920, 1080}, 0},
                                           ShapeCase{"OneAndAHalfTall", {1080, 1620}, 55},
                                           ShapeCase{"TwoAndAQuarterTall", {1000, 2250}, 110}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PropsTest, EachPressDrawsOneOfFourHeldAnimationsAndReleaseStopsIt) {
    Visit(2);
    StartProps();
    AwaitProp(1);
    std::set<int> drawn;
    for (int i = 0; i < 24; ++i) {
        Down(At(1));
        const int value = Prop(1).animator->GetInteger("intAnimate");
        EXPECT_GE(value, 1) << i << " at " << At(1).x << "," << At(1).y;
        EXPECT_LE(value, 4);
        drawn.insert(value);
        Up();
        EXPECT_EQ(Prop(1).animator->GetInteger("intAnimate"), 0);
    }
    EXPECT_EQ(drawn.size(), 4U);
}

// A finger can land on a prop in the frame it is released, before the prop's own first frame:
// it is held from then on like any other, with a held animation and no pushes until let go.
TEST_F(PropsTest, APropPressedAsItAppearsIsHeldWithoutPushes) {
    Visit(2);
    StartProps();
    for (int i = 0; i < 60 * 3 && !Find(1); ++i) {
        driver.Frames(1);
    }
    ASSERT_NE(Find(1), nullptr);
    Down(At(1));
    PropController& prop = Prop(1);
    ASSERT_TRUE(prop.boolPointerDown);
    const int held = prop.animator->GetInteger("intAnimate");
    EXPECT_GE(held, 1);
    EXPECT_LE(held, 4);
    const engine::Vec2 finger{700, 800};
    MoveTo(finger);
    driver.Seconds(6); // longer than the time between pushes
    EXPECT_FALSE(prop.coroutineRendom.IsRunning());
    EXPECT_EQ(prop.rb->Velocity(), (engine::Vec2{0, 0}));
    EXPECT_LT(Distance(At(1), finger), 0.01F);
    Up();
    driver.Frames(2);
    EXPECT_TRUE(prop.coroutineRendom.IsRunning());
    EXPECT_GT(Distance(prop.rb->Velocity(), {0, 0}), 0.0F);
    EXPECT_EQ(prop.animator->GetInteger("intAnimate"), 0);
}

// Wiggle and spin turn (differently), bounce moves, pulse grows; each leaves the rest alone.
TEST_F(PropsTest, TheFourHeldAnimationsAreDistinct) {
    Visit(2);
    StartProps();
    AwaitProp(1);
    engine::Animator& animator = *Prop(1).animator;
    engine::SceneObject& item = *Prop(1).Object().Child(0);
    struct Pose {
        engine::Vec3 position;
        float scale;
        float rotation;
    };
    std::array<Pose, 5> poses{};
    for (int value = 0; value <= 4; ++value) {
        animator.SetInteger("intAnimate", value);
        driver.Seconds(0.3);
        poses[static_cast<std::size_t>(value)] = {item.LocalPosition(), item.LocalScale().x,
                                                  item.LocalRotation()};
        animator.SetInteger("intAnimate", 0);
        driver.Frames(1);
    }
    const Pose& rest = poses[0];
    EXPECT_NE(poses[1].rotation, rest.rotation);
    EXPECT_NE(poses[3].rotation, rest.rotation);
    EXPECT_GT(std::abs(poses[3].rotation - poses[1].rotation), 30.0F);
    EXPECT_GT(poses[2].position.y, rest.position.y + 5);
    EXPECT_GT(poses[4].scale, rest.scale + 0.05F);
    for (int value : {1, 3}) {
        EXPECT_EQ(poses[static_cast<std::size_t>(value)].position, rest.position) << value;
        EXPECT_EQ(poses[static_cast<std::size_t>(value)].scale, rest.scale) << value;
    }
    EXPECT_EQ(poses[2].rotation, rest.rotation);
    EXPECT_EQ(poses[2].scale, rest.scale);
    EXPECT_EQ(poses[4].rotation, rest.rotation);
    EXPECT_EQ(poses[4].position, rest.position);
}

// --- drift -----------------------------------------------------------------------------------

// Over many games: pushes are gentle, and a prop left alone stays in view between pushes but
// for rare strong pushes straight at an edge.
TEST_F(PropsTest, PropsDriftGentlyAndStayInView) {
    int resets = 0;
    int propsSeen = 0;
    float fastest = 0;
    float travelled = 0;
    for (std::uint64_t seed = 1; seed <= 6; ++seed) {
        Visit(2, {1920, 1080}, seed);
        const double start = StartProps();
        std::map<const PropController*, engine::Vec2> last;
        while (driver.world.Time().now < start + 16) {
            driver.Frames(1);
            for (PropController* prop : driver.world.FindAllActive<PropController>()) {
                const engine::Vec2 at = prop->Object().WorldPosition().XY();
                if (auto it = last.find(prop); it != last.end()) {
                    const float step = Distance(at, it->second);
                    if (prop->boolOutOfView) {
                        ++resets;
                    } else {
                        travelled += step;
                    }
                }
                const auto* body = prop->Object().GetComponent<engine::RigidBody>();
                fastest = std::max(fastest, Distance(body->Velocity(), {0, 0}));
                last[prop] = at;
            }
        }
        propsSeen += static_cast<int>(last.size());
    }
    EXPECT_EQ(propsSeen, 6 * 7);
    EXPECT_LT(fastest, 200.0F);
    EXPECT_GT(travelled / static_cast<float>(propsSeen), 100.0F); // they do drift
    EXPECT_LE(resets, 2);
    RecordProperty("fastest", std::to_string(fastest));
    RecordProperty("travelled", std::to_string(travelled / static_cast<float>(propsSeen)));
    RecordProperty("resets", resets);
}

// --- pictures --------------------------------------------------------------------------------

class PropPictures : public PropsTest {
protected:
    PropPictures() : PropsTest(Content::Cooked) {}
};

TEST_F(PropPictures, EachPropShowsTheItemPictureItDrew) {
    Visit(2);
    StartProps();
    AwaitProp(7);
    driver.Frames(1);
    for (int n = 1; n <= 7; ++n) {
        const PropController& prop = Prop(n);
        ASSERT_GE(prop.ItemNumber(), 1) << n;
        ASSERT_LE(prop.ItemNumber(), 20) << n;
        const engine::Sprite item = engine::LoadSprite(
            driver.world.Resources(), "Items/imgitem" + std::to_string(prop.ItemNumber()));
        ASSERT_TRUE(item) << n;
        EXPECT_EQ(prop.propImage->GetSprite().texture, item.texture) << n;
    }
}

// A prop is released inside a frame and draws its item at its own first frame, the next one:
// in between it must not be drawn as a bare white square.
TEST_F(PropPictures, NoPropIsEverDrawnWithoutItsPicture) {
    Visit(2);
    const double start = StartProps();
    int checked = 0;
    while (driver.world.Time().now < start + 12) {
        driver.Frames(1);
        for (PropController* prop : driver.world.FindAllActive<PropController>()) {
            const auto& image = *prop->Object().FindChild("Item")->GetComponent<engine::Image>();
            const bool drawn = image.IsEnabled() && image.GetColor().a > 0;
            EXPECT_FALSE(drawn && !image.GetSprite().texture)
                << prop->Object().Name() << " at " << driver.world.Time().now - start << " s";
            ++checked;
        }
    }
    EXPECT_GT(checked, 0);
    EXPECT_EQ(driver.world.FindAllActive<PropController>().size(), 7U);
    for (PropController* prop : driver.world.FindAllActive<PropController>()) {
        EXPECT_EQ(prop->Object().FindChild("Item")->GetComponent<engine::Image>()->GetColor().a,
                  1.0F)
            << prop->Object().Name();
    }
}

TEST(PropTemplate, KeepsTheDefaultPushesWithItsTunedMassAndDrag) {
    const game::props::Drift drift = game::props::TemplateDrift();
    EXPECT_EQ(drift.minForce, 4000);
    EXPECT_EQ(drift.maxForce, 9000);
    EXPECT_GT(drift.mass, 0);
    EXPECT_GT(drift.drag, 0);
}

// --- without the settings store ---------------------------------------------------------------

// A scene built without the store cannot know the body: it says which service is missing, once,
// and releases no props onto a body it does not know.
TEST(PropsWithoutStore, SaysOnceThatTheStoreIsMissingAndReleasesNothing) {
    DataFolder data;
    gameDataSerialize record = gameDataSerialize::FirstRunDefaults();
    record.intLevels = 3;
    data.Write(record);
    engine::LogCapture log;
    SceneDriver driver(data.Path());
    engine::PhysicsStage physics(driver.world);
    driver.world.RegisterScene("Bare", [](engine::World& w) {
        engine::SceneObject& panel = w.CreateObject("GOPropsPanel");
        game::props::BuildPropsScene(panel, nullptr);
    });
    driver.Start("Bare");
    driver.Seconds(20);
    EXPECT_EQ(log.Count(MissingStoreLine("GOPropsPanel")), 1);
    EXPECT_TRUE(driver.world.FindAllActive<PropController>().empty());
}

} // namespace
