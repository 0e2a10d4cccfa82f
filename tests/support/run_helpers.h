#pragma once
// Runs a small scene through the real runner, headless, in a temporary folder.

#include "tests/support/TempFolder.h"

#include "engine/platform/runner.h"
#include "engine/scene/world.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace engine::testing_support {

/// A temporary folder removed at the end of the test.
using TempFolder = ::TempFolder;

/// The result of a run: its exit code and what it wrote to stderr.
struct RunResult {
    int exitCode = 0;
    std::string errors;
};

/// Runs the scene headless with extra options set by the caller.
inline RunResult RunScene(const SceneBuilder& scene, RunOptions options) {
    GameDefinition game;
    game.registerScenes = [&scene](World& world) { world.RegisterScene("Test", scene); };
    game.firstScene = "Test";
    options.headless = true;
    ::testing::internal::CaptureStderr();
    RunResult result;
    result.exitCode = RunGame(options, game);
    result.errors = ::testing::internal::GetCapturedStderr();
    return result;
}

} // namespace engine::testing_support
