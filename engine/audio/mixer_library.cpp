/*
 * Gathers the SDL_mixer functions into one table, through dlopen and dlsym, or by taking their
 * addresses in an Emscripten build. StartLoadingMixer, MixerLoaded and Mixer share one future that
 * holds the result. Whichever of StartLoadingMixer and Mixer comes first fixes by its launch
 * policy where LoadMixer runs: on a thread of its own, or inside the first get. A failure is kept
 * like a success, so it is not tried again.
 */
#include "engine/audio/mixer_library.h"

#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <system_error>

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#endif

namespace engine {
namespace {

struct LoadedMixer {
    MixerLibrary library;
    bool loaded = false;
    std::string why; // when not loaded
};

#ifdef __EMSCRIPTEN__
// The addresses are matched by position to the fields of MixerLibrary, so both orders must change
// together. Mix_Pause and Mix_Resume have the same type, so swapping them would still compile.
LoadedMixer LoadMixer() {
    return {{&Mix_Init, &Mix_Quit, &Mix_OpenAudio, &Mix_CloseAudio, &Mix_QuerySpec,
             &Mix_AllocateChannels, &Mix_ReserveChannels, &Mix_LoadWAV_RW, &Mix_QuickLoad_RAW,
             &Mix_FreeChunk, &Mix_PlayChannel, &Mix_Playing, &Mix_HaltChannel, &Mix_Pause,
             &Mix_Resume, &Mix_Volume},
            true,
            {}};
}
#else
// Binds function to the library's symbol name; records the first name missing.
template <typename Function>
void Bind(void* handle, const char* name, Function& function, std::string& missing) {
    function = reinterpret_cast<Function>(dlsym(handle, name));
    if (function == nullptr && missing.empty()) {
        missing = name;
    }
}

LoadedMixer LoadMixer() {
    LoadedMixer loaded;
    void* handle = dlopen(kMixerLibraryName, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        // dlerror clears its message when read, so it is called once and the result kept.
        const char* error = dlerror();
        loaded.why = error != nullptr ? error : kMixerLibraryName;
        return loaded;
    }
    MixerLibrary& mix = loaded.library;
    std::string missing;
    Bind(handle, "Mix_Init", mix.Init, missing);
    Bind(handle, "Mix_Quit", mix.Quit, missing);
    Bind(handle, "Mix_OpenAudio", mix.OpenAudio, missing);
    Bind(handle, "Mix_CloseAudio", mix.CloseAudio, missing);
    Bind(handle, "Mix_QuerySpec", mix.QuerySpec, missing);
    Bind(handle, "Mix_AllocateChannels", mix.AllocateChannels, missing);
    Bind(handle, "Mix_ReserveChannels", mix.ReserveChannels, missing);
    Bind(handle, "Mix_LoadWAV_RW", mix.LoadWavRw, missing);
    Bind(handle, "Mix_QuickLoad_RAW", mix.QuickLoadRaw, missing);
    Bind(handle, "Mix_FreeChunk", mix.FreeChunk, missing);
    Bind(handle, "Mix_PlayChannel", mix.PlayChannel, missing);
    Bind(handle, "Mix_Playing", mix.Playing, missing);
    Bind(handle, "Mix_HaltChannel", mix.HaltChannel, missing);
    Bind(handle, "Mix_Pause", mix.Pause, missing);
    Bind(handle, "Mix_Resume", mix.Resume, missing);
    Bind(handle, "Mix_Volume", mix.Volume, missing);
    if (!missing.empty()) {
        loaded.why = std::string(kMixerLibraryName) + " has no " + missing;
        return loaded;
    }
    loaded.loaded = true;
    return loaded;
}
#endif

std::once_flag g_started;
std::shared_future<LoadedMixer> g_loading;
std::atomic<bool> g_begun = false; // set once g_loading holds the loading

void StartLoading(std::launch policy) {
    std::call_once(g_started, [policy] {
        try {
            g_loading = std::async(policy, LoadMixer).share();
        } catch (const std::system_error&) {
            // No thread to spare: it loads where it is first needed.
            g_loading = std::async(std::launch::deferred, LoadMixer).share();
        }
        // Set last, so a thread that reads true also sees the finished assignment to g_loading and
        // may use it without entering call_once.
        g_begun = true;
    });
}

} // namespace

void StartLoadingMixer() {
    StartLoading(std::launch::async);
}

bool MixerLoaded() {
    // A zero wait only polls. A deferred load answers "deferred" rather than "timeout", so it
    // counts as loaded here and runs in the next call of Mixer.
    return g_begun && g_loading.wait_for(std::chrono::seconds(0)) != std::future_status::timeout;
}

const MixerLibrary* Mixer(std::string* why) {
    StartLoading(std::launch::deferred);
    // The reference points into the future's shared state, which g_loading keeps alive, so the
    // pointer returned below outlasts this call.
    const LoadedMixer& loaded = g_loading.get();
    if (!loaded.loaded) {
        if (why != nullptr) {
            *why = loaded.why;
        }
        return nullptr;
    }
    return &loaded.library;
}

} // namespace engine
