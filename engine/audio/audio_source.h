#pragma once
// Audio sources: the component that plays clips for its object.
//
// A source has one clip of its own (SetClip, Play, Stop), which a new Play replaces, and any
// number of one-shots (PlayOneShot), which overlap each other and the clip. Its own clip plays
// on a channel reserved for the source, so effects never take it. A source whose object stops
// being active falls silent. Sources play through their world's AudioSystem; without one they
// play nothing and are never playing.

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_system.h"
#include "engine/scene/component.h"

#include <memory>
#include <string_view>
#include <vector>

namespace engine {

/// Plays clips on behalf of its object.
class AudioSource : public Component {
public:
    /// Sets the source's own clip (nullptr: none); what is playing goes on until Play or Stop.
    void SetClip(std::shared_ptr<const AudioClip> clip) { m_clip = std::move(clip); }
    /// Loads a clip by resource path and sets it; a path with no clip leaves the source without.
    void SetClip(std::string_view path);
    /// The source's own clip, or nullptr.
    const std::shared_ptr<const AudioClip>& Clip() const { return m_clip; }

    /// Plays the own clip from its start, cutting off the one playing; without a clip it only
    /// stops the one playing.
    void Play();
    /// Plays clip once at volume x the source's volume, over whatever plays already. Dropped
    /// when every effect channel is busy; a null clip plays nothing.
    void PlayOneShot(const std::shared_ptr<const AudioClip>& clip, float volume = 1.0f);
    /// Stops the own clip and every one-shot of this source.
    void Stop();
    /// True while the own clip or a one-shot of this source is sounding ("wait until silent"
    /// waits for false).
    bool IsPlaying() const { return SoundingCount() > 0; }
    /// How many sounds of this source are sounding now.
    int SoundingCount() const;

    /// The source's volume, 0 to 1; default 1.
    float Volume() const { return m_volume; }
    void SetVolume(float volume);

    void OnDeactivated() override;
    void OnDestroyed() override;

private:
    AudioSystem* System() const;
    // The same, writing the missing-service line when there is none: for the calls that
    // would make a sound.
    AudioSystem* RequiredSystem() const;

    std::shared_ptr<const AudioClip> m_clip;
    float m_volume = 1.0f;
    int m_channel = -1; // reserved on first Play
    Voice m_own;
    std::vector<Voice> m_oneShots;
};

} // namespace engine
