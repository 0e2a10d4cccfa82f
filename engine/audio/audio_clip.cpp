#include "engine/audio/audio_clip.h"

#include "engine/audio/mixer_library.h"

#include <SDL_mixer.h>

#include <cstdint>
#include <string_view>

namespace engine {
namespace {

using Bytes = std::span<const unsigned char>;

// Tag, version, type, granule position, serial, page number, checksum, segment count.
constexpr std::size_t kOggPageHeaderBytes = 27;

// Bytes past the end read as nothing at all: callers check the length, this is the backstop.
std::uint64_t ReadLittle(Bytes bytes, std::size_t at, int width) {
    if (at > bytes.size() || static_cast<std::size_t>(width) > bytes.size() - at) {
        return 0;
    }
    std::uint64_t value = 0;
    for (int i = width - 1; i >= 0; --i) {
        value = (value << 8) | bytes[at + static_cast<std::size_t>(i)];
    }
    return value;
}

bool HasTag(Bytes bytes, std::size_t at, std::string_view tag) {
    if (at + tag.size() > bytes.size()) {
        return false;
    }
    for (std::size_t i = 0; i < tag.size(); ++i) {
        if (bytes[at + i] != static_cast<unsigned char>(tag[i])) {
            return false;
        }
    }
    return true;
}

std::optional<std::size_t> FindTag(Bytes bytes, std::string_view tag, std::size_t from = 0) {
    for (std::size_t at = from; at + tag.size() <= bytes.size(); ++at) {
        if (HasTag(bytes, at, tag)) {
            return at;
        }
    }
    return std::nullopt;
}

// RIFF/WAVE: the "fmt " chunk gives bytes per second, the "data" chunk the sample bytes.
std::optional<double> WavSeconds(Bytes bytes) {
    std::uint64_t byteRate = 0;
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::uint64_t size = ReadLittle(bytes, at + 4, 4);
        if (HasTag(bytes, at, "fmt ") && at + 20 <= bytes.size()) {
            byteRate = ReadLittle(bytes, at + 16, 4);
        } else if (HasTag(bytes, at, "data") && byteRate > 0) {
            const std::uint64_t available = bytes.size() - (at + 8);
            return static_cast<double>(std::min(size, available)) / static_cast<double>(byteRate);
        }
        at += 8 + size + (size & 1);
    }
    return std::nullopt;
}

// Ogg: the last page's granule position counts samples at the stream's rate. Only a whole page
// header counts: a file cut short inside one has no length.
std::optional<double> OggSeconds(Bytes bytes) {
    if (bytes.size() < kOggPageHeaderBytes) {
        return std::nullopt;
    }
    std::optional<std::uint64_t> granule;
    for (std::size_t at = bytes.size() - kOggPageHeaderBytes;; --at) {
        if (HasTag(bytes, at, "OggS") && bytes[at + 4] == 0) {
            granule = ReadLittle(bytes, at + 6, 8);
            break;
        }
        if (at == 0) {
            break;
        }
    }
    if (!granule) {
        return std::nullopt;
    }
    if (auto vorbis = FindTag(bytes, "\x01vorbis"); vorbis && *vorbis + 16 <= bytes.size()) {
        const std::uint64_t rate = ReadLittle(bytes, *vorbis + 12, 4);
        return rate ? std::optional(static_cast<double>(*granule) / static_cast<double>(rate))
                    : std::nullopt;
    }
    if (auto opus = FindTag(bytes, "OpusHead"); opus && *opus + 12 <= bytes.size()) {
        const std::uint64_t preSkip = ReadLittle(bytes, *opus + 10, 2);
        return *granule > preSkip ? static_cast<double>(*granule - preSkip) / 48000.0 : 0.0;
    }
    return std::nullopt;
}

} // namespace

// A chunk is only ever made by a loaded mixer.
void MixChunkDeleter::operator()(Mix_Chunk* chunk) const {
    Mixer()->FreeChunk(chunk);
}

Mix_Chunk* AudioClip::Chunk() const {
    if (m_same) {
        return m_same->Chunk();
    }
    if (!m_decoded) {
        std::call_once(m_once, [this] { Decode(); });
    }
    return m_chunk.get();
}

// Runs once, on whichever thread needs the samples first; touches only this clip.
void AudioClip::Decode() const {
    if (!m_file.empty()) {
        const MixerLibrary* mix = Mixer(&m_error);
        SDL_RWops* stream =
            mix != nullptr ? SDL_RWFromFile(m_file.string().c_str(), "rb") : nullptr;
        const MixChunkPtr converted(stream != nullptr ? mix->LoadWavRw(stream, 1) : nullptr);
        if (converted) {
            KeepSamples(*converted);
        } else if (mix != nullptr) {
            m_error = stream != nullptr ? Mix_GetError() : SDL_GetError();
        }
        m_file.clear();
    }
    m_decoded = true;
}

// SDL_mixer converts into a buffer sized for the largest step of the conversion (several times
// the result for a mono clip at another rate) and keeps all of it: the samples are copied into
// a buffer of their own size and the mixer's let go.
void AudioClip::KeepSamples(const Mix_Chunk& converted) const {
    m_samples.assign(converted.abuf, converted.abuf + converted.alen);
    m_chunk.reset(Mixer()->QuickLoadRaw(m_samples.data(), static_cast<Uint32>(m_samples.size())));
    if (!m_chunk) {
        m_error = Mix_GetError();
        std::vector<std::uint8_t>().swap(m_samples);
    }
}

std::optional<double> ProbeClipSeconds(std::span<const unsigned char> bytes) {
    if (HasTag(bytes, 0, "RIFF") && HasTag(bytes, 8, "WAVE")) {
        return WavSeconds(bytes);
    }
    if (HasTag(bytes, 0, "OggS")) {
        return OggSeconds(bytes);
    }
    return std::nullopt;
}

} // namespace engine
