#pragma once
// SDL_mixer, loaded when a run first needs it rather than with the program. Debian's build of it
// brings about thirty libraries (its MIDI, MOD, FLAC, MP3, Opus and Vorbis decoders and theirs)
// whose loading took 5 ms and 3 MiB of every start, silent runs included. A windowed run starts
// loading it on a thread of its own once its first picture is up, so those 3 MiB never add to
// the decoded pictures of the first frame; a silent run never loads it. The browser build links
// it in.
//
// The library stays loaded until the process ends. Every function is bound when it loads, so a
// library missing any of them counts as not loadable, and the audio system then runs silent.

#include <SDL_mixer.h>

#include <string>

namespace engine {

/// The SDL_mixer functions the audio system calls, named as in SDL_mixer without "Mix_".
struct MixerLibrary {
    decltype(&Mix_Init) Init = nullptr;
    decltype(&Mix_Quit) Quit = nullptr;
    decltype(&Mix_OpenAudio) OpenAudio = nullptr;
    decltype(&Mix_CloseAudio) CloseAudio = nullptr;
    decltype(&Mix_QuerySpec) QuerySpec = nullptr;
    decltype(&Mix_AllocateChannels) AllocateChannels = nullptr;
    decltype(&Mix_ReserveChannels) ReserveChannels = nullptr;
    decltype(&Mix_LoadWAV_RW) LoadWavRw = nullptr;
    decltype(&Mix_QuickLoad_RAW) QuickLoadRaw = nullptr;
    decltype(&Mix_FreeChunk) FreeChunk = nullptr;
    decltype(&Mix_PlayChannel) PlayChannel = nullptr;
    decltype(&Mix_Playing) Playing = nullptr;
    decltype(&Mix_HaltChannel) HaltChannel = nullptr;
    decltype(&Mix_Pause) Pause = nullptr;
    decltype(&Mix_Resume) Resume = nullptr;
    decltype(&Mix_Volume) Volume = nullptr;
};

/// The shared object loaded (its soname), for messages and tests.
inline constexpr const char* kMixerLibraryName = LO_MIXER_LIBRARY;

/// Starts loading SDL_mixer on a thread of its own; the first call only, later ones do nothing.
void StartLoadingMixer();

/// True once StartLoadingMixer's thread is through, so that Mixer answers without waiting; also
/// when it found no thread to spare (Mixer then loads it). False before StartLoadingMixer.
bool MixerLoaded();

/// SDL_mixer, waiting for StartLoadingMixer's thread (or loading it here when none was started);
/// nullptr when it cannot be loaded, with the reason in *why.
const MixerLibrary* Mixer(std::string* why = nullptr);

} // namespace engine
