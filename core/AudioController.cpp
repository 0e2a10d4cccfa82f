/*
 * Turns "PlaySound" events into one-shot clips. PlayEffect packs a number and a volume into a
 * payload and triggers the event; the registered bank, subscribed while it is active, unpacks
 * them, checks the setting and the range, and hands the clip to its audio source. PropItemSound is
 * one such caller, with a number drawn once at start.
 */
#include "core/AudioController.h"

#include "core/Events.h"
#include "core/HelperData.h"

#include "engine/audio/audio_system.h"
#include "engine/scene/log.h"
#include "engine/scene/random.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

#include <string>

namespace {

// The guinea-pig sounds a prop may make: 29 to 31 (28 is never chosen).
constexpr int kFirstPropSound = 29;
// Exclusive end of the draw, one past the last prop sound.
constexpr int kPropSoundsEnd = 32;
constexpr float kPropVolume = 0.4F;

} // namespace

ServiceView<AudioController> AudioController::instance;

void AudioController::OnCreated() {
    SceneService<AudioController>::Register(*this);
    ReadSoundSetting();
    engine::AudioSystem* audio =
        GetWorld().GetServices().Require<engine::AudioSystem>("\"" + Object().Name() + "\"");
    for (std::size_t i = 0; i < kClipPaths.size(); ++i) {
        // A missing audio system still fills the entry, with null, so sound numbers and array
        // positions stay aligned.
        audioClips[i] = audio != nullptr ? audio->Load(kClipPaths[i]) : nullptr;
    }
}

void AudioController::OnStart() {
    ReadSoundSetting();
}

void AudioController::OnActivated() {
    // A second bank is on its way out; listening too would play every effect twice.
    if (instance.Get() != this) {
        return;
    }
    EventManager::StartListening(Events::kPlaySound, {*this, &AudioController::PlaySound});
}

void AudioController::OnDeactivated() {
    EventManager::StopListening(Events::kPlaySound, {*this, &AudioController::PlaySound});
}

void AudioController::ReadSoundSetting() {
    // Without a store the flag keeps its last value, which is false at first, so a bank that never
    // reads a setting stays silent.
    if (const HelperData* store = HelperData::Fresh(*this)) {
        boolSoundStatus = store->boolSounds;
    }
}

void AudioController::PlaySound(const EventPayload& payload) {
    if (!boolSoundStatus) {
        return;
    }
    const auto number = payload.Int(0);
    const auto volume = payload.Float(1);
    // Float widens an int, so {0: 32, 1: 1} plays at volume 1; Int does not narrow, so a float at
    // key 0 ends here.
    if (!number || !volume) {
        engine::LogError("PlaySound needs a sound number at key 0 and a volume at key 1");
        return;
    }
    PlaySounds(*number, *volume);
}

void AudioController::PlaySounds(int intSound, float fltVolume) {
    // Tested while still signed: cast first, -1 would become a huge index.
    if (intSound < 0 || intSound >= kClipCount) {
        engine::LogError("Sound Clips out of Range: requested file:" + std::to_string(intSound) +
                         " Total Files: " + std::to_string(audioClips.size()));
        return;
    }
    if (engine::AudioSource* source = audioSource.Get()) {
        source->PlayOneShot(audioClips[static_cast<std::size_t>(intSound)], fltVolume);
    }
}

void AudioController::PlayEffect(int sound, float volume) {
    EventManager::TriggerEvent(Events::kPlaySound, EventPayload::AnyMap{{0, sound}, {1, volume}});
}

void PropItemSound::OnStart() {
    intSound = engine::RandomRange(kFirstPropSound, kPropSoundsEnd);
}

void PropItemSound::PlaySound() {
    AudioController::PlayEffect(intSound, kPropVolume);
}
