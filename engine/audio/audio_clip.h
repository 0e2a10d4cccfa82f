#pragma once
// Audio clips: decoded sounds loaded by resource path (WAV or OGG), shared by every source.

#include <memory>
#include <optional>
#include <span>
#include <string>

struct Mix_Chunk;

namespace engine {

/// Frees a mixer chunk (safe after the mixer has closed).
struct MixChunkDeleter {
    void operator()(Mix_Chunk* chunk) const;
};
using MixChunkPtr = std::unique_ptr<Mix_Chunk, MixChunkDeleter>;

/// One decoded sound. Made by AudioSystem::Load; without an audio device it holds only its
/// length, which is all a silent run needs.
class AudioClip {
public:
    AudioClip(std::string path, double seconds, MixChunkPtr chunk)
        : m_path(std::move(path)), m_seconds(seconds), m_chunk(std::move(chunk)) {}
    /// The same sound asked for by another path that finds the same file ("SUN" and "sun"):
    /// it shares the samples and keeps the path it was asked for, so that what is reported as
    /// played is what was asked for.
    AudioClip(std::string path, std::shared_ptr<const AudioClip> same)
        : m_path(std::move(path)), m_seconds(same->Seconds()), m_same(std::move(same)) {}

    /// The resource path the clip was loaded by.
    const std::string& Path() const { return m_path; }
    /// Length in seconds.
    double Seconds() const { return m_seconds; }
    /// The mixer's copy of the samples, or nullptr when running silent.
    Mix_Chunk* Chunk() const { return m_same ? m_same->Chunk() : m_chunk.get(); }

private:
    std::string m_path;
    double m_seconds;
    MixChunkPtr m_chunk;
    std::shared_ptr<const AudioClip> m_same;
};

/// The length of an encoded WAV (PCM or float) or Ogg (Vorbis or Opus) file in seconds, read
/// from its headers; nullopt when the bytes are neither or are damaged.
std::optional<double> ProbeClipSeconds(std::span<const unsigned char> bytes);

} // namespace engine
