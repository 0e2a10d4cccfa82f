#include "engine/audio/audio_system.h"

#include "engine/audio/mixer_library.h"
#include "engine/scene/resource_store.h"

#include "engine/scene/free_memory.h"
#include "engine/scene/log.h"
#include "engine/scene/trace.h"
#include "engine/scene/world.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <system_error>
#include <utility>

namespace engine {
namespace {

constexpr std::array<std::string_view, 2> kClipExtensions{".ogg", ".wav"};

int MixVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

} // namespace

void AudioSystem::ReportUndecodable(const AudioClip& clip) {
    if (m_reported.insert(clip.Path()).second) {
        LogError("Cannot decode the audio clip " + clip.Path() + ": " + clip.DecodeError());
    }
}

AudioSystem::AudioSystem(World& world, AudioOutput wanted)
    : m_world(world), m_opensLater(wanted == AudioOutput::DeviceWhenOpened),
      m_keepsFiles(wanted != AudioOutput::Silent),
      m_channels(kNarrationChannels + kEffectChannels) {
    world.GetServices().Provide(*this);
    if (wanted == AudioOutput::Device) {
        OpenOutput();
    }
}

AudioSystem::~AudioSystem() {
    m_world.GetServices().Withdraw(*this);
    m_worker = {}; // stops after the clip in hand, before the mixer closes
    if (!m_device) {
        if (m_subsystem) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
        return;
    }
    m_mix->HaltChannel(-1);
    // Clips still held by sources free their chunks later; Mix_FreeChunk is safe then.
    m_cache.clear();
    m_mix->CloseAudio();
    m_mix->Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

AudioSystem* AudioSystem::Of(const World& world) {
    return world.GetServices().Find<AudioSystem>();
}

void AudioSystem::OpenDevice() {
    if (std::exchange(m_opensLater, false)) {
        OpenOutput();
        StartPendingVoices();
    }
}

bool AudioSystem::OpenDeviceWhenLoaded() {
    if (!m_opensLater) {
        return true;
    }
    StartLoadingMixer();
    if (!MixerLoaded()) {
        return false;
    }
    OpenDevice();
    return true;
}

// The voices started while the device was pending, still sounding in game time, begin on it
// from their start; without a device they go on in game time. Either way the clips are let go.
void AudioSystem::StartPendingVoices() {
    for (std::size_t i = 0; i < m_channels.size(); ++i) {
        Channel& state = m_channels[i];
        const auto clip = std::exchange(state.pending, nullptr);
        if (m_device && clip && state.serial != 0 && Now() < state.endsAt) {
            Play(static_cast<int>(i), *clip, state.volume);
        }
    }
}

void AudioSystem::OpenOutput() {
    std::string why;
    const MixerLibrary* mix = Mixer(&why);
    if (mix == nullptr) {
        LogInfo("No audio device (SDL_mixer cannot be loaded: " + why + "); running silent.");
        return;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        LogInfo(std::string("No audio device (") + SDL_GetError() + "); running silent.");
        return;
    }
    m_subsystem = true;
    m_mix = mix;
    m_mix->Init(MIX_INIT_OGG);
    if (m_mix->OpenAudio(kAudioRate, MIX_DEFAULT_FORMAT, kAudioChannels, kAudioBufferFrames) != 0) {
        // The subsystem stays up until the system goes: quitting it right after a failed open
        // waits on the audio back end for a tenth of a second at start-up.
        LogInfo(std::string("No audio device (") + Mix_GetError() + "); running silent.");
        m_mix->Quit();
        return;
    }
    m_mix->AllocateChannels(kNarrationChannels + kEffectChannels);
    m_mix->ReserveChannels(kNarrationChannels);
    PrepareConverters();
    m_device = true;
}

// SDL picks its sample converters on the first conversion it builds, in unlocked statics; the
// background decoder and a clip decoded on the spot must not be the first two at once. So the
// first one is built here, on the frame-loop thread, before either can run.
void AudioSystem::PrepareConverters() const {
    int rate = 0;
    Uint16 format = 0;
    int channels = 0;
    if (m_mix->QuerySpec(&rate, &format, &channels) != 0) {
        SDL_AudioCVT conversion;
        SDL_BuildAudioCVT(&conversion, AUDIO_S16SYS, 1, rate / 2, format,
                          static_cast<Uint8>(channels), rate);
    }
}

double AudioSystem::Now() const {
    return m_world.Time().now;
}

std::shared_ptr<const AudioClip> AudioSystem::Load(std::string_view path) {
    std::string key = m_world.Resources().Key(path);
    if (auto cached = m_cache.find(key); cached != m_cache.end()) {
        const auto& clip = cached->second;
        return !clip || clip->Path() == path
                   ? clip
                   : std::make_shared<const AudioClip>(std::string(path), clip);
    }
    auto clip = Decode(path);
    m_cache.emplace(std::move(key), clip);
    return clip;
}

std::shared_ptr<const AudioClip> AudioSystem::Decode(std::string_view path) {
    const ResourceStore& store = m_world.Resources();
    auto bytes = store.Read(path, kClipExtensions);
    if (!bytes) {
        // Once per path: the cache keeps the miss. A world without content expects none.
        if (!store.Root().empty()) {
            LogError((store.Find(path, kClipExtensions) ? "Cannot read the audio clip "
                                                        : "No audio clip ") +
                     std::string(path) + " in " + store.Root().string());
        }
        return nullptr;
    }
    auto seconds = ProbeClipSeconds(*bytes);
    if (!seconds) {
        LogError("Cannot read the audio clip " + std::string(path));
        return nullptr;
    }
    if (!m_keepsFiles) {
        return std::make_shared<const AudioClip>(std::string(path), *seconds, nullptr);
    }
    // Only the file's place is kept: the bytes are read again when the samples are decoded.
    return std::make_shared<const AudioClip>(std::string(path), *seconds,
                                             *store.Find(path, kClipExtensions));
}

void AudioSystem::DecodeInBackground() {
    if (!m_device || !kThreads || DecodingInBackground()) {
        return;
    }
    std::vector<std::shared_ptr<const AudioClip>> waiting;
    for (const auto& [key, clip] : m_cache) {
        if (clip && !clip->Decoded()) {
            waiting.push_back(clip);
        }
    }
    if (waiting.empty()) {
        return;
    }
    m_workerDone = std::make_shared<std::atomic<bool>>(false);
    try {
        m_worker = std::jthread(
            [clips = std::move(waiting), done = m_workerDone](const std::stop_token& stop) {
                for (const auto& clip : clips) {
                    if (stop.stop_requested()) {
                        break;
                    }
                    clip->Chunk();
                }
                // The conversions freed several times the samples they made, in this thread's heap.
                ReturnFreedMemory();
                *done = true;
            });
    } catch (const std::system_error& error) {
        // No thread to spare (an address-space limit): each clip decodes when it first plays.
        m_workerDone.reset();
        LogInfo(std::string("Cannot start a thread to decode the sound effects (") + error.what() +
                "); decoding each when it first plays");
    }
}

void AudioSystem::FinishBackgroundDecoding() {
    if (m_worker.joinable()) {
        m_worker.join();
    }
}

bool AudioSystem::DecodingInBackground() const {
    return m_workerDone && !*m_workerDone;
}

int AudioSystem::ReserveChannel() {
    for (int i = 0; i < kNarrationChannels; ++i) {
        if (!m_channels[static_cast<std::size_t>(i)].reserved) {
            m_channels[static_cast<std::size_t>(i)].reserved = true;
            return i;
        }
    }
    return -1;
}

void AudioSystem::ReleaseChannel(int channel) {
    if (channel >= 0 && channel < kNarrationChannels) {
        Stop({channel, m_channels[static_cast<std::size_t>(channel)].serial});
        m_channels[static_cast<std::size_t>(channel)].reserved = false;
    }
}

bool AudioSystem::ChannelBusy(int channel) const {
    const Channel& state = m_channels[static_cast<std::size_t>(channel)];
    if (state.serial == 0) {
        return false;
    }
    return m_device ? m_mix->Playing(channel) != 0 : Now() < state.endsAt;
}

Voice AudioSystem::Start(const std::shared_ptr<const AudioClip>& clip, float volume, int channel) {
    if (channel < 0) {
        for (int i = kNarrationChannels; i < kNarrationChannels + kEffectChannels; ++i) {
            if (!ChannelBusy(i)) {
                channel = i;
                break;
            }
        }
        if (channel < 0) {
            return {}; // a full mixer drops the new effect
        }
    }
    Channel& state = m_channels[static_cast<std::size_t>(channel)];
    state.serial = m_nextSerial++;
    state.endsAt = Now() + clip->Seconds();
    state.volume = volume;
    state.pending = m_opensLater ? clip : nullptr;
    if (m_device) {
        Play(channel, *clip, volume);
    }
    Trace("sound", clip->Path());
    return {channel, state.serial};
}

void AudioSystem::Play(int channel, const AudioClip& clip, float volume) {
    Mix_Chunk* chunk = clip.Chunk();
    if (!chunk) {
        ReportUndecodable(clip);
        return;
    }
    m_mix->Volume(channel, MixVolume(volume));
    m_mix->PlayChannel(channel, chunk, 0);
    if (m_paused) {
        m_mix->Pause(channel);
    }
}

bool AudioSystem::IsSounding(const Voice& voice) const {
    if (voice.channel < 0 || voice.serial == 0) {
        return false;
    }
    return m_channels[static_cast<std::size_t>(voice.channel)].serial == voice.serial &&
           ChannelBusy(voice.channel);
}

void AudioSystem::Stop(const Voice& voice) {
    if (!IsSounding(voice)) {
        return;
    }
    m_channels[static_cast<std::size_t>(voice.channel)].serial = 0;
    if (m_device) {
        m_mix->HaltChannel(voice.channel);
    }
}

void AudioSystem::SetVolume(const Voice& voice, float volume) {
    if (!IsSounding(voice)) {
        return;
    }
    m_channels[static_cast<std::size_t>(voice.channel)].volume = volume;
    if (m_device) {
        m_mix->Volume(voice.channel, MixVolume(volume));
    }
}

void AudioSystem::Pause() {
    m_paused = true;
    if (m_device) {
        m_mix->Pause(-1);
    }
}

void AudioSystem::Resume() {
    m_paused = false;
    if (m_device) {
        m_mix->Resume(-1);
    }
}

} // namespace engine
