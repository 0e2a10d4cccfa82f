// Which environments make a windowed start build its first scene while SDL's video starts: only
// those naming a display or a video driver; the others probe the display first.

#include "engine/platform/sdl/sdl_loop.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

namespace engine {
namespace {

// The environment the lookup below reads; a plain function pointer cannot carry it.
std::map<std::string, std::string> g_environment;

char* Lookup(const char* name) {
    const auto found = g_environment.find(name);
    return found == g_environment.end() ? nullptr : found->second.data();
}

TEST(DisplayEnvironmentTest, NamedDisplaysAndDriversCountButEmptyValuesDoNot) {
    struct Case {
        const char* name;
        std::map<std::string, std::string> environment;
        bool names;
    };
    const Case cases[] = {
        {"nothing set", {}, false},
        {"X11", {{"DISPLAY", ":0"}}, true},
        {"Wayland", {{"WAYLAND_DISPLAY", "wayland-0"}}, true},
        {"a driver asked for", {{"SDL_VIDEODRIVER", "offscreen"}}, true},
        {"all empty", {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"SDL_VIDEODRIVER", ""}}, false},
        {"a Wayland session not naming its display", {{"XDG_SESSION_TYPE", "wayland"}}, false},
    };
    for (const Case& c : cases) {
        g_environment = c.environment;
        EXPECT_EQ(EnvironmentNamesDisplay(Lookup), c.names) << c.name;
    }
    g_environment.clear();
}

} // namespace
} // namespace engine
