#pragma once
// Drives a real headless world the way a child does: taps on named objects through the input
// stage, key presses, frames of 1/60 s. Each test gets its own private data folder.

#include "core/Canvas.h"
#include "core/SaveFile.h"

#include "tests/support/TempFolder.h"

#include "engine/draw/drawable.h"
#include "engine/scene/input.h"
#include "engine/scene/log.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/ui/pointer_input.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <string_view>

inline constexpr float kFrame = 1.0F / 60.0F;

/// A private data folder of its own, with the save file in it.
class DataFolder : public TempFolder {
public:
    std::filesystem::path SaveFilePath() const { return Path() / "datafiles.dat"; }

    /// The record in the save file; fails the test when there is none.
    gameDataSerialize Saved() const {
        const LoadResult loaded = SaveFile::Load(SaveFilePath());
        EXPECT_EQ(loaded.status, LoadStatus::Loaded) << loaded.error;
        return loaded.record.value_or(gameDataSerialize{});
    }
    /// Writes a record as an earlier run would have left it.
    void Write(const gameDataSerialize& record) const {
        ASSERT_EQ(SaveFile::Save(SaveFilePath(), record), std::nullopt);
    }
};

/// Whether a world finds the cooked pictures and sounds. Without them the scenes are built
/// the same, only nothing is drawn; decoding the pictures is most of a short test's time.
enum class Content { None, Cooked };

/// A world with the real input stage, on its own data folder.
class SceneDriver {
public:
    explicit SceneDriver(const std::filesystem::path& dataFolder, Content content = Content::None) {
        world.SetScreenSize(kCanvas); // as the app sets it
        world.SetDataFolder(dataFolder);
        if (content == Content::Cooked) {
            world.Resources().SetRoot(LO_CONTENT_DIR);
        }
        world.SetInputStage(&pointer);
    }
    ~SceneDriver() { world.SetInputStage(nullptr); }
    SceneDriver(const SceneDriver&) = delete;
    SceneDriver& operator=(const SceneDriver&) = delete;

    /// Registers an empty scene, for scenes another part of the game builds.
    void RegisterEmptyScene(const std::string& name) {
        world.RegisterScene(name, [name](engine::World& w) { w.CreateObject(name + "Stub"); });
    }

    /// Loads a scene and runs its first frame.
    void Start(std::string_view scene) {
        world.LoadSceneNow(scene);
        Frames(1);
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            world.Frame(kFrame);
        }
    }
    void Seconds(double seconds) { world.Advance(seconds, kFrame); }

    /// The live object at a path from a root; fails the test when there is none.
    engine::SceneObject& Object(std::string_view path) const {
        engine::SceneObject* object = world.FindPath(path);
        EXPECT_NE(object, nullptr) << path;
        if (object == nullptr) {
            throw std::runtime_error("no object " + std::string(path));
        }
        return *object;
    }
    bool Active(std::string_view path) const { return Object(path).ActiveInHierarchy(); }

    /// A finger down on the object's drawn centre, and up on the next frame.
    void Tap(std::string_view path) {
        const engine::Vec2 at = engine::DrawnCentre(Object(path));
        pointer.Queue(engine::PointerAction::Down, at);
        Frames(1);
        pointer.Queue(engine::PointerAction::Up, at);
        Frames(1);
    }

    /// A key down for one frame, released on the next.
    void Press(const std::string& key) {
        world.GetInput().QueueKeyDown(key);
        Frames(1);
        world.GetInput().QueueKeyUp(key);
    }

    engine::PointerInput pointer;
    engine::World world;
};
