#pragma once
// The audio system: the output device (SDL_mixer), the clip cache and the mixer's channels.
//
// Design note.
// Needs: sound effects that overlap, narration that a later effect never cuts off, "wait until
//   silent" that behaves the same with and without sound, and runs on machines with no sound.
// Channels: kNarrationChannels low channels are reserved (Mix_ReserveChannels); each audio
//   source that plays a clip of its own (Play) takes one of them for its lifetime. One-shot
//   effects take the first free of the kEffectChannels others; when all are busy the new
//   one-shot is dropped. A voice is a channel plus the serial of the start that claimed it,
//   so a channel reused by a later sound never reads as the old one.
// Silent output: headless runs, and any run whose device does not open, keep the same
//   channels but no mixer: a voice sounds until the world's game time passes its clip's length.
//   Headless frames run faster than real time, and waits stay in step with them.
// Polling: whether a voice still sounds is asked from the frame loop (Mix_Playing); no mixer
//   callback is used, so no game code ever runs on the audio thread.
// Late device: a windowed run opens its device only once its first picture is up, so that
//   SDL_mixer and its decoders never add to the memory of the first frame. Until then the output
//   is silent, and each start keeps its clip and volume on its channel: when the device opens,
//   the starts still sounding in game time begin on the mixer, from their beginning, on the same
//   channels (so their voices stay valid) and held when the system is paused. The rest are let go.
// Decoding: Load reads the file and its length from the headers and keeps only where the file
//   is; the samples are decoded later (AudioClip), for the clips loaded so far on one worker thread
//   once DecodeInBackground is called (the windowed runner does once the device is open, after
//   the first frame, so the 35 effects never hold up the first picture), and for any clip played
//   before that at the moment it starts. The worker touches only the clips it was handed and the
//   mixer's decoder, never the world.

#include "engine/audio/audio_clip.h"
#include "engine/scene/std_compat.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace engine {

class World;
struct MixerLibrary;

/// Which output the system should try.
enum class AudioOutput {
    /// The sound device; falls back to silent (one information log line) when it fails.
    Device,
    /// The sound device, opened by OpenDevice or OpenDeviceWhenLoaded once the run wants it (the
    /// windowed loop, once its first picture is up): silent until then, and a run that ends
    /// before never touches the sound system. Clips loaded meanwhile keep where their files are,
    /// and the starts still sounding move to the device when it opens.
    DeviceWhenOpened,
    /// No device: voices last their clips' length in game time.
    Silent,
};

/// One sound started on a channel; see AudioSystem::IsSounding.
struct Voice {
    int channel = -1;
    std::uint64_t serial = 0;
};

/// Output sample rate in Hz.
inline constexpr int kAudioRate = 48000;
/// Output channels: one, as every clip of the game has and nothing pans; two would only double
/// the decoded samples of every clip (3 MiB for the 35 effects). SDL spreads the one over the
/// device's speakers, and a stereo clip plays mixed down.
inline constexpr int kAudioChannels = 1;
/// Output buffer in sample frames.
inline constexpr int kAudioBufferFrames = 1024;
/// Channels reserved for sources' own clips (narration).
inline constexpr int kNarrationChannels = 8;
/// Channels shared by one-shot effects.
inline constexpr int kEffectChannels = 32;

/// The world's audio output; installs itself on the world for its lifetime.
class AudioSystem {
public:
    /// Opens the wanted output for world; see AudioOutput.
    AudioSystem(World& world, AudioOutput wanted);
    /// Stops every sound and closes the device.
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    static constexpr std::string_view kServiceName = "the audio system (engine::AudioSystem)";
    static constexpr std::string_view kServiceHint =
        "make one for the world before its scene loads (engine::AudioSystem audio(world, "
        "engine::AudioOutput::Silent); the runner does)";

    /// The audio system installed on world, or nullptr; the same as world.GetServices().Find.
    static AudioSystem* Of(const World& world);

    /// True when sound goes to a real device.
    bool HasDevice() const { return m_device; }
    /// Opens the device of a system made with AudioOutput::DeviceWhenOpened, once, waiting for
    /// SDL_mixer to load; falls back to silent as Device does. The starts still sounding begin
    /// on the device (see the design note). Called on the frame-loop thread once the world is
    /// its alone (no scene being built beside it). Does nothing for the other outputs.
    void OpenDevice();
    /// The same without waiting, for a frame loop: starts loading SDL_mixer on its own thread
    /// at the first call and opens the device at the first call that finds it loaded. True once
    /// no device is pending any more (open, or silent after a failure), and for the other outputs.
    bool OpenDeviceWhenLoaded();

    /// The clip for a resource path (".ogg" preferred, then ".wav"), loaded once and cached by
    /// the path's lookup key; nullptr when there is none or it cannot be decoded (logged).
    std::shared_ptr<const AudioClip> Load(std::string_view path);

    /// Takes a reserved channel for a source's own clips; -1 when all are taken.
    int ReserveChannel();
    /// Gives a channel from ReserveChannel back.
    void ReleaseChannel(int channel);

    /// Decodes every clip loaded so far and not yet decoded on a worker thread; a clip started
    /// meanwhile is decoded at once by Start (or waited for, when the worker has it in hand).
    /// Does nothing without a device or when a worker already runs.
    void DecodeInBackground();
    /// True while the worker of DecodeInBackground is still decoding.
    bool DecodingInBackground() const;
    /// Waits until the worker of DecodeInBackground is through.
    void FinishBackgroundDecoding();

    /// Starts clip (not null) at volume (0 to 1) on channel, or on a free effect channel for -1.
    /// Returns an empty voice when no effect channel is free. Traces "sound <path>" for each start.
    Voice Start(const std::shared_ptr<const AudioClip>& clip, float volume, int channel = -1);
    /// True while the voice's sound is still playing.
    bool IsSounding(const Voice& voice) const;
    /// Stops the voice's sound if it is still playing.
    void Stop(const Voice& voice);
    /// Changes the volume of a voice that is still playing.
    void SetVolume(const Voice& voice, float volume);

    /// Holds every sound where it is (the game is out of sight); held voices still sound, so
    /// "wait until silent" waits on. Sounds started while paused start held. Silent output
    /// needs nothing: its voices follow game time, which stands while the game is hidden.
    void Pause();
    /// Lets every held sound go on from where it stood.
    void Resume();
    bool Paused() const { return m_paused; }

private:
    struct Channel {
        std::uint64_t serial = 0; // of the voice holding it; 0 when never used or stopped
        double endsAt = 0;        // game time, for silent output
        bool reserved = false;
        // While the device is pending: what the voice plays, to start it when the device opens.
        std::shared_ptr<const AudioClip> pending;
        float volume = 1;
    };

    void OpenOutput();
    void PrepareConverters() const;
    bool ChannelBusy(int channel) const;
    void Play(int channel, const AudioClip& clip, float volume);
    void StartPendingVoices();
    std::shared_ptr<const AudioClip> Decode(std::string_view path);
    double Now() const;
    void ReportUndecodable(const AudioClip& clip);

    World& m_world;
    bool m_subsystem = false; // SDL's audio part, kept up after a failed open
    bool m_device = false;
    const MixerLibrary* m_mix = nullptr; // set once the device opens
    bool m_opensLater = false;
    // Clips keep where their files are only for a device, which decodes them.
    const bool m_keepsFiles;
    bool m_paused = false;
    std::vector<Channel> m_channels;
    std::uint64_t m_nextSerial = 1;
    std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> m_cache;
    std::set<std::string, std::less<>> m_reported; // undecodable clips already logged
    std::shared_ptr<std::atomic<bool>> m_workerDone;
    std::jthread m_worker; // last: joined before the rest goes
};

} // namespace engine
