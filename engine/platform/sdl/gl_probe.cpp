#include "engine/platform/sdl/gl_probe.h"

#include <SDL.h>

#include <dlfcn.h>

#include <array>
#include <cstdlib>
#include <string_view>

namespace engine {
namespace {

constexpr std::array<std::string_view, 2> kSoftwareGallium{"llvmpipe", "softpipe"};

std::optional<std::string> MesaSwitches() {
    if (const char* always = std::getenv("LIBGL_ALWAYS_SOFTWARE");
        always != nullptr && std::string_view(always) != "0" && *always != '\0') {
        return "LIBGL_ALWAYS_SOFTWARE is set";
    }
    if (const char* gallium = std::getenv("GALLIUM_DRIVER"); gallium != nullptr) {
        for (std::string_view name : kSoftwareGallium) {
            if (name == gallium) {
                return "GALLIUM_DRIVER is " + std::string(name);
            }
        }
    }
    return std::nullopt;
}

// Xlib is already loaded by SDL's X11 driver; it is looked up, never loaded here, so the game
// needs no X11 library of its own. The question goes over a connection of its own: SDL's is
// only reachable through a window, and the window is opened once the answer is known.
using OpenDisplay = void* (*)(const char*);
using CloseDisplay = int (*)(void*);
using QueryExtension = int (*)(void*, const char*, int*, int*, int*);

std::optional<std::string> X11WithoutDirectRendering() {
    void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (xlib == nullptr) {
        return std::nullopt;
    }
    auto openDisplay = reinterpret_cast<OpenDisplay>(dlsym(xlib, "XOpenDisplay"));
    auto closeDisplay = reinterpret_cast<CloseDisplay>(dlsym(xlib, "XCloseDisplay"));
    auto query = reinterpret_cast<QueryExtension>(dlsym(xlib, "XQueryExtension"));
    void* display =
        openDisplay != nullptr && closeDisplay != nullptr ? openDisplay(nullptr) : nullptr;
    std::optional<std::string> reason;
    if (query != nullptr && display != nullptr) {
        auto has = [&](const char* name) {
            int opcode = 0;
            int event = 0;
            int error = 0;
            return query(display, name, &opcode, &event, &error) != 0;
        };
        if (!has("DRI3") && !has("DRI2") && !has("NV-GLX")) {
            reason = "the X display offers no direct rendering (no DRI3, DRI2 or NV-GLX)";
        }
    }
    if (display != nullptr) {
        closeDisplay(display);
    }
    dlclose(xlib);
    return reason;
}

} // namespace

std::optional<std::string> SoftwareOnlyGl() {
    if (auto reason = MesaSwitches()) {
        return reason;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver != nullptr && std::string_view(driver) == "x11") {
        return X11WithoutDirectRendering();
    }
    return std::nullopt;
}

} // namespace engine
