#pragma once
// Runs a small scene through the real runner, headless, in a temporary folder.

#include "engine/runner.h"
#include "engine/world.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace engine::testing_support {

/// A temporary folder removed at the end of the test.
class TempFolder {
public:
    TempFolder() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_path = std::filesystem::temp_directory_path() /
                 (std::string("lo_presentation_") + info->test_suite_name() + "_" + info->name());
        std::filesystem::remove_all(m_path);
        std::filesystem::create_directories(m_path);
    }
    ~TempFolder() { std::filesystem::remove_all(m_path); }
    const std::filesystem::path& Path() const { return m_path; }
    /// Writes a text file in the folder and returns its path.
    std::filesystem::path Write(const std::string& name, const std::string& text) const {
        std::ofstream(m_path / name) << text;
        return m_path / name;
    }

private:
    std::filesystem::path m_path;
};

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
