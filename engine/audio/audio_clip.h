#pragma once
// Audio clips: decoded sounds loaded by resource path (WAV or OGG), shared by every source.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace engine {

/// Frees a mixer chunk (safe after the mixer has closed).
struct MixChunkDeleter {
    void operator()(Mix_Chunk* chunk) const;
};
using MixChunkPtr = std::unique_ptr<Mix_Chunk, MixChunkDeleter>;

/// One sound. Made by AudioSystem::Load; without an audio device it holds only its length,
/// which is all a silent run needs. With a device it holds where its file is until its samples
/// are first needed: the audio system decodes waiting clips on a worker thread after the first
/// frame, and a clip played before that is decoded then, on the spot. Either way it is
/// decoded once (the other caller waits for it), and the samples are kept at their own size.
class AudioClip {
public:
    /// A clip whose samples are ready (or that has none, running silent).
    AudioClip(std::string path, double seconds, MixChunkPtr chunk)
        : m_path(std::move(path)), m_seconds(seconds), m_chunk(std::move(chunk)) {
        m_decoded = true;
    }
    /// A clip decoded from its file when first needed (a file gone by then plays nothing).
    AudioClip(std::string path, double seconds, std::filesystem::path file)
        : m_path(std::move(path)), m_seconds(seconds), m_file(std::move(file)) {}
    /// The same sound asked for by another path that finds the same file ("SUN" and "sun"):
    /// it shares the samples and keeps the path it was asked for, so that what is reported as
    /// played is what was asked for.
    AudioClip(std::string path, std::shared_ptr<const AudioClip> same)
        : m_path(std::move(path)), m_seconds(same->Seconds()), m_same(std::move(same)) {
        m_decoded = true;
    }

    /// The resource path the clip was loaded by.
    const std::string& Path() const { return m_path; }
    /// Length in seconds.
    double Seconds() const { return m_seconds; }
    /// The mixer's copy of the samples, decoded now if it was not yet; nullptr when running
    /// silent or when the samples cannot be decoded (see DecodeError).
    Mix_Chunk* Chunk() const;
    /// True once the samples were decoded (or found undecodable). Any thread.
    bool Decoded() const { return m_same ? m_same->Decoded() : m_decoded.load(); }
    /// Why decoding failed, empty when it did not (read on the frame-loop thread only).
    const std::string& DecodeError() const { return m_same ? m_same->DecodeError() : m_error; }

private:
    void Decode() const;
    void KeepSamples(const Mix_Chunk& converted) const;

    std::string m_path;
    double m_seconds;
    mutable std::once_flag m_once;
    mutable std::filesystem::path m_file;
    // The mixer's samples; the chunk only points at them, so it goes first.
    mutable std::vector<std::uint8_t> m_samples;
    mutable MixChunkPtr m_chunk;
    mutable std::string m_error;
    mutable std::atomic<bool> m_decoded = false;
    std::shared_ptr<const AudioClip> m_same;
};

/// The length of an encoded WAV (PCM or float) or Ogg (Vorbis or Opus) file in seconds, read
/// from its headers; nullopt when the bytes are neither or are damaged.
std::optional<double> ProbeClipSeconds(std::span<const unsigned char> bytes);

} // namespace engine
