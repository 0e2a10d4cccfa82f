#include "engine/platform/sdl/gl_probe.h"

#include "engine/scene/log.h"

#include <SDL.h>
#include <SDL_syswm.h>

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
// needs no X11 library of its own.
using QueryExtension = int (*)(void*, const char*, int*, int*, int*);

std::optional<std::string> X11WithoutDirectRendering(void* display) {
    void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (xlib == nullptr) {
        return std::nullopt;
    }
    auto query = reinterpret_cast<QueryExtension>(dlsym(xlib, "XQueryExtension"));
    std::optional<std::string> reason;
    if (query != nullptr) {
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
    dlclose(xlib);
    return reason;
}

} // namespace

std::optional<std::string> SoftwareOnlyGl(SDL_Window* window) {
    if (auto reason = MesaSwitches()) {
        return reason;
    }
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE) {
        return std::nullopt;
    }
#if defined(SDL_VIDEO_DRIVER_X11)
    if (info.subsystem == SDL_SYSWM_X11) {
        return X11WithoutDirectRendering(info.info.x11.display);
    }
#endif
    return std::nullopt;
}

bool ChooseSoftwareRenderer(SDL_Window* window, bool software, bool gl) {
    if (!software && !gl) {
        if (auto reason = SoftwareOnlyGl(window)) {
            LogInfo("OpenGL here draws in software: " + *reason + "; using the software renderer.");
            software = true;
        }
    }
    if (software) {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    return software;
}

} // namespace engine
