#pragma once
// The cooked content as the game sees it: a resource store over LO_CONTENT_DIR with the game's
// name rule, and every clip under Sounds/ decoded by SDL_mixer, the library that plays them.

#include "engine/scene/resource_store.h"

#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace content_check {

/// The store over the cooked folder, folding case and applying SafeFilePath as the game does.
const engine::ResourceStore& CookedStore();

/// True when `path` names a non-empty file with one of the extensions.
bool HasResource(std::string_view path, std::span<const std::string_view> extensions);

/// One clip as the mixer decodes it: mono samples from -1 to 1 at kMixRate.
struct DecodedClip {
    std::string path;
    bool decoded = false;
    std::vector<float> samples;
    double Seconds() const;
};
inline constexpr int kMixRate = 44100;

/// Every clip file under Sounds/ in the cooked folder, decoded once.
const std::vector<DecodedClip>& CookedClips();

inline constexpr std::string_view kAudioExtensions[] = {".ogg", ".wav"};
inline constexpr std::string_view kPictureExtensions[] = {".png"};

} // namespace content_check
