/*
 * Turns the calls on one source into voices of its world's AudioSystem. The latest Play is
 * remembered in m_own and the overlapping effects in m_oneShots, so that stopping, counting and
 * volume changes reach only this source's sounds.
 */
#include "engine/audio/audio_source.h"

#include "engine/scene/log.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

#include <algorithm>

namespace engine {

AudioSystem* AudioSource::System() const {
    return AudioSystem::Of(GetWorld());
}

AudioSystem* AudioSource::RequiredSystem() const {
    return GetWorld().GetServices().Require<AudioSystem>("AudioSource on \"" + Object().Name() +
                                                         "\"");
}

void AudioSource::SetClip(std::string_view path) {
    AudioSystem* system = RequiredSystem();
    m_clip = system ? system->Load(path) : nullptr;
}

void AudioSource::Play() {
    AudioSystem* system = RequiredSystem();
    if (!system) {
        return;
    }
    // Stopping comes before the checks, so a Play without a clip still silences the old one.
    system->Stop(m_own);
    m_own = {};
    if (!m_clip || !IsActive()) {
        return;
    }
    // Reserved at the first real Play and kept until OnDestroyed, so a source that plays only
    // one-shots takes no narration channel. On failure m_channel stays negative, which makes Start
    // look for a free effect channel, and the next Play tries again.
    if (m_channel < 0) {
        m_channel = system->ReserveChannel();
        if (m_channel < 0) {
            LogError("No narration channel left for " + Object().Name() +
                     "; its clips play as effects");
        }
    }
    m_own = system->Start(m_clip, m_volume, m_channel);
}

void AudioSource::PlayOneShot(const std::shared_ptr<const AudioClip>& clip, float volume) {
    if (!clip || !IsActive()) {
        return;
    }
    AudioSystem* system = RequiredSystem();
    if (!system) {
        return;
    }
    // Finished voices are dropped here, or the list would grow with every effect played.
    std::erase_if(m_oneShots, [system](const Voice& v) { return !system->IsSounding(v); });
    const Voice voice = system->Start(clip, m_volume * volume);
    // Serial 0 means that no effect channel was free and nothing started.
    if (voice.serial != 0) {
        m_oneShots.push_back(voice);
    }
}

void AudioSource::Stop() {
    if (AudioSystem* system = System()) {
        system->Stop(m_own);
        for (const Voice& voice : m_oneShots) {
            system->Stop(voice);
        }
    }
    m_own = {};
    m_oneShots.clear();
}

int AudioSource::SoundingCount() const {
    const AudioSystem* system = System();
    if (!system) {
        return 0;
    }
    const auto sounding = [system](const Voice& v) { return system->IsSounding(v); };
    return static_cast<int>(sounding(m_own)) +
           static_cast<int>(std::count_if(m_oneShots.begin(), m_oneShots.end(), sounding));
}

void AudioSource::SetVolume(float volume) {
    m_volume = std::clamp(volume, 0.0f, 1.0f);
    if (AudioSystem* system = System()) {
        // Only the own clip follows at once; one-shots keep the level they started with.
        system->SetVolume(m_own, m_volume);
    }
}

void AudioSource::OnDeactivated() {
    Stop();
}

void AudioSource::OnDestroyed() {
    if (AudioSystem* system = System(); system && m_channel >= 0) {
        system->ReleaseChannel(m_channel);
    }
    m_channel = -1;
}

} // namespace engine
