/*
 * Drives the game frame by frame over one sorted list of components, and owns the tree of objects
 * they sit on. Frame moves the clock, walks the components for starts, steps and physics, then
 * runs sequences, tweens and drawing. Destruction and scene loads requested meanwhile wait for
 * Flush at the end, because the walks rely on nothing being freed under them. Teardown is the one
 * way out for an object, whether destroyed, replaced by a scene load or ended with the world.
 */
#include "engine/scene/world.h"

#include "engine/scene/log.h"
#include "engine/scene/trace.h"

#include <algorithm>
#include <utility>

namespace engine {
namespace {

World* g_current = nullptr;

// A frame longer than this (a stall, a debugger) runs fewer physics steps than it asks for,
// so the game slows down instead of spiralling.
constexpr int kMaxPhysicsStepsPerFrame = 8;
// Absorbs rounding in summed times, so a sum a hair short of its mark does not cost an extra frame
// or put off a physics step.
constexpr double kTimeSlack = 1e-6;

} // namespace

World::World() : m_previous(g_current) {
    g_current = this;
    SetTraceClock([this] { return m_time.now; });
}

// Objects go first, while the world's services still exist for their hooks.
World::~World() {
    while (!m_roots.empty()) {
        Teardown(m_roots.back()->Detach());
    }
    g_current = m_previous;
    // The trace clock captured this world, so it must be repointed or emptied before the world is
    // gone.
    if (g_current) {
        World* previous = g_current;
        SetTraceClock([previous] { return previous->m_time.now; });
    } else {
        SetTraceClock({});
    }
}

World* World::Current() {
    return g_current;
}

// A name registered twice keeps the later builder.
void World::RegisterScene(std::string name, SceneBuilder builder) {
    m_scenes[std::move(name)] = std::move(builder);
}

bool World::HasScene(std::string_view name) const {
    return m_scenes.contains(name);
}

std::vector<std::string> World::SceneNames() const {
    std::vector<std::string> names;
    for (const auto& [name, builder] : m_scenes) {
        names.push_back(name);
    }
    return names;
}

// Just notes the name for Flush; a second request in the same frame replaces the first.
void World::LoadScene(std::string_view name) {
    if (!m_scenes.contains(name)) {
        LogError("Cannot load the scene \"" + std::string(name) + "\": no such scene");
        return;
    }
    m_pendingScene = std::string(name);
}

void World::LoadSceneNow(std::string_view name) {
    if (!m_scenes.contains(name)) {
        LogError("Cannot load the scene \"" + std::string(name) + "\": no such scene");
        return;
    }
    // Tears down objects on the spot and shrinks m_components, which would upset a walk in
    // progress.
    PerformSceneLoad(std::string(name));
}

SceneObject& World::CreateObject(std::string name) {
    m_roots.push_back(std::make_unique<SceneObject>(*this, std::move(name)));
    return *m_roots.back();
}

std::vector<SceneObject*> World::Roots() const {
    std::vector<SceneObject*> roots;
    for (const auto& root : m_roots) {
        roots.push_back(root.get());
    }
    return roots;
}

// "Canvas/Panel" splits into the root name "Canvas" and the rest "Panel". Roots may share a name:
// the first match active in the hierarchy wins, otherwise the first inactive one.
SceneObject* World::FindPath(std::string_view path) const {
    const std::size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    const std::string_view rest = slash == std::string_view::npos ? "" : path.substr(slash + 1);
    SceneObject* fallback = nullptr;
    for (const auto& root : m_roots) {
        if (root->Name() != first) {
            continue;
        }
        SceneObject* found = root->FindPath(rest);
        if (found && found->ActiveInHierarchy()) {
            return found;
        }
        fallback = fallback ? fallback : found;
    }
    return fallback;
}

void World::Frame(float dt) {
    if (m_paused) {
        return;
    }
    m_time.delta = dt;
    // The clock moves before any stage runs, so all of them see the same time and frame number.
    m_time.now += dt;
    ++m_time.frame;

    m_input.BeginFrame();
    if (m_inputStage) {
        m_inputStage->Run(*this, dt);
    }
    RunStarts();
    RunSteps();
    RunPhysics(dt);
    m_sequences.Resume(m_time.frame, m_time.now);
    m_tweens.Advance(dt);
    if (m_drawStage) {
        m_drawStage->Run(*this, dt);
    }
    Flush();
}

// Runs whole frames, so it may pass the mark: 0.05 seconds in frames of 0.02 takes three.
void World::Advance(double seconds, float dt) {
    const double end = m_time.now + seconds - kTimeSlack;
    // Frame does nothing while paused, so without the pause test a pause during the run would loop
    // forever.
    while (m_time.now < end && !QuitRequested() && !m_paused) {
        Frame(dt);
    }
}

void World::Quit(int exitCode) {
    m_quitCode = exitCode;
    Trace("quit", std::to_string(exitCode));
}

// Appends without sorting, as a walk may be under way; the serial remembers the order of creation.
void World::Register(Component& component) {
    component.m_serial = m_nextSerial++;
    m_components.push_back(&component);
    m_componentsDirty = true;
}

template <class F> void World::ForEachLive(F&& f) {
    // Components added during the walk wait for the next frame; none is freed before the flush.
    const std::size_t count = m_components.size();
    // Goes by index because a handler may add components and make the vector reallocate. Activity
    // is read at each turn, so one switched off earlier in the walk is skipped.
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = m_components[i];
        if (c->m_active) {
            f(*c);
        }
    }
}

void World::RunStarts() {
    ForEachLive([](Component& c) {
        if (!c.m_started) {
            c.m_started = true;
            c.OnStart();
        }
    });
}

void World::RunSteps() {
    ForEachLive([](Component& c) {
        // A component activated after this frame's starts waits for its OnStart next frame before
        // it gets any step.
        if (c.m_started) {
            c.OnStep();
        }
    });
}

void World::RunPhysics(float dt) {
    m_physicsAccumulator += dt;
    int steps = 0;
    while (m_physicsAccumulator + kTimeSlack >= m_time.physicsStep) {
        m_physicsAccumulator -= m_time.physicsStep;
        // Drops the whole backlog: a frame of 0.5 asks for 25 steps of 0.02 but gets 8, and the
        // rest is forgotten.
        if (++steps > kMaxPhysicsStepsPerFrame) {
            m_physicsAccumulator = 0;
            break;
        }
        ForEachLive([](Component& c) {
            if (c.m_started) {
                c.OnPhysicsStep();
            }
        });
        if (m_physicsStage) {
            m_physicsStage->Run(*this, m_time.physicsStep);
        }
    }
}

void World::Flush() {
    while (m_destroyPending) {
        // Cleared before the walk, so that destruction requested by a teardown hook can raise it
        // again and bring another pass.
        m_destroyPending = false;
        std::vector<Handle<SceneObject>> doomed;
        auto collect = [&doomed](auto& self, SceneObject& object) -> void {
            // Children of a doomed object are not gathered, since they go with it.
            if (object.m_destroyPending) {
                doomed.emplace_back(&object);
                return;
            }
            for (auto& child : object.m_children) {
                self(self, *child);
            }
        };
        for (auto& root : m_roots) {
            collect(collect, *root);
        }
        // Torn down after the gathering, as Detach changes the lists being walked. Handles let an
        // object already freed by an earlier teardown be skipped.
        for (auto& handle : doomed) {
            if (SceneObject* object = handle.Get()) {
                Teardown(object->Detach());
            }
        }
    }
    if (m_pendingScene) {
        // Emptied before the load, so a LoadScene made while the new scene is built stays pending
        // for the next flush.
        std::string name = std::exchange(m_pendingScene, std::nullopt).value();
        PerformSceneLoad(name);
    }
    SortComponentsIfNeeded();
}

void World::PerformSceneLoad(const std::string& name) {
    Trace("scene", name);
    // The index stays put after a teardown because Detach has taken that root out of the list.
    for (std::size_t i = 0; i < m_roots.size();) {
        if (m_roots[i]->m_keepAlive) {
            ++i;
        } else {
            Teardown(m_roots[i]->Detach());
        }
    }
    // Set after the teardown, so hooks of the old scene still read its name.
    m_sceneName = name;
    m_building = true;
    m_scenes.at(name)(*this);
    m_building = false;
    // Sorted before waking, so components come to life by order, then serial.
    SortComponentsIfNeeded();
    CreateLiveComponents();
}

// Skips kept-alive components, which are already created. The count is fixed first, so components
// added by a waking one fall outside this pass.
void World::CreateLiveComponents() {
    const std::size_t count = m_components.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = m_components[i];
        if (!c->m_created) {
            c->BecomeLive();
        }
    }
}

// Every component of the tree becomes inactive before the first destroyed hook runs, parents ahead
// of children.
void World::Teardown(std::unique_ptr<SceneObject> object) {
    std::vector<Component*> components;
    auto collect = [&components](auto& self, SceneObject& o) -> void {
        for (auto& c : o.m_components) {
            components.push_back(c.get());
        }
        for (auto& child : o.m_children) {
            self(self, *child);
        }
    };
    collect(collect, *object);
    for (Component* c : components) {
        c->BecomeInactive();
    }
    for (Component* c : components) {
        c->BecomeDestroyed();
    }
    // Out of the list before the memory goes, so later teardown hooks never see them.
    std::erase_if(m_components, [object = object.get()](Component* c) {
        // Asks each component for its object, so this must run while the tree still exists.
        return c->Object().IsDescendantOf(*object);
    });
    object.reset();
}

// The serial breaks ties, which std::sort alone would not keep in order: (1, 3), (0, 9), (0, 5)
// becomes (0, 5), (0, 9), (1, 3).
void World::SortComponentsIfNeeded() {
    if (!m_componentsDirty) {
        return;
    }
    m_componentsDirty = false;
    std::sort(m_components.begin(), m_components.end(), [](const Component* a, const Component* b) {
        return a->m_order != b->m_order ? a->m_order < b->m_order : a->m_serial < b->m_serial;
    });
}

} // namespace engine
