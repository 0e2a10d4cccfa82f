#pragma once
// Where the sound-effect bank's clips sound. The engine offers no audio source component yet;
// this one is the small surface the bank needs, and the presentation layer's audio derives
// from it to make the sound itself. On its own (headless runs) it plays nothing but writes a
// "sound <path>" trace line for every clip it is given, so a run shows which effects played.

#include "engine/component.h"

#include <filesystem>
#include <optional>
#include <string>

/// One clip of the bank: its resource path and the file the resource store found for it.
/// @warning not the engine's decoded AudioClip; the bank keeps only where the clip is.
struct SoundClip {
    std::string path;                          ///< resource path, e.g. "Sounds/blop"
    std::optional<std::filesystem::path> file; ///< none when no resource was found: plays nothing
};

/// An audio source component on a scene object.
class AudioSource : public engine::Component {
public:
    /// The source's own volume, a factor on every clip it plays.
    float volume = 1.0F;

    /// Plays clip once at volumeScale times the source's volume, on top of whatever is already
    /// sounding; a clip without a file plays nothing.
    void PlayOneShot(const SoundClip& clip, float volumeScale);

protected:
    /// Makes the sound; the base has no output.
    virtual void Output(const SoundClip& /*clip*/, float /*volume*/) {}
};
