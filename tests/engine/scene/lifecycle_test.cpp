/*
 * Checks when the world calls a component's lifecycle hooks and in what order. Recorders write
 * each hook into a journal; a test builds a scene, clears the journal where only later calls
 * matter, makes one change or runs a frame, and compares the whole journal. Some effects come
 * within the call, such as LoadSceneNow and SetActive, while LoadScene and Destroy wait for the
 * end of a frame, so those tests check both before and after Frame. Two tables near the end pair
 * the ways an object goes live with the ways it stops.
 */
#include "recorder.h"

#include "engine/scene/log.h"
#include "engine/scene/world.h"

#include <gtest/gtest.h>

using engine::SceneObject;
using engine::World;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class LifecycleTest : public ::testing::Test {
protected:
    Journal journal; // outlives the world, whose teardown still writes to it
    World world;
};

TEST_F(LifecycleTest, SceneLoadCreatesActivatesThenStartsBeforeTheFirstStep) {
    world.RegisterScene("One", [this](World& w) {
        SceneObject& a = w.CreateObject("A");
        a.AddComponent<Recorder>(journal, "a");
        a.CreateChild("B").AddComponent<Recorder>(journal, "b");
    });
    world.LoadSceneNow("One");
    // Each component is created and activated before the next one's turn, parent before child.
    // Start and step go in rounds instead: every start comes before the first step.
    EXPECT_EQ(journal, (Journal{"a:created", "a:active", "b:created", "b:active"}));
    journal.clear();
    world.Frame(kFrame);
    EXPECT_EQ(journal, (Journal{"a:start", "b:start", "a:step", "b:step"}));
}

TEST_F(LifecycleTest, CreationOrderPutsLowOrdersFirst) {
    world.RegisterScene("One", [this](World& w) {
        w.CreateObject("Late").AddComponent<Recorder>(journal, "late");
        // Added second, yet created first. A load runs the hooks only after the builder has
        // returned, lowest order first; otherwise "late" would have been created before this line
        // set the order.
        w.CreateObject("Store").AddComponent<Recorder>(journal, "store").SetOrder(-100);
    });
    world.LoadSceneNow("One");
    EXPECT_EQ(journal, (Journal{"store:created", "store:active", "late:created", "late:active"}));
}

// A service that puts itself first, wherever a scene adds it.
class EarlyRecorder : public Recorder {
public:
    // The constructor runs while the builder is adding the component, so the order is known before
    // the load picks whose hooks come first.
    EarlyRecorder(Journal& journal, std::string tag) : Recorder(journal, std::move(tag)) {
        SetOrder(-50);
    }
};

TEST_F(LifecycleTest, AComponentMaySetItsOwnOrderInItsConstructor) {
    world.RegisterScene("One", [this](World& w) {
        w.CreateObject("Reader").AddComponent<Recorder>(journal, "reader");
        w.CreateObject("Service").AddComponent<EarlyRecorder>(journal, "service");
    });
    world.LoadSceneNow("One");
    EXPECT_EQ(journal,
              (Journal{"service:created", "service:active", "reader:created", "reader:active"}));
}

TEST_F(LifecycleTest, LoadingASceneDeactivatesAndDestroysTheOldOneButNotKeptObjects) {
    world.RegisterScene("One", [this](World& w) {
        w.CreateObject("Old").AddComponent<Recorder>(journal, "old");
        SceneObject& kept = w.CreateObject("Kept");
        kept.AddComponent<Recorder>(journal, "kept");
        kept.KeepAlive();
    });
    world.RegisterScene(
        "Two", [this](World& w) { w.CreateObject("New").AddComponent<Recorder>(journal, "new"); });
    world.LoadSceneNow("One");
    world.Frame(kFrame);
    journal.clear();

    // LoadSceneNow changes the scene within the call, while LoadScene only asks for the change.
    world.LoadScene("Two");
    EXPECT_EQ(world.SceneName(), "One") << "a load waits for the end of the frame";
    world.Frame(kFrame);
    EXPECT_EQ(world.SceneName(), "Two");
    // The step of the old scene still ran in this frame; then the flush changed scenes.
    EXPECT_EQ(journal, (Journal{"old:step", "kept:step", "old:inactive", "old:destroyed",
                                "new:created", "new:active"}));
    EXPECT_NE(world.FindPath("Kept"), nullptr);
    EXPECT_EQ(world.FindPath("Old"), nullptr);
}

TEST_F(LifecycleTest, DeactivatingAParentTellsEveryLiveComponentBelowIt) {
    world.RegisterScene("One", [this](World& w) {
        SceneObject& panel = w.CreateObject("Panel");
        panel.AddComponent<Recorder>(journal, "panel").recordSteps = false;
        SceneObject& child = panel.CreateChild("Child");
        child.AddComponent<Recorder>(journal, "child").recordSteps = false;
        // This child is switched off on its own account, so hiding and showing the panel above it
        // must not reach its recorder.
        child.CreateChild("Off").AddComponent<Recorder>(journal, "off");
        child.FindChild("Off")->SetActive(false);
    });
    world.LoadSceneNow("One");
    world.Frame(kFrame);
    journal.clear();

    SceneObject& panel = *world.FindPath("Panel");
    panel.SetActive(false);
    EXPECT_EQ(journal, (Journal{"panel:inactive", "child:inactive"}));
    journal.clear();
    panel.SetActive(true);
    EXPECT_EQ(journal, (Journal{"panel:active", "child:active"}))
        << "created and start run only once";
    // Both live recorders leave steps out, so a repeated start would show as a new entry.
    world.Frame(kFrame);
    EXPECT_EQ(journal.size(), 2u) << "no second start after re-activation";
}

TEST_F(LifecycleTest, AComponentOnAnInactiveObjectIsCreatedWhenTheObjectFirstGoesLive) {
    world.RegisterScene("One", [this](World& w) {
        SceneObject& hidden = w.CreateObject("Hidden");
        hidden.AddComponent<Recorder>(journal, "hidden").recordSteps = false;
        // The object is still active when its component is added, but the load calls no hooks
        // until the builder ends, and by then it is hidden.
        hidden.SetActive(false);
    });
    world.LoadSceneNow("One");
    world.Frame(kFrame);
    EXPECT_TRUE(journal.empty());

    world.FindPath("Hidden")->SetActive(true);
    EXPECT_EQ(journal, (Journal{"hidden:created", "hidden:active"}));
    world.Frame(kFrame);
    EXPECT_EQ(journal.back(), "hidden:start");
}

TEST_F(LifecycleTest, DestroyTakesEffectAtTheEndOfTheFrameAndHandlesReadNone) {
    world.RegisterScene("One", [this](World& w) {
        SceneObject& parent = w.CreateObject("Parent");
        parent.AddComponent<Recorder>(journal, "parent").recordSteps = false;
        parent.CreateChild("Child").AddComponent<Recorder>(journal, "child").recordSteps = false;
    });
    world.LoadSceneNow("One");
    world.Frame(kFrame);
    SceneObject* parent = world.FindPath("Parent");
    // Destroying the parent alone has to empty all three handles: its own, its child's and its
    // component's.
    engine::Handle<SceneObject> parentHandle(parent);
    engine::Handle<SceneObject> childHandle(parent->FindChild("Child"));
    engine::Handle<Recorder> componentHandle(parent->GetComponent<Recorder>());
    journal.clear();

    parent->Destroy();
    EXPECT_TRUE(parentHandle && childHandle && componentHandle) << "still there until the flush";
    world.Frame(kFrame);
    EXPECT_FALSE(parentHandle);
    EXPECT_FALSE(childHandle);
    EXPECT_FALSE(componentHandle);
    // The subtree is gone through twice, parent first each time: everything becomes inactive
    // before anything is destroyed.
    EXPECT_EQ(journal, (Journal{"parent:inactive", "child:inactive", "parent:destroyed",
                                "child:destroyed"}));
}

TEST_F(LifecycleTest, UnknownSceneLogsAnErrorAndKeepsTheCurrentScene) {
    world.RegisterScene("One", [](World& w) { w.CreateObject("Here"); });
    world.LoadSceneNow("One");
    // Capturing begins before the call so that its error is caught. The frame after it shows that
    // no delayed load follows.
    engine::LogCapture log;
    world.LoadScene("Nowhere");
    world.Frame(kFrame);
    EXPECT_EQ(world.SceneName(), "One");
    EXPECT_NE(world.FindPath("Here"), nullptr);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Error);
}

class Finder : public engine::Component {};

TEST_F(LifecycleTest, FindActiveSkipsInactiveComponents) {
    world.RegisterScene("One", [](World& w) {
        w.CreateObject("Off").AddComponent<Finder>();
        // FindPath already works inside the builder, before any hook has run.
        w.FindPath("Off")->SetActive(false);
        w.CreateObject("On").AddComponent<Finder>();
    });
    world.LoadSceneNow("One");
    Finder* found = world.FindActive<Finder>();
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->Object().Name(), "On");
    world.FindPath("On")->SetActive(false);
    EXPECT_EQ(world.FindActive<Finder>(), nullptr);
}

// A copy that takes itself out of play as it is created, as a second copy of a service does.
class SelfDestroyingRecorder : public Recorder {
public:
    using Recorder::Recorder;
    void OnCreated() override {
        // The base call goes first so that the creation is still noted. Destroy only asks; the
        // object lives on until the end of the frame.
        Recorder::OnCreated();
        Object().Destroy();
    }
};

// Every way an object goes live: the journal of its component, then the same for going away.
struct LivePath {
    const char* name;
    // The lambdas in the table capture nothing, so they fit a plain function pointer and get all
    // they need as arguments. Each must leave a top-level object named "Object", because the test
    // finds it by that path.
    void (*makeLive)(World&, Journal&, bool selfDestroying);
};

template <class R> void AddTo(SceneObject& object, Journal& journal) {
    // With steps off, frames add only lifecycle entries. The returned reference can still be used
    // when the component has destroyed its object meanwhile, as destruction waits for the frame's
    // end.
    object.AddComponent<R>(journal, "c").recordSteps = false;
}

void AddRecorder(SceneObject& object, Journal& journal, bool selfDestroying) {
    selfDestroying ? AddTo<SelfDestroyingRecorder>(object, journal)
                   : AddTo<Recorder>(object, journal);
}

const LivePath kLivePaths[] = {
    {"scene load",
     [](World& world, Journal& journal, bool selfDestroying) {
         world.RegisterScene("One", [&journal, selfDestroying](World& w) {
             AddRecorder(w.CreateObject("Object"), journal, selfDestroying);
         });
         world.LoadSceneNow("One");
     }},
    {"SetActive",
     [](World& world, Journal& journal, bool selfDestroying) {
         SceneObject& object = world.CreateObject("Object");
         // Hidden before the component arrives, so no hook runs until SetActive(true).
         object.SetActive(false);
         AddRecorder(object, journal, selfDestroying);
         object.SetActive(true);
     }},
    {"SetParent",
     [](World& world, Journal& journal, bool selfDestroying) {
         SceneObject& hidden = world.CreateObject("Hidden");
         hidden.SetActive(false);
         SceneObject& object = hidden.CreateChild("Object");
         AddRecorder(object, journal, selfDestroying);
         // The object itself was active all along and only its parent kept it out of play. Moving
         // it to the top level makes it live.
         object.SetParent(nullptr);
     }},
    {"AddComponent",
     [](World& world, Journal& journal, bool selfDestroying) {
         AddRecorder(world.CreateObject("Object"), journal, selfDestroying);
     }},
};

// Every way an object stops being live, and what its component hears.
struct LeavePath {
    const char* name;
    void (*leave)(World&, SceneObject&);
    Journal heard;
};

const LeavePath kLeavePaths[] = {
    {"SetActive", [](World&, SceneObject& object) { object.SetActive(false); }, {"c:inactive"}},
    {"SetParent",
     [](World& world, SceneObject& object) {
         // Named apart from the "Hidden" object that going live by SetParent leaves in the same
         // world.
         SceneObject& hidden = world.CreateObject("Hidden2");
         hidden.SetActive(false);
         object.SetParent(&hidden);
     },
     {"c:inactive"}},
    {"Destroy",
     [](World&, SceneObject& object) { object.Destroy(); },
     {"c:inactive", "c:destroyed"}},
};

TEST_F(LifecycleTest, EveryWayOfGoingLiveCreatesThenActivatesAndEveryWayOutDeactivates) {
    for (const LivePath& path : kLivePaths) {
        // Four ways in and three ways out make 12 pairs, each with a new world so that nothing
        // carries over.
        for (const LeavePath& exit : kLeavePaths) {
            SCOPED_TRACE(std::string(path.name) + " then " + exit.name);
            Journal j; // outlives the world, whose teardown still notes into it
            World w;
            path.makeLive(w, j, false);
            EXPECT_EQ(j, (Journal{"c:created", "c:active"}));
            // Lets the start hook run before the journal is cleared, so only the way out is left
            // to compare.
            w.Frame(kFrame);
            j.clear();
            exit.leave(w, *w.FindPath("Object"));
            // Destroy needs the end of a frame to finish. For the other two ways this frame shows
            // that nothing more is heard.
            w.Frame(kFrame);
            EXPECT_EQ(j, exit.heard);
        }
    }
}

TEST_F(LifecycleTest, AComponentThatDestroysItsObjectAsItIsCreatedIsNeverActivated) {
    for (const LivePath& path : kLivePaths) {
        SCOPED_TRACE(path.name);
        Journal j;
        World w;
        path.makeLive(w, j, true);
        w.Frame(kFrame);
        // A component that was never activated is not told that it becomes inactive either, and it
        // gets no start.
        EXPECT_EQ(j, (Journal{"c:created", "c:destroyed"}));
    }
}

} // namespace
