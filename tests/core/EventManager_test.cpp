/*
 * Checks how EventManager registers listeners, delivers events and behaves when scenes change or
 * have no bus. Listeners write to a shared journal when they are called, so comparing the journal
 * shows both who was reached and in what order. The log capture shows whether the bus complained.
 * A test loads a scene first, because the static calls work on the bus of the current scene, then
 * subscribes, triggers and compares.
 */
#include <gtest/gtest.h>

#include "SceneFixture.h"

#include "engine/scene/scene_object.h"
#include "engine/scene/trace.h"

namespace {

// Logged when a call needs a bus and finds none. The tests count this exact text.
constexpr std::string_view kNoBus =
    "There needs to be one active EventManager component on an object of the scene.";

class EventBus : public SceneTest {
protected:
    // A scene with a bus and two listeners that subscribe nothing on their own.
    void LoadBusScene() {
        Load("Bus", [this](engine::World& w) {
            w.CreateObject("Bus").AddComponent<EventManager>();
            a = &w.CreateObject("A").AddComponent<Listener>(journal, "a", Journal{});
            b = &w.CreateObject("B").AddComponent<Listener>(journal, "b", Journal{});
        });
    }

    // Set by LoadBusScene and owned by the world. They stay null in tests that load a different
    // scene, so those must not use them.
    Listener* a = nullptr;
    Listener* b = nullptr;
};

// --- Registration identity ---------------------------------------------------------------------

struct IdentityCase {
    // A step is read by position: the first character is the sign, the second the receiver, where
    // anything but 'a' means b. The ending ".other" selects the second operation.
    std::string label;
    std::vector<std::string> steps; // "+a" / "-a": (un)subscribe a.Hear; "+a.other": a.Other
    Journal heard;                  // what one trigger then reaches, in order
};

void PrintTo(const IdentityCase& c, std::ostream* os) {
    *os << c.label;
}

// EventBus already brings in gtest's Test base, so the parameter comes from WithParamInterface;
// TestWithParam would add that base a second time.
class RegistrationIdentity : public EventBus, public ::testing::WithParamInterface<IdentityCase> {};

// A subscription is identified by its receiver and operation, not by the EventListener object.
// Code that stops listening can therefore build a new value and needs no copy of the one it
// subscribed with.
TEST_P(RegistrationIdentity, FreshListenerValuesFindTheSubscribedPair) {
    LoadBusScene();
    for (const std::string& step : GetParam().steps) {
        Listener& who = step[1] == 'a' ? *a : *b;
        // Every step builds its own listener value, as subscribers do.
        const EventListener listener = step.ends_with(".other")
                                           ? EventListener(who, &Listener::Other)
                                           : EventListener(who, &Listener::Hear);
        if (step[0] == '+') {
            EventManager::StartListening("Ping", listener);
        } else {
            EventManager::StopListening("Ping", listener);
        }
    }
    EventManager::TriggerEvent("Ping");
    EXPECT_EQ(journal, GetParam().heard);
    // Stopping a pair that was never added must also be silent, not just without effect.
    EXPECT_EQ(log.Lines().size(), 0U);
}

// Duplicates are kept but removed together. "+a", "+b", "+a" leaves the list a, b, a, and a single
// "-a" then takes out both copies, so one trigger reaches only b.
INSTANTIATE_TEST_SUITE_P(
    Cases, RegistrationIdentity,
    ::testing::Values(
        IdentityCase{"InOrderOfSubscription", {"+b", "+a", "+b.other"}, {"b", "a", "b.other"}},
        IdentityCase{"SamePairTwiceRunsTwice", {"+a", "+b", "+a"}, {"a", "b", "a"}},
        IdentityCase{"OneStopRemovesBothCopies", {"+a", "+b", "+a", "-a"}, {"b"}},
        IdentityCase{"OtherOperationOfTheSameReceiverStays", {"+a", "+a.other", "-a"}, {"a.other"}},
        IdentityCase{"SameOperationOfAnotherReceiverStays", {"+a", "+b", "-b"}, {"a"}},
        IdentityCase{"StopOfAPairNeverAddedDoesNothing", {"+a", "-b", "-a.other"}, {"a"}},
        IdentityCase{"SubscribeAgainAfterStop", {"+a", "-a", "+a"}, {"a"}}),
    [](const auto& info) { return info.param.label; });

// Removing the last listener leaves an empty entry under "Ping". Triggering or stopping an unknown
// name adds no entry, which is why the dictionary still has size 1 after all these calls.
TEST_F(EventBus, EventWithoutListenersKeepsItsEntryAndUnknownNamesAreNoError) {
    LoadBusScene();
    EventManager::StartListening("Ping", {*a, &Listener::Hear});
    EventManager::StopListening("Ping", {*a, &Listener::Hear});
    EventManager::TriggerEvent("Ping");
    EventManager::TriggerEvent("NeverSubscribed", EventPayload::IntMap{{0, 1}});
    EventManager::StopListening("NeverSubscribed", {*a, &Listener::Hear});
    EventManager::TriggerEvent("ping"); // names are case-sensitive
    EXPECT_TRUE(journal.empty());
    const auto& dictionary = EventManager::instance()->eventDictionary;
    // The dictionary is optional, so it has to be checked before it is dereferenced below. The
    // size is asserted for the same reason before the entry is read.
    ASSERT_TRUE(dictionary.has_value());
    ASSERT_EQ(dictionary->size(), 1U);
    EXPECT_EQ(dictionary->at("Ping").ListenerCount(), 0U);
    EXPECT_EQ(log.Lines().size(), 0U);
}

// --- The run trace -----------------------------------------------------------------------------

TEST_F(EventBus, EveryTriggerIsTracedWithItsPayload) {
    LoadBusScene();
    std::vector<std::string> lines;
    const int id = engine::AddTraceListener([&lines](const std::string& line) {
        // Keeps what follows the first space. A line with no space would be kept whole, since npos
        // + 1 wraps to 0.
        lines.push_back(line.substr(line.find(' ') + 1)); // drop the game time
    });
    EventManager::TriggerEvent("AnagramCompleted");
    EventManager::TriggerEvent("PlaySound", EventPayload::AnyMap{{0, 32}, {1, 0.3F}});
    EventManager::TriggerEvent("PuzzlePiceInPlace", EventPayload::TextMap{{0, "Slot2"}});
    EventManager::TriggerEvent("SetUpAnaGram", EventPayload::IntMap{{0, 2}});
    // The listener holds a reference to the local lines, so it must be removed before this test
    // returns.
    engine::RemoveTraceListener(id);
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "event AnagramCompleted", "event PlaySound {0: 32, 1: 0.3}",
                         "event PuzzlePiceInPlace {0: \"Slot2\"}", "event SetUpAnaGram {0: 2}"}));
}

// --- Payloads ----------------------------------------------------------------------------------

TEST_F(EventBus, EveryListenerGetsTheSamePayloadReadableByKey) {
    LoadBusScene();
    // Addresses are collected rather than values, which proves that both listeners receive the
    // caller's own payload object and no copy.
    std::vector<const EventPayload*> seen;
    a->onHear = b->onHear = [&](const EventPayload& p) { seen.push_back(&p); };
    EventManager::StartListening("Ping", {*a, &Listener::Hear});
    EventManager::StartListening("Ping", {*b, &Listener::Hear});
    const EventPayload sound(EventPayload::AnyMap{{0, 32}, {1, 0.3F}});
    EventManager::TriggerEvent("Ping", sound);
    EXPECT_EQ(seen, (std::vector<const EventPayload*>{&sound, &sound}));

    // Reads are strict about type: a missing key and a value of another type both give nullopt,
    // with no conversion from float to int. A caller cannot tell the two cases apart from the
    // result.
    EXPECT_EQ(sound.Int(0), 32);
    EXPECT_EQ(sound.Float(1), 0.3F);
    EXPECT_EQ(sound.Int(1), std::nullopt) << "a float is not an int";
    EXPECT_EQ(sound.Int(2), std::nullopt);

    const EventPayload body(EventPayload::IntMap{{0, 2}});
    EXPECT_EQ(body.Int(0), 2);
    EXPECT_EQ(body.Text(0), std::nullopt);

    const EventPayload piece(EventPayload::TextMap{{0, "Piece3"}});
    EXPECT_EQ(piece.Text(0), "Piece3");
    EXPECT_EQ(piece.Int(0), std::nullopt);

    EXPECT_TRUE(EventPayload().IsNone());
    EXPECT_EQ(EventPayload().Int(0), std::nullopt);
}

// --- Delivery ----------------------------------------------------------------------------------

TEST_F(EventBus, NestedTriggerIsDeliveredWholeBeforeTheOuterListenerGoesOn) {
    LoadBusScene();
    Listener& c = world.CreateObject("C").AddComponent<Listener>(journal, "c", Journal{});
    // Like the seventh prop: the flow sets up the anagram, then makes the face react.
    a->onHear = [&](const EventPayload&) {
        journal.push_back("a:before");
        EventManager::TriggerEvent("SetUpAnaGram", EventPayload::IntMap{{0, 2}});
        journal.push_back("a:after");
    };
    EventManager::StartListening("PropInPlace", {*a, &Listener::Hear});
    EventManager::StartListening("PropInPlace", {c, &Listener::Other});
    EventManager::StartListening("SetUpAnaGram", {*b, &Listener::Hear});
    EventManager::StartListening("SetUpAnaGram", {*b, &Listener::Other});
    EventManager::TriggerEvent("PropInPlace", EventPayload::TextMap{{0, "Prop7"}});
    EXPECT_EQ(journal, (Journal{"a", "a:before", "b", "b.other", "a:after", "c.other"}));
}

// A trigger works on the list as it stood when it began. In the first round b is still called
// although a has just removed it, and the new a.other is not. The second round then runs a and
// a.other.
TEST_F(EventBus, ChangesDuringADeliveryApplyFromTheNextOne) {
    LoadBusScene();
    int round = 0;
    a->onHear = [&](const EventPayload&) {
        if (round == 0) {
            EventManager::StopListening("Ping", {*b, &Listener::Hear});
            EventManager::StartListening("Ping", {*a, &Listener::Other});
        }
    };
    EventManager::StartListening("Ping", {*a, &Listener::Hear});
    EventManager::StartListening("Ping", {*b, &Listener::Hear});
    EventManager::TriggerEvent("Ping");
    EXPECT_EQ(journal, (Journal{"a", "b"}));
    journal.clear();
    // Keeps a's callback from changing the subscriptions again, so the second delivery shows just
    // the effect of the first.
    round = 1;
    EventManager::TriggerEvent("Ping");
    EXPECT_EQ(journal, (Journal{"a", "a.other"}));
}

// --- Lifecycle and scenes ----------------------------------------------------------------------

TEST_F(EventBus, ComponentHearsOnlyWhileActive) {
    Load("One", [this](engine::World& w) {
        w.CreateObject("Bus").AddComponent<EventManager>();
        w.CreateObject("Panel").AddComponent<Listener>(journal, "panel", Journal{"Ping"});
    });
    engine::SceneObject& panel = *world.FindPath("Panel");
    panel.SetActive(false);
    EventManager::TriggerEvent("Ping");
    EXPECT_TRUE(journal.empty());
    panel.SetActive(true);
    // Going on, off and on again must leave one subscription. If deactivation did not unsubscribe,
    // the journal would show "panel" more than once.
    panel.SetActive(false);
    panel.SetActive(true);
    EventManager::TriggerEvent("Ping");
    EXPECT_EQ(journal, (Journal{"panel"}));
}

// The order in which objects are created in a scene must not matter for subscribing, so a listener
// may come before the bus without an error line.
TEST_F(EventBus, ListenerCreatedBeforeTheBusInTheSameSceneStillSubscribes) {
    Load("One", [this](engine::World& w) {
        w.CreateObject("Early").AddComponent<Listener>(journal, "early", Journal{"Ping"});
        w.CreateObject("Bus").AddComponent<EventManager>();
    });
    EventManager::TriggerEvent("Ping");
    EXPECT_EQ(journal, (Journal{"early"}));
    EXPECT_EQ(log.Count(kNoBus), 0);
}

TEST_F(EventBus, NewSceneFindsItsOwnBusWithAnEmptyDictionary) {
    world.RegisterScene("Two", [this](engine::World& w) {
        w.CreateObject("Bus").AddComponent<EventManager>();
        w.CreateObject("New").AddComponent<Listener>(journal, "new", Journal{"Ping"});
    });
    Load("One", [this](engine::World& w) {
        w.CreateObject("Bus").AddComponent<EventManager>();
        w.CreateObject("Old").AddComponent<Listener>(journal, "old", Journal{"Ping", "OldOnly"});
    });
    // A handle can be asked whether its object still exists. A raw pointer would dangle after the
    // scene change and could not be tested.
    const engine::Handle<EventManager> oldBus = EventManager::instance();
    world.LoadScene("Two");
    // The new scene is examined only after a frame has run, here and in the teardown test.
    world.Frame(kFrame);
    EXPECT_FALSE(oldBus);
    EventManager* newBus = EventManager::instance();
    ASSERT_NE(newBus, nullptr);
    // "OldOnly" was subscribed in the first scene alone, so finding it here would mean that
    // entries had been carried over to the new bus.
    EXPECT_FALSE(newBus->eventDictionary->contains("OldOnly"));
    EventManager::TriggerEvent("Ping");
    EXPECT_EQ(journal, (Journal{"new"}));
    EXPECT_EQ(log.Count(kNoBus), 0);
}

// --- A scene without a bus ---------------------------------------------------------------------

TEST_F(EventBus, SceneWithoutABusLogsOncePerStartAndTriggerAndNeverForStop) {
    Load("NoBus", [](engine::World& w) { w.CreateObject("Empty"); });
    Listener& lone = world.CreateObject("Lone").AddComponent<Listener>(journal, "lone", Journal{});
    EXPECT_EQ(log.Count(kNoBus), 0) << "a listener with nothing to subscribe never asks";

    struct Call {
        std::function<void()> run;
        int errorLines;
    };
    const std::vector<Call> calls{
        {[&] {
             EventManager::StartListening("Ping", {lone, &Listener::Hear});
         },
         1},
        {[&] {
             EventManager::StartListening("Ping", {lone, &Listener::Hear});
         },
         1},
        {[&] { EventManager::TriggerEvent("Ping"); }, 1},
        {[&] {
             EventManager::StopListening("Ping", {lone, &Listener::Hear});
         },
         0},
        {[&] {
             EventManager::TriggerEvent("Other", EventPayload::IntMap{{0, 1}});
         },
         1},
    };
    for (std::size_t i = 0; i < calls.size(); ++i) {
        // Cleared before each call so that errorLines applies to that call alone.
        log.Clear();
        calls[i].run();
        EXPECT_EQ(log.Count(kNoBus), calls[i].errorLines) << "call " << i;
        // The total must match as well, so no other message may accompany the expected one.
        EXPECT_EQ(log.Lines().size(), static_cast<std::size_t>(calls[i].errorLines))
            << "call " << i;
    }
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(EventManager::instance(), nullptr);
}

// The bus is created first so that it is gone when the old listener unsubscribes. That late
// StopListening must not report a missing bus, or every such scene change would log an error.
TEST_F(EventBus, TeardownAfterTheBusIsGoneStaysSilent) {
    world.RegisterScene("Two", [](engine::World& w) { w.CreateObject("Empty"); });
    Load("One", [this](engine::World& w) {
        w.CreateObject("Bus").AddComponent<EventManager>(); // torn down first
        w.CreateObject("Old").AddComponent<Listener>(journal, "old", Journal{"Ping"});
    });
    EventManager::TriggerEvent("Ping");
    // Confirms that the listener really was subscribed. Otherwise there would be nothing to stop
    // at teardown and the silence checked below would prove nothing.
    ASSERT_EQ(journal, (Journal{"old"}));
    world.LoadScene("Two");
    world.Frame(kFrame);
    EXPECT_EQ(world.SceneName(), "Two");
    EXPECT_EQ(log.Lines().size(), 0U) << "the old listener's StopListening must not search";
}

} // namespace
