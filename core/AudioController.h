#pragma once
// The sound-effect bank: 35 numbered clips. Components ask for a sound by triggering
// "PlaySound" with {0: sound number, 1: volume}; the bank plays it once on its audio source
// unless sound effects are off. The sound setting is read when the bank is created and when it
// starts, and at no other time: a bank already running keeps the value it read.

#include "core/EventManager.h"
#include "core/SceneService.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

#include <array>
#include <memory>
#include <string_view>

/// The sound-effect bank component; one live bank is registered in instance.
class AudioController : public engine::Component {
public:
    /// Number of clips in the bank.
    static constexpr int kClipCount = 35;
    /// The sounds the game asks for by name, by their numbers in the bank.
    static constexpr int kSoundBlop = 0;       ///< an object pops up, a prop is released
    static constexpr int kSoundGumBlow = 1;    ///< a body flies
    static constexpr int kSoundOoFast = 27;    ///< the props stage begins
    static constexpr int kSoundSparkle = 32;   ///< a puzzle piece or a prop lands in its place
    static constexpr int kSoundFairyDust = 33; ///< the win celebration
    /// Resource path of each clip, by sound number.
    static constexpr std::array<std::string_view, kClipCount> kClipPaths{
        "Sounds/blop",
        "Sounds/gum_blow",
        "Sounds/thunder1",
        "Sounds/freezing2",
        "Sounds/shootingstar",
        "Sounds/robotsound",
        "Sounds/PianoSounds/piano1",
        "Sounds/PianoSounds/piano2",
        "Sounds/PianoSounds/piano3",
        "Sounds/PianoSounds/piano4",
        "Sounds/PianoSounds/piano5",
        "Sounds/PianoSounds/piano6",
        "Sounds/PianoSounds/piano7",
        "Sounds/PianoSounds/piano8",
        "Sounds/FanRotateSound",
        "Sounds/ough1",
        "Sounds/ough2",
        "Sounds/sleepy",
        "Sounds/snoring",
        "Sounds/Awwh1",
        "Sounds/giggle1",
        "Sounds/aah1",
        "Sounds/cry",
        "Sounds/aah2",
        "Sounds/wind1",
        "Sounds/oo",
        "Sounds/hmm4",
        "Sounds/oofast",
        "Sounds/guineapig1",
        "Sounds/guineapig2",
        "Sounds/guineapig3",
        "Sounds/guineapig4",
        "Sounds/soundsparkle2",
        "Sounds/fairy-dust",
        "Sounds/soundmosterpoke1",
    };

    static constexpr std::string_view kServiceName = "the sound-effect bank (AudioController)";
    static constexpr std::string_view kServiceHint =
        "add SceneServices::AddTo(world) at the start of the scene's builder";

    /// The registered bank of the current world, or none; a bank whose object was destroyed
    /// reads as none.
    static ServiceView<AudioController> instance;

    engine::Handle<engine::AudioSource> audioSource; ///< the source every clip plays on (scene)
    /// The bank, loaded at creation; a path that gives no clip leaves its entry empty.
    std::array<std::shared_ptr<const engine::AudioClip>, kClipCount> audioClips;
    bool boolSoundStatus = false; ///< copy of the setting boolSounds

    /// Asks the bank of the running scene, through "PlaySound", to play sound (0 to 34) once
    /// at volume; the way every component plays an effect.
    static void PlayEffect(int sound, float volume);

    /// The "PlaySound" listener: plays sound {0} at volume {1}, if sounds are on.
    void PlaySound(const EventPayload& payload);
    /// Plays one clip of the bank once at fltVolume; a number outside 0 to 34 logs an error.
    void PlaySounds(int intSound, float fltVolume);

    /// Registers (or destroys its own object when a live bank exists), reads the sound
    /// setting and loads the clips in number order.
    void OnCreated() override;
    /// Reads the sound setting again.
    void OnStart() override;
    /// Subscribes PlaySound to "PlaySound".
    void OnActivated() override;
    /// Unsubscribes it.
    void OnDeactivated() override;

private:
    void ReadSoundSetting();
};

/// Lets a scene object play one of the three guinea-pig sounds, chosen when it starts.
class PropItemSound : public engine::Component {
public:
    int intSound = 29; ///< the sound it plays; replaced by a random 29, 30 or 31 at start

    /// Picks the sound for the rest of the scene.
    void OnStart() override;
    /// Asks the bank for intSound at volume 0.4; bound by the scene to a control or animation.
    void PlaySound();
};
