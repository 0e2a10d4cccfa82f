#pragma once
// The shared services every scene of the game carries: the content tables, the settings store,
// the event bus and the sound-effect bank with its audio source.

namespace engine {
class World;
}

/// The service objects of a scene, each on its own root object named after it.
class SceneServices {
public:
    /// Adds them to the scene being built; the tables and the store put themselves first.
    static void AddTo(engine::World& world);
};
