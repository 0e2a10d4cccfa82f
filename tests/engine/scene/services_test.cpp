// The world's service slots: one service per type, found through the world, a destroyed
// component reading as missing, and one error line for a missing service.

#include "engine/scene/log.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

#include <gtest/gtest.h>

namespace {

using engine::World;

// A service need not be a component. The two strings supply the name and the advice in the error
// line for a missing service.
struct Clock {
    static constexpr std::string_view kServiceName = "the clock (Clock)";
    static constexpr std::string_view kServiceHint = "make a Clock and provide it";
    int ticks = 0;
};

class Board : public engine::Component {
public:
    static constexpr std::string_view kServiceName = "the board (Board)";
    static constexpr std::string_view kServiceHint = "put a Board on an object";
};

TEST(Services, FoundThroughTheWorldThatHoldsThemAndNoOther) {
    World first;
    World second;
    Clock clock;
    first.GetServices().Provide(clock);
    EXPECT_EQ(first.GetServices().Find<Clock>(), &clock);
    EXPECT_EQ(second.GetServices().Find<Clock>(), nullptr);
    // Withdraw takes the object itself, because a slot is emptied only by the instance that fills
    // it.
    first.GetServices().Withdraw(clock);
    EXPECT_EQ(first.GetServices().Find<Clock>(), nullptr);
}

TEST(Services, WithdrawingAnotherCopyLeavesTheSlotAlone) {
    World world;
    Clock kept;
    Clock other;
    world.GetServices().Provide(kept);
    world.GetServices().Withdraw(other);
    EXPECT_EQ(world.GetServices().Find<Clock>(), &kept);
}

TEST(Services, AComponentReadsAsMissingOnceItsObjectIsDestroyed) {
    World world;
    engine::SceneObject& object = world.CreateObject("Board");
    world.GetServices().Provide(object.AddComponent<Board>());
    ASSERT_NE(world.GetServices().Find<Board>(), nullptr);
    // Destruction is deferred to the end of the frame, so the pointer stays valid for code still
    // running in this one. Afterwards the slot reads as empty although nobody called Withdraw.
    object.Destroy();
    EXPECT_NE(world.GetServices().Find<Board>(), nullptr) << "usable until the frame ends";
    world.Frame(1.0f / 60.0f);
    EXPECT_EQ(world.GetServices().Find<Board>(), nullptr);
}

TEST(Services, AMissingServiceIsOneErrorLineNamingItAndHowToAddIt) {
    engine::LogCapture log;
    World world;
    for (int i = 0; i < 3; ++i) {
        // The same requester asks three times and gets null each time, but only the first call
        // logs. A different requester gets a line of its own, which makes two lines for four
        // calls.
        EXPECT_EQ(world.GetServices().Require<Clock>("\"Player\""), nullptr);
    }
    world.GetServices().Require<Clock>("\"Other\"");
    ASSERT_EQ(log.Lines().size(), 2U);
    EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Error);
    // The line is put together as requester, "needs", kServiceName, a fixed middle part and
    // kServiceHint, so changing either constant of Clock changes this text.
    EXPECT_EQ(log.Lines()[0].text, "\"Player\" needs the clock (Clock), which this world does not "
                                   "have: make a Clock and provide it");
    EXPECT_EQ(log.CountContaining("\"Other\" needs the clock (Clock)"), 1);
}

TEST(Services, APresentServiceLogsNothing) {
    engine::LogCapture log;
    World world;
    Clock clock;
    world.GetServices().Provide(clock);
    // Require returns the provided instance itself, just as Find does.
    EXPECT_EQ(world.GetServices().Require<Clock>("\"Player\""), &clock);
    EXPECT_TRUE(log.Lines().empty());
}

} // namespace
