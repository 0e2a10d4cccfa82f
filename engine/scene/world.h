#pragma once
// The world: the loaded scene, its objects and components, and the frame loop.
//
// One frame, in this order (World::Frame):
//   1. input        queued key and pointer happenings applied; the input stage (back end,
//                   pointer dispatch) runs
//   2. start        OnStart of components that became live and have not started
//   3. per frame    OnStep of every active component
//   4. physics      as many fixed steps as the time demands: OnPhysicsStep of every active
//                   component, then the physics stage (bodies, trigger contacts)
//   5. sequences    timed sequences whose wait is over resume, in start order
//   6. tweens       every tween advances
//   7. draw         the draw stage (renderer), if any
//   8. flush        destroyed objects go (inactive, then destroyed hooks); a requested scene
//                   load happens, building the new scene (created + active, in creation order)
//
// Walks over components use the list as it was at the start of the step, and objects are
// freed only in the flush, so handlers may add, activate or destroy objects freely.

#include "engine/scene/input.h"
#include "engine/scene/math.h"
#include "engine/scene/resource_store.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/sequence.h"
#include "engine/scene/services.h"
#include "engine/scene/tween.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class World;

/// A part of the frame that lives in another module (a back end's input, physics, drawing).
class FrameStage {
public:
    virtual ~FrameStage() = default;
    /// Runs the stage; dt is the frame time, or the fixed step for the physics stage.
    virtual void Run(World& world, float dt) = 0;
};

/// Code that makes the objects of one scene. A windowed run builds its first scene on another
/// thread while the window and renderer open, so a builder (and whatever its components do
/// as they wake) touches only its world, files, and the engine's pictures, fonts and sounds:
/// never the window, video or GL, which belong to the main thread.
using SceneBuilder = std::function<void(World&)>;

/// Frame timing.
struct FrameTime {
    /// Seconds the current frame covers.
    float delta = 1.0f / 60.0f;
    /// Game time at the current frame: the sum of all deltas so far.
    double now = 0;
    /// Frames run so far; the current frame's number.
    long long frame = 0;
    /// Fixed physics step in seconds.
    float physicsStep = 0.02f;
    /// Frames per second the back end aims for.
    int targetFrameRate = 60;
};

/// Owns everything in the running game.
class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    /// The most recently made world that still exists (the game has one). Only for the few
    /// entry points that have no component to start from (the game's class-level service
    /// fields); everything else asks the world of its own component.
    static World* Current();

    // --- scenes ---
    /// Registers a scene builder under a name.
    void RegisterScene(std::string name, SceneBuilder builder);
    /// Requests a scene load at the end of the current frame. An unknown name logs an error
    /// and keeps the current scene.
    void LoadScene(std::string_view name);
    /// Loads a scene now; for start-up and tests, never from inside a frame.
    void LoadSceneNow(std::string_view name);
    /// Whether a scene of that name is registered.
    bool HasScene(std::string_view name) const;
    /// The names of the registered scenes, sorted.
    std::vector<std::string> SceneNames() const;
    /// The name of the loaded scene ("" before the first load).
    const std::string& SceneName() const { return m_sceneName; }

    // --- objects ---
    /// Makes a root object in the loaded scene.
    SceneObject& CreateObject(std::string name);
    /// Root objects, the kept-alive ones included, in order.
    std::vector<SceneObject*> Roots() const;
    /// Follows a path of names from a root ("Canvas/Panel/Button"), live objects preferred.
    SceneObject* FindPath(std::string_view path) const;
    /// The first active component of type T anywhere in the world, or nullptr.
    template <class T> T* FindActive() const;
    /// Every active component of type T.
    template <class T> std::vector<T*> FindAllActive() const;

    // --- frame ---
    /// Runs one frame of dt seconds; see the order at the top of this file. Does nothing while
    /// paused.
    void Frame(float dt);
    /// Runs frames of the fixed headless length until the given time has passed (at once while
    /// paused: paused time does not pass).
    void Advance(double seconds, float dt = 1.0f / 60.0f);
    /// Stops game time while the game is out of sight: no frame runs (no input, steps,
    /// sequences, tweens or drawing) until it is unpaused, and every wait goes on from where it
    /// stood. Back ends pause through Session::Hide, which holds the sound too.
    void SetPaused(bool paused) { m_paused = paused; }
    bool Paused() const { return m_paused; }
    const FrameTime& Time() const { return m_time; }
    void SetPhysicsStep(float seconds) { m_time.physicsStep = seconds; }
    void SetTargetFrameRate(int fps) { m_time.targetFrameRate = fps; }

    void SetInputStage(FrameStage* stage) { m_inputStage = stage; }
    void SetPhysicsStage(FrameStage* stage) { m_physicsStage = stage; }
    void SetDrawStage(FrameStage* stage) { m_drawStage = stage; }

    // --- services ---
    Input& GetInput() { return m_input; }
    Tweener& Tweens() { return m_tweens; }
    SequenceScheduler& Sequences() { return m_sequences; }
    ResourceStore& Resources() { return m_resources; }
    /// The services this world owns (physics stage, audio system, the game's shared
    /// components); see services.h.
    Services& GetServices() { return m_services; }
    const Services& GetServices() const { return m_services; }

    /// Canvas size in pixels: "screen width and height" to the game; the game sets it (through
    /// GameDefinition::canvas), kDefaultCanvas until then.
    Vec2 ScreenSize() const { return m_screenSize; }
    void SetScreenSize(Vec2 size) { m_screenSize = size; }
    /// The main camera's conversion: the screen centre is world (0, 0).
    Vec2 ScreenToWorld(Vec2 screen) const { return screen - m_screenSize * 0.5f; }

    /// The private data folder, where the save file lives.
    const std::filesystem::path& DataFolder() const { return m_dataFolder; }
    void SetDataFolder(std::filesystem::path folder) { m_dataFolder = std::move(folder); }

    /// Asks the runner to end the app after this frame.
    void Quit(int exitCode = 0);
    bool QuitRequested() const { return m_quitCode.has_value(); }
    int ExitCode() const { return m_quitCode.value_or(0); }

private:
    friend class SceneObject;
    friend class Component;

    void Register(Component& component);
    void RunStarts();
    void RunSteps();
    void RunPhysics(float dt);
    void Flush();
    void PerformSceneLoad(const std::string& name);
    void CreateLiveComponents();
    void Teardown(std::unique_ptr<SceneObject> object);
    void SortComponentsIfNeeded();
    template <class F> void ForEachLive(F&& f);

    World* m_previous = nullptr;
    std::map<std::string, SceneBuilder, std::less<>> m_scenes;
    std::string m_sceneName;
    std::optional<std::string> m_pendingScene;
    std::vector<std::unique_ptr<SceneObject>> m_roots;
    std::vector<Component*> m_components; // sorted by (order, serial) at flush points
    bool m_componentsDirty = false;
    std::uint64_t m_nextSerial = 1;
    bool m_building = false;
    bool m_destroyPending = false;

    FrameTime m_time;
    double m_physicsAccumulator = 0;
    Input m_input;
    Tweener m_tweens;
    SequenceScheduler m_sequences;
    ResourceStore m_resources;
    Services m_services;
    Vec2 m_screenSize = kDefaultCanvas;
    std::filesystem::path m_dataFolder;
    std::optional<int> m_quitCode;
    bool m_paused = false;
    FrameStage* m_inputStage = nullptr;
    FrameStage* m_physicsStage = nullptr;
    FrameStage* m_drawStage = nullptr;
};

template <class T> T* World::FindActive() const {
    for (Component* component : m_components) {
        if (component->IsActive() && component->Object().IsLive()) {
            if (auto* typed = dynamic_cast<T*>(component)) {
                return typed;
            }
        }
    }
    return nullptr;
}

template <class T> std::vector<T*> World::FindAllActive() const {
    std::vector<T*> found;
    for (Component* component : m_components) {
        if (component->IsActive() && component->Object().IsLive()) {
            if (auto* typed = dynamic_cast<T*>(component)) {
                found.push_back(typed);
            }
        }
    }
    return found;
}

} // namespace engine
