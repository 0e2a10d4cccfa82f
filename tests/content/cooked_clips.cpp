/*
 * Opens the cooked content for the checks and decodes its clips. Lookups go through one shared
 * store that has the resource name hook installed. Decoding instead walks the Sounds folder on
 * disk and passes each clip file to a mixer object that lives only as long as the walk. Both
 * results are function-local statics, so the first call does the work and later calls return the
 * same object.
 */
#include "cooked_clips.h"

#include "content_tables.h"

#include "core/Constants.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>

namespace content_check {

const engine::ResourceStore& CookedStore() {
    static engine::ResourceStore store{std::filesystem::path(LO_CONTENT_DIR)};
    // The comma expression makes the hook's installation a static initialiser, so it runs once,
    // before the first caller gets the store.
    static const bool hooked = (Constants::InstallResourceNameHook(store), true);
    (void)hooked;
    return store;
}

bool HasResource(std::string_view path, std::span<const std::string_view> extensions) {
    return CookedStore().Read(path, extensions).has_value();
}

double DecodedClip::Seconds() const {
    return static_cast<double>(samples.size()) / kMixRate;
}

namespace {

// The mixer decodes into the format of the opened device; the dummy driver needs no sound card.
class Mixer {
public:
    Mixer() {
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        // The chain stops at the first failure, so m_open is true only when every step worked.
        // Decode's cast to Sint16 relies on the 16-bit mono format asked for here.
        m_open = SDL_Init(SDL_INIT_AUDIO) == 0 && (Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) != 0 &&
                 Mix_OpenAudio(kMixRate, AUDIO_S16SYS, 1, 1024) == 0;
    }
    ~Mixer() {
        if (m_open) {
            Mix_CloseAudio();
        }
        Mix_Quit();
        SDL_Quit();
    }
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    DecodedClip Decode(const std::filesystem::path& file, std::string path) const {
        DecodedClip clip;
        clip.path = std::move(path);
        Mix_Chunk* chunk = m_open ? Mix_LoadWAV(file.string().c_str()) : nullptr;
        if (chunk == nullptr) {
            // The clip keeps its path with decoded still false, so a test can name the file that
            // failed.
            return clip;
        }
        const auto* pcm = reinterpret_cast<const Sint16*>(chunk->abuf);
        clip.samples.reserve(chunk->alen / sizeof(Sint16));
        for (Uint32 i = 0; i < chunk->alen / sizeof(Sint16); ++i) {
            // The lowest sample, -32768, becomes exactly -1, and the highest, 32767, stays just
            // below 1.
            clip.samples.push_back(static_cast<float>(pcm[i]) / 32768.0f);
        }
        clip.decoded = true;
        Mix_FreeChunk(chunk);
        return clip;
    }

private:
    bool m_open = false;
};

bool IsClip(const std::filesystem::path& file) {
    const auto extension = file.extension().string();
    return std::find(std::begin(kAudioExtensions), std::end(kAudioExtensions), extension) !=
           std::end(kAudioExtensions);
}

} // namespace

const std::vector<DecodedClip>& CookedClips() {
    static const std::vector<DecodedClip> clips = [] {
        std::vector<DecodedClip> decoded;
        const std::filesystem::path root = std::filesystem::path(LO_CONTENT_DIR) / "Sounds";
        std::error_code error;
        if (!std::filesystem::is_directory(root, error)) {
            return decoded;
        }
        const Mixer mixer;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
            if (entry.is_regular_file() && IsClip(entry.path())) {
                auto relative = entry.path().lexically_relative(root.parent_path());
                decoded.push_back(mixer.Decode(entry.path(), relative.generic_string()));
            }
        }
        // Directory iteration has no fixed order, so sorting by path gives the same list on every
        // run.
        std::sort(decoded.begin(), decoded.end(),
                  [](const auto& a, const auto& b) { return a.path < b.path; });
        return decoded;
    }();
    return clips;
}

} // namespace content_check
