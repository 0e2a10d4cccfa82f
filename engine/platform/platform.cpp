/*
 * Traces each address, then passes it to SDL only while a shared flag, initially off, is on.
 */
#include "engine/platform/platform.h"

#include "engine/scene/log.h"
#include "engine/scene/trace.h"

#include <SDL.h>

#include <string>

namespace engine {
namespace {

bool g_opening = false;

} // namespace

void OpenUrl(std::string_view address) {
    Trace("url", address);
    // The copy supplies the terminating null that a string_view may lack.
    if (g_opening && SDL_OpenURL(std::string(address).c_str()) != 0) {
        LogError(std::string("Cannot open ") + std::string(address) + ": " + SDL_GetError());
    }
}

void SetUrlOpening(bool on) {
    g_opening = on;
}

} // namespace engine
