// SDL_mixer is loaded when first needed, not with the program, and with every function the
// audio system calls.

#include "engine/audio/mixer_library.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdlib>
#include <string>

namespace engine {
namespace {

// RTLD_NOLOAD makes dlopen return a handle only when the library is already in the process, so
// asking does not load it and spoil the answer.
bool MixerInProcess() {
    void* handle = dlopen(kMixerLibraryName, RTLD_NOW | RTLD_NOLOAD);
    if (handle != nullptr) {
        dlclose(handle); // only the reference RTLD_NOLOAD added
    }
    return handle != nullptr;
}

TEST(MixerLibraryTest, LoadsWhenFirstNeededWithEveryFunctionBound) {
    // Has to come before StartLoadingMixer: once the library is in, a linked copy and one loaded
    // on demand look the same.
    ASSERT_FALSE(MixerInProcess()) << "this test program must not link SDL_mixer";
    StartLoadingMixer();
    std::string why;
    const MixerLibrary* mix = Mixer(&why);
    ASSERT_NE(mix, nullptr) << why;
    EXPECT_TRUE(MixerInProcess());
    EXPECT_EQ(Mixer(), mix) << "loaded once";
    // Listed by hand, so a function added to MixerLibrary is checked for a null pointer only once
    // it is added here too.
    const void* functions[] = {
        reinterpret_cast<const void*>(mix->Init),
        reinterpret_cast<const void*>(mix->Quit),
        reinterpret_cast<const void*>(mix->OpenAudio),
        reinterpret_cast<const void*>(mix->CloseAudio),
        reinterpret_cast<const void*>(mix->QuerySpec),
        reinterpret_cast<const void*>(mix->AllocateChannels),
        reinterpret_cast<const void*>(mix->ReserveChannels),
        reinterpret_cast<const void*>(mix->LoadWavRw),
        reinterpret_cast<const void*>(mix->QuickLoadRaw),
        reinterpret_cast<const void*>(mix->FreeChunk),
        reinterpret_cast<const void*>(mix->PlayChannel),
        reinterpret_cast<const void*>(mix->Playing),
        reinterpret_cast<const void*>(mix->HaltChannel),
        reinterpret_cast<const void*>(mix->Pause),
        reinterpret_cast<const void*>(mix->Resume),
        reinterpret_cast<const void*>(mix->Volume),
    };
    for (const void* function : functions) {
        EXPECT_NE(function, nullptr);
    }
    // The real library behind them: a device on SDL's dummy driver opens and says its format.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // SDL reads SDL_AUDIODRIVER while the audio subsystem starts, so the variable must be set
    // before this call; the dummy driver needs no sound hardware.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
    ASSERT_EQ(mix->OpenAudio(48000, MIX_DEFAULT_FORMAT, 2, 1024), 0) << SDL_GetError();
    int rate = 0;
    Uint16 format = 0;
    int channels = 0;
    // Success is non-zero here, unlike OpenAudio: SDL_mixer returns how many times the device has
    // been opened, and 0 means it is not open.
    EXPECT_NE(mix->QuerySpec(&rate, &format, &channels), 0);
    EXPECT_EQ(rate, 48000);
    EXPECT_EQ(channels, 2);
    mix->CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

} // namespace
} // namespace engine
