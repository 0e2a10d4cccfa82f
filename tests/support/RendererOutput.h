#pragma once
// A renderer for tests that compare the pixels it draws: SDL's software renderer in memory or
// in a hidden window, or OpenGL drawing into a hidden window, keeping its frame where the driver
// keeps it or in a texture. The window opens on a virtual X server of the test program's own (Xvfb,
// started at the first use and stopped when the program ends), or on the environment's display
// where Xvfb is missing. Where neither gives an OpenGL renderer, MakeOutput says why, and the test
// skips with that reason.

#include "engine/draw/renderer.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

extern char** environ;

namespace testing_support {

// The X display and SDL's video on it, for the life of the test program.
class VirtualDisplay {
public:
    /// Why there is no display to open windows on; nullopt once there is one.
    static const std::optional<std::string>& Problem() {
        static const VirtualDisplay display;
        return display.m_problem;
    }

private:
    VirtualDisplay() {
        if (!StartServer() && std::getenv("DISPLAY") == nullptr) {
            m_problem = "no X display: Xvfb (package xvfb) did not start and DISPLAY is not set";
            return;
        }
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            m_problem = std::string("SDL's video does not start: ") + SDL_GetError();
        }
    }
    // SDL's video stays up to the end: quitting it unloads Mesa's GL driver, whose few bytes
    // kept for the display would then show as leaks of an unknown module.
    ~VirtualDisplay() {
        if (m_server > 0) {
            kill(m_server, SIGTERM);
            waitpid(m_server, nullptr, 0);
        }
    }
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // Xvfb on a display number it picks itself and writes to the pipe once it accepts clients.
    bool StartServer() {
        int ends[2];
        if (pipe(ends) != 0) {
            return false;
        }
        const std::string fd = std::to_string(ends[1]);
        // -terminate: the server ends with its last client, so also when a test dies.
        const char* argv[] = {"Xvfb",         "-displayfd", fd.c_str(), "-screen",    "0",
                              "2560x1600x24", "-nolisten",  "tcp",      "-terminate", nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, ends[0]);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const bool spawned = posix_spawnp(&m_server, "Xvfb", &actions, nullptr,
                                          const_cast<char* const*>(argv), environ) == 0;
        posix_spawn_file_actions_destroy(&actions);
        close(ends[1]);
        std::string number;
        char c = 0;
        while (spawned && read(ends[0], &c, 1) == 1 && c != '\n') {
            number += c;
        }
        close(ends[0]);
        if (!spawned || number.empty()) {
            m_server = -1;
            return false;
        }
        setenv("DISPLAY", (":" + number).c_str(), 1);
        return true;
    }

    pid_t m_server = -1;
    std::optional<std::string> m_problem;
};

struct WindowCloser {
    void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
};

/// Where a renderer under test draws.
enum class Drawing { InMemory, GlAsTheDriverKeepsIt, GlInATexture, SoftwareWindow };

/// The renderer and, for OpenGL, the hidden window it draws (which goes last).
struct RendererOutput {
    std::unique_ptr<SDL_Window, WindowCloser> window;
    std::unique_ptr<engine::Renderer> renderer;

    /// Draws the frame as the window does (presenting it) or as in memory; true when it drew.
    bool DrawFrame(engine::World& world) {
        if (!window) {
            return renderer->DrawIfChanged(world);
        }
        const long long before = renderer->FramesDrawn();
        renderer->Run(world, 0);
        return renderer->FramesDrawn() > before;
    }
};

/// The name of a Drawing for parameterised tests' names.
inline std::string DrawingName(const ::testing::TestParamInfo<Drawing>& info) {
    constexpr const char* kNames[] = {"InMemory", "GlAsTheDriverKeepsIt", "GlInATexture",
                                      "SoftwareWindow"};
    return kNames[static_cast<int>(info.param)];
}

/// A renderer drawing a canvas into output pixels the way drawing says; nullptr and why when
/// there is no OpenGL here.
inline std::unique_ptr<RendererOutput> MakeOutput(Drawing drawing, engine::Vec2 canvas,
                                                  engine::Vec2 output, std::string& whyNot) {
    auto made = std::make_unique<RendererOutput>();
    if (drawing == Drawing::InMemory) {
        made->renderer = engine::Renderer::Offscreen(canvas, output);
        return made;
    }
    if (const auto& problem = VirtualDisplay::Problem()) {
        whyNot = *problem;
        return nullptr;
    }
    const engine::FrameStore store =
        drawing == Drawing::GlInATexture ? engine::FrameStore::Texture : engine::FrameStore::Best;
    const bool software = drawing == Drawing::SoftwareWindow;
    made->window.reset(SDL_CreateWindow("test", 0, 0, static_cast<int>(output.x),
                                        static_cast<int>(output.y),
                                        SDL_WINDOW_HIDDEN | (software ? 0 : SDL_WINDOW_OPENGL)));
    if (made->window) {
        made->renderer = engine::Renderer::ForWindow(made->window.get(), software, false, store);
    }
    SDL_RendererInfo info{};
    SDL_Renderer* sdl = made->window ? SDL_GetRenderer(made->window.get()) : nullptr;
    const std::string wanted = software ? "software" : "opengl";
    if (!made->renderer || sdl == nullptr || SDL_GetRendererInfo(sdl, &info) != 0 ||
        std::string(info.name) != wanted) {
        whyNot = "no " + wanted + " renderer on the X display: " +
                 (info.name != nullptr ? info.name : SDL_GetError());
        return nullptr;
    }
    if (made->renderer->View().output != output) {
        whyNot = "the hidden window draws at another size than asked";
        return nullptr;
    }
    return made;
}

} // namespace testing_support
